#pragma once
// The one way a failed precondition ends an action: check, log one error line, return. No
// exceptions, no error codes handed up.
//
//     ENSURE_OR_RETURN(gm != nullptr, "PlayerProfile: the scene has no QELGameManager to set up");
//     ENSURE_OR_RETURN_VALUE(profile, 0, "XPCanvas: no profile to show");
//
// The line is the reason followed by where it failed, "(in Class::Function)", taken from the
// compiler's name of the enclosing function. Both the reason and that name are worked out only
// when the check fails: a passing check costs the test of its condition and nothing else, so the
// reason may build its text freely ("... \"" + name + "\" ...").

#include <string>
#include <string_view>

namespace engine {

// "Class::Function" from a __PRETTY_FUNCTION__ text: return type, outer namespaces, parameters,
// qualifiers and template arguments dropped; a lambda gives the function it is written in, and a
// free function its namespace ("ns::Function"; alone in an unnamed namespace).
std::string PreconditionPlace(std::string_view prettyFunction);

// Logs "<reason> (in <place>)" as one error line.
void LogFailedPrecondition(std::string_view prettyFunction, std::string_view reason);

}  // namespace engine

// Leaves the function (a void one) when `cond` is false, logging `reason`.
#define ENSURE_OR_RETURN(cond, reason)                                     \
    do {                                                                   \
        if (!(cond)) [[unlikely]] {                                        \
            ::engine::LogFailedPrecondition(__PRETTY_FUNCTION__, (reason)); \
            return;                                                        \
        }                                                                  \
    } while (false)

// Leaves the function with `value` when `cond` is false, logging `reason`.
#define ENSURE_OR_RETURN_VALUE(cond, value, reason)                        \
    do {                                                                   \
        if (!(cond)) [[unlikely]] {                                        \
            ::engine::LogFailedPrecondition(__PRETTY_FUNCTION__, (reason)); \
            return value;                                                  \
        }                                                                  \
    } while (false)
