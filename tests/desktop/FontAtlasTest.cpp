#include "engine/desktop/FontAtlas.h"

#include <gtest/gtest.h>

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

TEST(FontAtlas, MissingFontIsRefused) {
    engine::FontAtlas fonts;
    EXPECT_FALSE(fonts.Load("/nonexistent/font.ttf", "/nonexistent/bold.ttf"));
    EXPECT_EQ(fonts.Atlas(false, 20.0f), nullptr);
}

}  // namespace
