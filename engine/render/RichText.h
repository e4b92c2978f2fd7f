#pragma once
// The rich-text tags labels and the log use:
//   <color=NAME> or <color=#RRGGBB> / #RRGGBBAA / #RGB / #RGBA (quotes around the value allowed) … </color>
//   <b> … </b>
//   <size=N> … </size>   (N in pixels)
// Tags of one kind nest; a closing tag ends the innermost open tag of its kind. A tag that is
// not one of these, has a bad value, or closes nothing stays in the text as written.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct TextRun {
    std::string text;
    std::optional<glm::vec4> color;  // none: the label's own colour
    bool bold = false;
    std::optional<float> size;       // none: the label's own font size

    bool SameStyle(const TextRun& other) const {
        return color == other.color && bold == other.bold && size == other.size;
    }
};

// Consecutive text of one style is one run; runs are never empty.
std::vector<TextRun> ParseRichText(std::string_view text);

// A colour name (red, lime, orange, …) or a hex colour as above; nothing when unknown.
std::optional<glm::vec4> ParseColor(std::string_view value);

}  // namespace engine
