#pragma once
// The one way JSON text becomes a value, for content and saved data alike.
//
// Text is refused when it does not parse, when a number in it is beyond a double (1e400), or
// when arrays and objects nest deeper than kMaxJsonDepth: such text is malformed, and refusing
// it keeps a hostile or damaged file from exhausting the stack of whatever reads it next.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

using ordered_json = nlohmann::ordered_json;

// Levels of arrays and objects a text may nest ("[[1]]" nests 2). The deepest content the game
// ships (the first area: objects, their UI children and component records) nests 17.
inline constexpr int kMaxJsonDepth = 256;

// Parses `text` into `out`, members in text order. On refusal `out` is null, the result is false
// and `error` reads "parse error at line L, column C: what".
bool ParseJson(std::string_view text, ordered_json& out, std::string& error);

}  // namespace engine
