/*
 * Turns marked-up text into runs of one style in a single left-to-right scan. Plain text is not
 * copied as it is met: the scan remembers where the pending stretch began and emits it just before
 * a recognised tag changes the style, so the stretch keeps the style it was written under. Open
 * colours and sizes sit on stacks and bold is a counter, which is how tags nest. A value that
 * fails to parse yields nothing, and its tag then remains part of the pending text.
 */
#include "engine/render/RichText.h"

#include <cctype>
#include <charconv>
#include <utility>

namespace engine {
namespace {

struct NamedColor {
    const char* name;
    unsigned rgb;
};

constexpr NamedColor kNamedColors[] = {
    {"aqua", 0x00ffff},   {"black", 0x000000},  {"blue", 0x0000ff},     {"brown", 0xa52a2a},
    {"cyan", 0x00ffff},   {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff}, {"green", 0x008000},
    {"grey", 0x808080},   {"gray", 0x808080},   {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
    {"magenta", 0xff00ff}, {"maroon", 0x800000}, {"navy", 0x000080},     {"olive", 0x808000},
    {"orange", 0xffa500}, {"purple", 0x800080}, {"red", 0xff0000},      {"silver", 0xc0c0c0},
    {"teal", 0x008080},   {"white", 0xffffff},  {"yellow", 0xffff00},
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Removes one pair of quotes only when both ends carry the same mark; mismatched quotes stay in
// the value, which then fails to parse. The length test keeps a lone quote from serving as both
// ends.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

std::optional<float> ParseSize(std::string_view v) {
    v = Unquote(v);
    float size = 0.0f;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), size);
    // The number must use up the whole value, so 12px is refused because parsing stops at the p.
    // The negated comparison also refuses NaN, and the upper bound refuses infinity.
    if (ec != std::errc() || end != v.data() + v.size() || !(size > 0.0f) || size > 1000.0f) return std::nullopt;
    return size;
}

}  // namespace

std::optional<glm::vec4> ParseColor(std::string_view value) {
    value = Unquote(value);
    if (value.empty()) return std::nullopt;
    if (value.front() == '#') {
        std::string_view hex = value.substr(1);
        std::vector<int> digits;
        for (char c : hex) {
            int d = HexDigit(c);
            if (d < 0) return std::nullopt;
            digits.push_back(d);
        }
        // Starting from all ones leaves alpha at 1 when the value gives only three channels.
        glm::vec4 out(1.0f);
        if (digits.size() == 3 || digits.size() == 4) {
            // Multiplying by 17 repeats the digit: 8 becomes 136, which is 0x88, and f becomes
            // 255, so #f80 equals #ff8800.
            for (size_t i = 0; i < digits.size(); ++i) out[static_cast<int>(i)] = static_cast<float>(digits[i] * 17) / 255.0f;
            return out;
        }
        if (digits.size() == 6 || digits.size() == 8) {
            for (size_t i = 0; i < digits.size() / 2; ++i)
                out[static_cast<int>(i)] = static_cast<float>(digits[2 * i] * 16 + digits[2 * i + 1]) / 255.0f;
            return out;
        }
        return std::nullopt;
    }
    std::string lower;
    // The cast matters because std::tolower is undefined for negative values, which a plain char
    // can hold for non-ASCII bytes.
    for (char c : value) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const NamedColor& named : kNamedColors) {
        if (lower == named.name) {
            return glm::vec4(static_cast<float>((named.rgb >> 16) & 0xff) / 255.0f,
                             static_cast<float>((named.rgb >> 8) & 0xff) / 255.0f,
                             static_cast<float>(named.rgb & 0xff) / 255.0f, 1.0f);
        }
    }
    return std::nullopt;
}

std::vector<TextRun> ParseRichText(std::string_view text) {
    std::vector<TextRun> runs;
    std::vector<glm::vec4> colors;
    std::vector<float> sizes;
    int boldDepth = 0;

    TextRun current;
    auto styleNow = [&]() {
        TextRun style;
        if (!colors.empty()) style.color = colors.back();
        if (!sizes.empty()) style.size = sizes.back();
        style.bold = boldDepth > 0;
        return style;
    };
    auto append = [&](std::string_view piece) {
        TextRun style = styleNow();
        // Merging here keeps neighbouring runs distinct in style: a<b></b>b gives the single run
        // ab.
        if (!runs.empty() && runs.back().SameStyle(style)) {
            runs.back().text += piece;
            return;
        }
        style.text = std::string(piece);
        runs.push_back(std::move(style));
    };

    size_t i = 0;
    // Start of the text not yet emitted; it moves only past a handled tag.
    size_t plainStart = 0;
    auto flush = [&](size_t upTo) {
        if (upTo > plainStart) append(text.substr(plainStart, upTo - plainStart));
    };
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        size_t close = text.find('>', i + 1);
        // With no closing bracket ahead, no later tag can exist either, so the rest goes out as
        // plain text after the loop.
        if (close == std::string_view::npos) break;
        std::string_view tag = text.substr(i + 1, close - i - 1);
        bool handled = false;
        if (tag.rfind("color=", 0) == 0) {
            if (auto c = ParseColor(tag.substr(6))) {
                // Flushing must come before the push. In a<color=red>b, the a goes out uncoloured,
                // and only the b sees red on the stack.
                flush(i);
                colors.push_back(*c);
                handled = true;
            }
        } else if (tag.rfind("size=", 0) == 0) {
            if (auto s = ParseSize(tag.substr(5))) {
                flush(i);
                sizes.push_back(*s);
                handled = true;
            }
        } else if (tag == "b") {
            flush(i);
            ++boldDepth;
            handled = true;
        } else if (tag == "/color" && !colors.empty()) {
            flush(i);
            colors.pop_back();
            handled = true;
        } else if (tag == "/size" && !sizes.empty()) {
            flush(i);
            sizes.pop_back();
            handled = true;
        } else if (tag == "/b" && boldDepth > 0) {
            flush(i);
            --boldDepth;
            handled = true;
        }
        if (handled) {
            i = close + 1;
            plainStart = i;
        } else {
            // Stepping one character, not past the bracket found, lets a real tag inside the
            // rejected stretch be seen: in 1 < 2 <b>x</b> the first candidate runs up to the
            // bracket of <b>, is refused, and <b> is then matched on its own.
            ++i;  // not a tag: the '<' is text
        }
    }
    // Tags left open need no closing: the last stretch simply takes whatever style is still in
    // force.
    flush(text.size());
    return runs;
}

}  // namespace engine
