// Placement of rects: anchors, pivot, size and position inside a parent, canvas scaling, and
// the scale of the transform passed down.

#include "UiTestSupport.h"

namespace uitest {
namespace {

// One row of the placement table, holding the arguments for a single call of Place and the rect it
// must give. The fields keep the order of the braces in the table, so a field added or moved here
// shifts the values in each row. sizeDelta is added to the span between the anchors: with equal
// anchors it is the whole size, with spread anchors it is a difference, so -20 on a span of 200
// leaves 180.
struct PlaceCase {
    const char* what;
    glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    float scale;
    Rect expected;  // inside the parent (100, 50)-(300, 150)
};

// GoogleTest finds this through the namespace of its argument, so it has to stay beside PlaceCase.
// A failing row then shows its text instead of the raw bytes of the struct.
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.what; }

class RectPlacement : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(RectPlacement, FollowsAnchorsPivotSizeAndPosition) {
    const PlaceCase& c = GetParam();
    // The parent is 200 × 100 and lies off the origin, so a forgotten corner or swapped axes would
    // change the result.
    const Rect parent{{100, 50}, {300, 150}};
    const Rect r = engine::RectTransform::Place(parent, c.anchorMin, c.anchorMax, c.pivot, c.sizeDelta,
                                                c.anchoredPosition, glm::vec2(c.scale));
    EXPECT_NEAR(r.min.x, c.expected.min.x, 1e-4f);
    EXPECT_NEAR(r.min.y, c.expected.min.y, 1e-4f);
    EXPECT_NEAR(r.max.x, c.expected.max.x, 1e-4f);
    EXPECT_NEAR(r.max.y, c.expected.max.y, 1e-4f);
}

// Take "centred moved": the anchors meet at (200, 100), the offset of (10, -5) puts the pivot at
// (210, 95), and half of 40 × 20 on each side gives (190, 85)-(230, 105). Test names are built
// from the index because GoogleTest does not accept the spaces in the row texts.
INSTANTIATE_TEST_SUITE_P(
    Table, RectPlacement,
    ::testing::Values(
        PlaceCase{"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {40, 20}, {0, 0}, 1, {{180, 90}, {220, 110}}},
        PlaceCase{"centred moved", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {40, 20}, {10, -5}, 1, {{190, 85}, {230, 105}}},
        PlaceCase{"bottom-left pivot at the top-right anchor", {1, 1}, {1, 1}, {0, 0}, {40, 20}, {0, 0}, 1,
                  {{300, 150}, {340, 170}}},
        PlaceCase{"top-right pivot at the top-right anchor", {1, 1}, {1, 1}, {1, 1}, {40, 20}, {-5, -5}, 1,
                  {{255, 125}, {295, 145}}},
        PlaceCase{"stretched fills the parent", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, 1, {{100, 50}, {300, 150}}},
        PlaceCase{"stretched with a margin of 10", {0, 0}, {1, 1}, {.5f, .5f}, {-20, -20}, {0, 0}, 1,
                  {{110, 60}, {290, 140}}},
        PlaceCase{"stretched across, 30 tall at the top", {0, 1}, {1, 1}, {.5f, 1}, {0, 30}, {0, 0}, 1,
                  {{100, 120}, {300, 150}}},
        PlaceCase{"scale 2 doubles size and offset", {0, 0}, {0, 0}, {0, 0}, {40, 20}, {10, 10}, 2,
                  {{120, 70}, {200, 110}}},
        PlaceCase{"negative size is cut to nothing", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {-40, 20}, {0, 0}, 1,
                  {{200, 90}, {200, 110}}}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return "case" + std::to_string(info.index); });

struct ScaleCase {
    glm::vec2 screen;
    float match;
    float expected;
};

class CanvasScale : public ::testing::TestWithParam<ScaleCase> {};

// The reference is 1080 × 1920. A 2160 × 1920 screen has ratios 2 and 1, and a match of 0.5 gives
// the square root of 2. On 2160 × 960 the ratios 2 and 0.5 cancel to 1, where a plain average
// would give 1.25.
TEST_P(CanvasScale, FollowsWidthHeightOrTheirGeometricBlend) {
    engine::World world;
    GameObject* go = GameObject::Create("Canvas");
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->referenceResolution = {1080, 1920};
    canvas->matchWidthOrHeight = GetParam().match;
    EXPECT_NEAR(canvas->ScaleFor(GetParam().screen), GetParam().expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Table, CanvasScale,
                         ::testing::Values(ScaleCase{{540, 960}, 0.0f, 0.5f}, ScaleCase{{540, 960}, 1.0f, 0.5f},
                                           ScaleCase{{1080, 1080}, 0.0f, 1.0f}, ScaleCase{{1080, 1080}, 1.0f, 0.5625f},
                                           ScaleCase{{2160, 1920}, 0.5f, 1.41421356f},
                                           ScaleCase{{2160, 960}, 0.5f, 1.0f}));

using RectTree = UiTest;

TEST_F(RectTree, ChildrenArePlacedInTheirParentsRectAtTheCanvasAndTransformScale) {
    auto* canvas = canvas_->GetComponent<engine::Canvas>();
    canvas->scaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
    // Width and height both give a ratio of 2 here, so the result does not depend on how the
    // canvas blends them.
    canvas->referenceResolution = {500, 1000};  // the 1000 × 2000 screen: 2 pixels a unit
    GameObject* panel = MakeRect(canvas_, "Panel", {10, 20}, {100, 50});
    GameObject* child = MakeRect(panel, "Child", {5, 5}, {10, 10});
    EXPECT_EQ(panel->GetComponent<engine::RectTransform>()->screenRect(), (Rect{{20, 40}, {220, 140}}));
    EXPECT_EQ(child->GetComponent<engine::RectTransform>()->screenRect(), (Rect{{30, 50}, {50, 70}}));

    // The panel's scale of 2 about its pivot (bottom-left) doubles it and what is inside it.
    panel->transform().SetLocalScale({2, 2, 1});
    // The pivot corner (20, 40) stays where it is while 200 × 100 pixels become 400 × 200.
    EXPECT_EQ(panel->GetComponent<engine::RectTransform>()->screenRect(), (Rect{{20, 40}, {420, 240}}));
    // A unit inside the panel is now 2 × 2 = 4 pixels, so the child's offset of 5 is 20 pixels and
    // its size of 10 is 40.
    EXPECT_EQ(child->GetComponent<engine::RectTransform>()->screenRect(), (Rect{{40, 60}, {80, 100}}));
    // rectSize is in the rect's own units and leaves out both scales, unlike screenRect.
    EXPECT_EQ(child->GetComponent<engine::RectTransform>()->rectSize(), glm::vec2(10, 10));

    // An object without a RectTransform takes its parent's rect.
    GameObject* plain = GameObject::Create("Plain");
    plain->transform().SetParent(&child->transform(), false);
    GameObject* inner = MakeRect(plain, "Inner", {0, 0}, {1, 1});
    // The scale comes through the plain object as well: one unit is still 4 pixels, counted from
    // the child's corner at (40, 60).
    EXPECT_EQ(inner->GetComponent<engine::RectTransform>()->screenRect(), (Rect{{40, 60}, {44, 64}}));
}

}  // namespace
}  // namespace uitest
