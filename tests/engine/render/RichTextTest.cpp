/*
 * Checks the parser that splits marked-up text into runs, each with its own optional colour, bold
 * flag and optional size. A table pairs each input with the runs it must give, and one test walks
 * the table. Colour parsing is also tested directly, for names and for malformed values.
 */
#include "engine/render/RichText.h"

#include <gtest/gtest.h>

namespace {

using engine::TextRun;

struct Expected {
    // The defaults describe unstyled text, so a case spells out only what its tags change. An
    // empty optional means that no tag set the value, which differs from a tag setting white or a
    // normal size.
    Expected(std::string t, std::optional<unsigned> c = std::nullopt, bool b = false, std::optional<float> s = std::nullopt)
        : text(std::move(t)), rgba(c), bold(b), size(s) {}
    std::string text;
    std::optional<unsigned> rgba;  // 0xRRGGBBAA
    bool bold;
    std::optional<float> size;
};

struct RichCase {
    const char* input;
    std::vector<Expected> runs;
};

// Unpacks one byte per channel, red in the highest, and scales it to 0..1: 0xffa500ff gives 1,
// 165/255 (about 0.647), 0 and 1.
glm::vec4 Rgba(unsigned v) {
    return glm::vec4(static_cast<float>((v >> 24) & 0xff), static_cast<float>((v >> 16) & 0xff),
                     static_cast<float>((v >> 8) & 0xff), static_cast<float>(v & 0xff)) / 255.0f;
}

// Short hex colours double each digit, so #fa0 becomes ffaa00, and a colour without alpha is
// opaque. When an opening tag is refused, its closing tag stays in the text as well.
const RichCase kCases[] = {
    {"plain", {{"plain"}}},
    {"", {}},
    {"<color=red>red</color> rest", {{"red", 0xff0000ff}, {" rest"}}},
    {"<color=#00FF0080>half</color>", {{"half", 0x00ff0080}}},
    {"<color=#1a2B3c>x</color>", {{"x", 0x1a2b3cff}}},
    {"<color=\"lime\">q</color>", {{"q", 0x00ff00ff}}},
    {"<color=#fa0>s</color>", {{"s", 0xffaa00ff}}},
    {"a<b>b</b>c", {{"a"}, {"b", std::nullopt, true}, {"c"}}},
    {"<size=40>big</size>", {{"big", std::nullopt, false, 40.0f}}},
    // Nesting: the inner colour ends, the outer one resumes.
    {"<color=red>r<color=blue>b</color>r</color>",
     {{"r", 0xff0000ff}, {"b", 0x0000ffff}, {"r", 0xff0000ff}}},
    // Tags of different kinds close independently of their order.
    {"<b><color=orange>+5</b> cash</color>",
     {{"+5", 0xffa500ff, true}, {" cash", 0xffa500ff}}},
    // Tags that change nothing do not split a run.
    {"ab<b></b>cd", {{"abcd"}}},
    // Not tags, or bad values: kept as text.
    {"x < y > z", {{"x < y > z"}}},
    {"<color=nosuch>t</color>", {{"<color=nosuch>t</color>"}}},
    {"<color=#12345>t", {{"<color=#12345>t"}}},
    {"<size=-3>t</size>", {{"<size=-3>t</size>"}}},
    {"<size=abc>t", {{"<size=abc>t"}}},
    {"</b>stray", {{"</b>stray"}}},
    {"<i>italic</i>", {{"<i>italic</i>"}}},
    {"open <b", {{"open <b"}}},
    // An unclosed tag styles the rest.
    {"<b>to the end", {{"to the end", std::nullopt, true}}},
    {"line1\n<color=yellow>line2</color>", {{"line1\n"}, {"line2", 0xffff00ff}}},
};

TEST(RichText, ParsesTagsIntoStyledRuns) {
    for (const RichCase& c : kCases) {
        SCOPED_TRACE(c.input);
        std::vector<TextRun> runs = engine::ParseRichText(c.input);
        // Stops the test on a mismatch, since the loop indexes both lists by the same i.
        ASSERT_EQ(runs.size(), c.runs.size());
        for (size_t i = 0; i < runs.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(runs[i].text, c.runs[i].text);
            EXPECT_EQ(runs[i].bold, c.runs[i].bold);
            EXPECT_EQ(runs[i].size, c.runs[i].size);
            // Both sides must agree on having a colour before the expected one is dereferenced
            // below.
            ASSERT_EQ(runs[i].color.has_value(), c.runs[i].rgba.has_value());
            if (runs[i].color) {
                glm::vec4 want = Rgba(*c.runs[i].rgba);
                for (int k = 0; k < 4; ++k) EXPECT_NEAR((*runs[i].color)[k], want[k], 1e-3f);
            }
        }
    }
}

TEST(RichText, ColourNamesIgnoreCaseAndUnknownOnesAreRefused) {
    ASSERT_TRUE(engine::ParseColor("Orange").has_value());
    // Orange is ffa500, and its green byte a5 is 165.
    EXPECT_NEAR(engine::ParseColor("Orange")->g, 165.0f / 255.0f, 1e-3f);
    EXPECT_EQ(engine::ParseColor("grey"), engine::ParseColor("gray"));
    EXPECT_FALSE(engine::ParseColor("").has_value());
    EXPECT_FALSE(engine::ParseColor("#").has_value());
    EXPECT_FALSE(engine::ParseColor("#GG0000").has_value());
    // A name has to match as a whole: starting with "red" is not enough.
    EXPECT_FALSE(engine::ParseColor("redd").has_value());
}

}  // namespace
