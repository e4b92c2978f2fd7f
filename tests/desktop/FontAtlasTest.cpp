#include "engine/desktop/FontAtlas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

namespace {

struct Box {
    glm::vec2 min{1e9f}, max{-1e9f};
    void Add(const engine::GlyphQuad& q) {
        min = glm::min(min, q.min);
        max = glm::max(max, q.max);
    }
};

class FontLayout : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fonts_.Load()); }
    std::vector<engine::GlyphQuad> Lay(const std::string& text, engine::TextAlign align, float size = 30.0f) {
        engine::UiText t;
        t.text = text;
        t.position = {100, 200};
        t.size = {300, 120};
        t.fontSize = size;
        t.align = align;
        std::vector<engine::GlyphQuad> out;
        fonts_.Layout(t, out);
        return out;
    }
    static Box Bounds(const std::vector<engine::GlyphQuad>& qs) {
        Box b;
        for (const auto& q : qs) b.Add(q);
        return b;
    }
    engine::FontAtlas fonts_;
};

TEST_F(FontLayout, AlignmentPlacesTheTextInItsBox) {
    using engine::TextAlign;
    Box upperLeft = Bounds(Lay("Hello", TextAlign::UpperLeft));
    Box centre = Bounds(Lay("Hello", TextAlign::MiddleCenter));
    Box lowerRight = Bounds(Lay("Hello", TextAlign::LowerRight));
    // Inside the box (100..400 × 200..320) in every case.
    for (const Box& b : {upperLeft, centre, lowerRight}) {
        EXPECT_GE(b.min.x, 99.0f);
        EXPECT_LE(b.max.x, 401.0f);
        EXPECT_GE(b.min.y, 190.0f);  // descenders may dip a little below a lower alignment
        EXPECT_LE(b.max.y, 320.0f);
    }
    EXPECT_NEAR(upperLeft.min.x, 100.0f, 4.0f);
    EXPECT_NEAR(lowerRight.max.x, 400.0f, 4.0f);
    EXPECT_NEAR((centre.min.x + centre.max.x) / 2, 250.0f, 3.0f);
    EXPECT_GT(upperLeft.min.y, centre.min.y);
    EXPECT_GT(centre.min.y, lowerRight.min.y);
    EXPECT_NEAR(upperLeft.max.y, 320.0f, 12.0f);
}

TEST_F(FontLayout, RichTextChangesColourSizeAndFace) {
    using engine::TextAlign;
    auto plain = Lay("MMMM", TextAlign::UpperLeft);
    auto bold = Lay("<b>MMMM</b>", TextAlign::UpperLeft);
    auto big = Lay("<size=60>MMMM</size>", TextAlign::UpperLeft);
    ASSERT_EQ(plain.size(), 4u);
    ASSERT_EQ(bold.size(), 4u);
    EXPECT_NE(plain[0].atlas, bold[0].atlas);
    EXPECT_GT(Bounds(bold).max.x - Bounds(bold).min.x, Bounds(plain).max.x - Bounds(plain).min.x);
    EXPECT_NEAR((Bounds(big).max.y - Bounds(big).min.y) / (Bounds(plain).max.y - Bounds(plain).min.y), 2.0f, 0.15f);

    auto mixed = Lay("a<color=red>b</color>c", TextAlign::UpperLeft);
    ASSERT_EQ(mixed.size(), 3u);
    EXPECT_EQ(mixed[0].color, glm::vec4(1.0f));
    EXPECT_EQ(mixed[1].color, glm::vec4(1, 0, 0, 1));
    EXPECT_LT(mixed[0].max.x, mixed[2].min.x);
}

TEST_F(FontLayout, LinesStackAndUnknownCharactersShowAsQuestionMarks) {
    auto two = Lay("Top\nBottom", engine::TextAlign::UpperLeft);
    ASSERT_EQ(two.size(), 9u);
    EXPECT_GT(two[0].min.y, two[3].max.y - 5.0f);  // 'T' sits above 'B'
    EXPECT_NEAR(two[0].min.x, two[3].min.x, 3.0f);  // both lines start at the left edge

    auto odd = Lay("\xE4\xB8\xAD", engine::TextAlign::UpperLeft);  // a CJK character DejaVu Sans lacks
    auto mark = Lay("?", engine::TextAlign::UpperLeft);
    ASSERT_EQ(odd.size(), 1u);
    EXPECT_EQ(odd[0].uvMin, mark[0].uvMin);
    auto broken = Lay("a\xC3", engine::TextAlign::UpperLeft);  // cut UTF-8 sequence
    EXPECT_EQ(broken.size(), 2u);
    EXPECT_TRUE(Lay("", engine::TextAlign::UpperLeft).empty());
}

// Capital H only: every glyph has the same top, so a glyph's line is its top edge.
class Wrapping : public FontLayout {
protected:
    static constexpr float kSize = 30.0f;
    float H() { return fonts_.Atlas(false, kSize)->glyphs.at('H').advance; }
    float Space() { return fonts_.Atlas(false, kSize)->glyphs.at(' ').advance; }
    std::vector<engine::GlyphQuad> LayIn(const std::string& text, float width, engine::TextAlign align,
                                         float height = 400.0f) {
        engine::UiText t;
        t.text = text;
        t.position = {100, 200};
        t.size = {width, height};
        t.fontSize = kSize;
        t.align = align;
        std::vector<engine::GlyphQuad> out;
        fonts_.Layout(t, out);
        return out;
    }
    // The glyphs of each line, top line first.
    static std::vector<std::vector<engine::GlyphQuad>> Lines(const std::vector<engine::GlyphQuad>& quads) {
        std::map<float, std::vector<engine::GlyphQuad>, std::greater<float>> byTop;
        for (const auto& q : quads) byTop[std::round(q.max.y)].push_back(q);
        std::vector<std::vector<engine::GlyphQuad>> lines;
        for (auto& [top, line] : byTop) lines.push_back(line);
        return lines;
    }
};

TEST_F(Wrapping, LinesBreakAtWordsThenInsideWordsTooLongForTheBox) {
    struct Case {
        const char* text;
        float widthInH;  // the box's width in advances of 'H' (plus a pixel)
        std::vector<size_t> glyphsPerLine;
    };
    const Case cases[] = {
        {"HHH HHH HHH", 7.5f, {6, 3}},                  // two words and a space fit, the third wraps
        {"HHH HHH HHH", 100.0f, {9}},                   // a wide box keeps one line
        {"HHHHHHHHHHHH", 5.0f, {5, 5, 2}},              // one long word breaks where the box ends
        {"HH HHHHHHHHHHHH", 5.0f, {2, 5, 5, 2}},        // a long word starts its own line, then breaks
        {"HH\nHH HH", 100.0f, {2, 4}},                  // '\n' breaks as before
        {"HH\nHH HH", 3.0f, {2, 2, 2}},                 // and wrapping works within each line
        {"HHH    HHH", 4.0f, {3, 3}},                   // the spaces at a break are dropped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const float width = c.widthInH * H() + 1.0f;
        const auto lines = Lines(LayIn(c.text, width, engine::TextAlign::UpperLeft));
        std::vector<size_t> counts;
        for (const auto& line : lines) counts.push_back(line.size());
        EXPECT_EQ(counts, c.glyphsPerLine);
        for (const auto& line : lines) {
            EXPECT_NEAR(line.front().min.x, 100.0f, 4.0f) << "every line starts at the left edge";
            for (const auto& q : line) EXPECT_LE(q.max.x, 100.0f + width + 1.0f) << "nothing sticks out of the box";
        }
    }
}

TEST_F(Wrapping, WrappedLinesAreAlignedEachInTheBoxAndOverflowBelowItStillDraws) {
    const float width = 7.5f * H() + 1.0f;
    const auto right = Lines(LayIn("HHH HHH HHH", width, engine::TextAlign::UpperRight));
    ASSERT_EQ(right.size(), 2u);
    for (const auto& line : right) EXPECT_NEAR(line.back().max.x, 100.0f + width, 4.0f);
    const auto centre = Lines(LayIn("HHH HHH HHH", width, engine::TextAlign::UpperCenter));
    ASSERT_EQ(centre.size(), 2u);
    for (const auto& line : centre) EXPECT_NEAR((line.front().min.x + line.back().max.x) / 2, 100.0f + width / 2, 4.0f);

    // Six lines of 'H' in a box one line high: all of it is drawn, running on below the box.
    const auto tall = LayIn("HHHHHHHHHHHH", 2.0f * H() + 1.0f, engine::TextAlign::UpperLeft, 40.0f);
    EXPECT_EQ(tall.size(), 12u);
    EXPECT_EQ(Lines(tall).size(), 6u);
    float lowest = 1e9f;
    for (const auto& q : tall) lowest = std::min(lowest, q.min.y);
    EXPECT_LT(lowest, 200.0f - 4.0f * kSize);

    // Colour runs keep their colour on the line they wrap to.
    const auto coloured = Lines(LayIn("HHH <color=red>HHH</color>", 4.0f * H() + 1.0f, engine::TextAlign::UpperLeft));
    ASSERT_EQ(coloured.size(), 2u);
    EXPECT_EQ(coloured[0][0].color, glm::vec4(1.0f));
    EXPECT_EQ(coloured[1][0].color, glm::vec4(1, 0, 0, 1));
}

TEST_F(FontLayout, SizeTagsAreCanvasUnitsScaledLikeTheFontSize) {
    // At two pixels per canvas unit a label of fontSize 20 units arrives as 40 pixels; its
    // <size=30> is then 60 pixels.
    auto height = [&](const std::string& text, float fontSize, float unitScale) {
        engine::UiText t;
        t.text = text;
        t.position = {0, 0};
        t.size = {600, 300};
        t.fontSize = fontSize;
        t.unitScale = unitScale;
        std::vector<engine::GlyphQuad> out;
        fonts_.Layout(t, out);
        return Bounds(out).max.y - Bounds(out).min.y;
    };
    EXPECT_NEAR(height("<size=30>H</size>", 40.0f, 2.0f), height("H", 60.0f, 1.0f), 1.0f);
    EXPECT_NEAR(height("<size=30>H</size>", 40.0f, 2.0f) / height("<size=30>H</size>", 40.0f, 1.0f), 2.0f, 0.1f);
}

TEST(FontAtlas, MissingFontIsRefused) {
    engine::FontAtlas fonts;
    EXPECT_FALSE(fonts.Load("/nonexistent/font.ttf", "/nonexistent/bold.ttf"));
    EXPECT_EQ(fonts.Atlas(false, 20.0f), nullptr);
}

}  // namespace
