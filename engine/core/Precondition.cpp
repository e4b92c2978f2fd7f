#include "engine/core/Precondition.h"

#include "engine/core/Log.h"

namespace engine {

std::string PreconditionPlace(std::string_view pretty) {
    if (const size_t with = pretty.find(" [with "); with != std::string_view::npos) pretty = pretty.substr(0, with);
    // The parameter list opens at the first '(' outside template arguments; a lambda's own
    // "::<lambda(...)>" comes after it.
    int depth = 0;
    size_t open = std::string_view::npos;
    for (size_t i = 0; i < pretty.size() && open == std::string_view::npos; ++i) {
        const char c = pretty[i];
        if (c == '<') ++depth;
        else if (c == '>') --depth;
        else if (c == '(' && depth == 0) open = i;
    }
    if (open == std::string_view::npos) return std::string(pretty);
    // The qualified name runs back from there to the space after the return type.
    size_t start = open;
    depth = 0;
    while (start > 0) {
        const char c = pretty[start - 1];
        if (c == '>') ++depth;
        else if (c == '<') --depth;
        else if ((c == ' ' || c == '*' || c == '&') && depth == 0) break;
        --start;
    }
    const std::string_view name = pretty.substr(start, open - start);
    // Of "ns::Class::Function" keep the last two parts.
    size_t cut = std::string_view::npos;
    int parts = 0;
    depth = 0;
    for (size_t i = name.size(); i >= 2; --i) {
        const char c = name[i - 1];
        if (c == '>') ++depth;
        else if (c == '<') --depth;
        else if (depth == 0 && c == ':' && name[i - 2] == ':') {
            if (++parts == 2) {
                cut = i;
                break;
            }
            --i;
        }
    }
    std::string_view place = cut == std::string_view::npos ? name : name.substr(cut);
    // A function in an unnamed namespace is named alone.
    constexpr std::string_view kAnonymous = "{anonymous}::";
    if (place.substr(0, kAnonymous.size()) == kAnonymous) place.remove_prefix(kAnonymous.size());
    return std::string(place);
}

void LogFailedPrecondition(std::string_view prettyFunction, std::string_view reason) {
    std::string line(reason);
    line += " (in ";
    line += PreconditionPlace(prettyFunction);
    line += ")";
    LogError(line);
}

}  // namespace engine
