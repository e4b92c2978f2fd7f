// Toggles, sliders and layout groups.

#include "UiTestSupport.h"

namespace uitest {
namespace {

using engine::Input;

using Toggles = UiTest;

// Covers the three ways the value changes: silently, through SetIsOn, which calls the listener on
// a real change, and by a tap. The checkmark image follows the value in both code paths, so
// `enabled` is checked along with `isOn`.
TEST_F(Toggles, CodeCanSetTheValueWithOrWithoutTheListenersAndAClickFlipsIt) {
    GameObject* go = MakeRect(canvas_, "Sound", {0, 0}, {100, 100});
    go->AddComponent<engine::Image>();
    GameObject* check = MakeRect(go, "Check", {10, 10}, {20, 20});
    auto* mark = check->AddComponent<engine::Image>();
    auto* toggle = go->AddComponent<engine::Toggle>();
    toggle->graphic = mark;
    std::vector<bool> heard;
    toggle->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });

    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(mark->enabled()) << "the checkmark follows the value";
    EXPECT_TRUE(heard.empty());

    toggle->SetIsOn(false);  // no change, no call
    EXPECT_TRUE(heard.empty());
    toggle->SetIsOn(true);
    EXPECT_EQ(heard, std::vector<bool>{true});
    EXPECT_TRUE(mark->enabled());

    // The point lies in the toggle's own 100 × 100 rect but outside the checkmark, which covers 10
    // to 30. Tap plays a press frame and a release frame, so the flip has happened when it
    // returns.
    Tap({50, 50});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));

    // The value is already false here, so a tap that got through would turn it true.
    toggle->interactable = false;
    Tap({50, 50});
    EXPECT_FALSE(toggle->isOn());
}

// One row of the table: the slider's set-up, the value asked for and the value it must end on.
// `notified` is false where the result equals `min`, as the slider already stands there.
struct SliderCase {
    float min, max;
    bool whole;
    float set;
    float expected;
    bool notified;  // from a start value of `min`
};

class SliderValues : public UiTest, public ::testing::WithParamInterface<SliderCase> {};

// The rounding mode, range and start value are set before the listener is added, so `calls` counts
// nothing but the SetValue under test.
TEST_P(SliderValues, AreClampedAndReportedOnlyWhenTheyChange) {
    const SliderCase& c = GetParam();
    GameObject* go = MakeRect(canvas_, "Slider", {0, 0}, {200, 20});
    auto* slider = go->AddComponent<engine::Slider>();
    slider->SetWholeNumbers(c.whole);
    slider->SetRange(c.min, c.max);
    slider->SetValueWithoutNotify(c.min);
    int calls = 0;
    // Lies outside every range in the table, so a listener that never ran cannot pass for one that
    // reported the expected value.
    float last = -1000.0f;
    slider->onValueChanged.AddListener([&](float v) {
        ++calls;
        last = v;
    });
    slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(slider->value(), c.expected);
    EXPECT_EQ(calls, c.notified ? 1 : 0);
    if (c.notified) {
        EXPECT_FLOAT_EQ(last, c.expected);
    }
}

// Out-of-range values stop at the nearer end: 1.5 becomes 1 and 99 becomes 10. Whole numbers
// round: 3.4 gives 3, while 0.4 gives 0, which is the start value and so makes no call. NaN also
// ends on the minimum without a call.
INSTANTIATE_TEST_SUITE_P(Table, SliderValues,
                         ::testing::Values(SliderCase{0, 1, false, 0.25f, 0.25f, true},
                                           SliderCase{0, 1, false, 1.5f, 1.0f, true},
                                           SliderCase{0, 1, false, -3.0f, 0.0f, false},
                                           SliderCase{10, 20, false, 0.0f, 10.0f, false},
                                           SliderCase{0, 10, true, 3.4f, 3.0f, true},
                                           SliderCase{0, 10, true, 0.4f, 0.0f, false},
                                           SliderCase{0, 10, true, 99.0f, 10.0f, true},
                                           SliderCase{0, 1, false, std::nanf(""), 0.0f, false}));

using Sliders = UiTest;

// The bar is 200 pixels wide from x = 100 to x = 300, and the finger's x maps linearly onto the
// range. The fill's right anchor carries the same fraction, so both are checked after each step.
TEST_F(Sliders, RangeChangesReclampAndTheFingerSetsTheValueAlongIt) {
    GameObject* go = MakeRect(canvas_, "Volume", {100, 0}, {200, 20});
    go->AddComponent<engine::Image>();
    GameObject* fill = MakeRect(go, "Fill", {0, 0}, {0, 0});
    auto* slider = go->AddComponent<engine::Slider>();
    slider->fillRect = fill->GetComponent<engine::RectTransform>();
    slider->SetRange(0, 100);
    slider->SetValue(80);
    std::vector<float> heard;
    // Added after SetValue(80), so the first entry heard is the one the range change causes.
    slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });

    // Narrowing the range pulls 80 down to 50, and that counts as a change the listeners hear. The
    // fill goes to 1 because 50 is now the top.
    slider->SetRange(0, 50);
    EXPECT_FLOAT_EQ(slider->value(), 50.0f);
    EXPECT_EQ(heard, std::vector<float>{50.0f});
    EXPECT_FLOAT_EQ(fill->GetComponent<engine::RectTransform>()->anchorMax.x, 1.0f);

    // (150 - 100) / 200 = 0.25 of the way, and 0.25 of 50 is 12.5.
    Input::PressFinger(0, {150, 10});  // a quarter along
    Run(1);
    EXPECT_FLOAT_EQ(slider->value(), 12.5f);
    EXPECT_FLOAT_EQ(fill->GetComponent<engine::RectTransform>()->anchorMax.x, 0.25f);
    // The finger is 100 pixels beyond the bar's right edge, yet the drag still holds the slider
    // and the value stops at the maximum. The release afterwards adds no call.
    Input::MoveFinger(0, {400, 10});  // dragged past the end
    Run(1);
    EXPECT_FLOAT_EQ(slider->value(), 50.0f);
    Input::ReleaseFinger(0);
    Run(1);
    EXPECT_EQ(heard, (std::vector<float>{50.0f, 12.5f, 50.0f}));
}

// The scheduler belongs to the test and is stepped by hand. At 0.5 s of a 1 s linear tween the
// value is 0.5; the next step reaches 1.1 s, past the end, and must land on 1 exactly. Each update
// makes one call, hence two.
TEST_F(Sliders, AValueTweenMovesTheSliderThroughItsListeners) {
    GameObject* go = MakeRect(canvas_, "Xp", {0, 0}, {200, 20});
    auto* slider = go->AddComponent<engine::Slider>();
    int calls = 0;
    slider->onValueChanged.AddListener([&](float) { ++calls; });
    engine::Scheduler scheduler;
    engine::TweenSliderValue(*slider, 1.0f, 1.0, scheduler).SetEase(engine::Ease::Linear);
    scheduler.Update(0.5, 0.5);
    EXPECT_NEAR(slider->value(), 0.5f, 1e-5f);
    scheduler.Update(0.6, 0.6);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    EXPECT_EQ(calls, 2);
}

TEST_F(Sliders, AFadeMovesACanvasGroupsAlphaAndDiesWithTheGroup) {
    GameObject* view = MakeRect(canvas_, "View", {0, 0}, {10, 10});
    auto* group = view->AddComponent<engine::CanvasGroup>();
    engine::Scheduler scheduler;
    engine::FloatTween& fade = engine::FadeCanvasGroup(*group, 0.0f, 0.2, scheduler);
    fade.SetEase(engine::Ease::Linear);
    // Taken while the tween is alive, so the scheduler can be asked about it later without going
    // through the `fade` reference.
    const engine::ScheduledHandle handle = fade.handle();
    scheduler.Update(0.1, 0.1);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-5f);
    engine::Object::Destroy(view);
    Run(1);                      // gone at the end of the frame
    // This brings the tween to 0.15 s of its 0.2 s, so it has not run out by itself: the handle is
    // inactive because the group is gone.
    scheduler.Update(0.05, 0.05);  // the tween must not touch the destroyed group (the sanitizer build sees it)
    EXPECT_FALSE(scheduler.IsActive(handle));
}

// Layout groups: a 400 × 200 panel at (100, 100) with three children of 50 × 40, 60 × 20, 30 × 60.
class Layouts : public UiTest {
protected:
    // The children start at an offset of 999, far outside the panel, so a matching rect can only
    // come from the layout group.
    Layouts() {
        panel_ = MakeRect(canvas_, "Panel", {100, 100}, {400, 200});
        const glm::vec2 sizes[] = {{50, 40}, {60, 20}, {30, 60}};
        for (int i = 0; i < 3; ++i) children_.push_back(MakeRect(panel_, "C" + std::to_string(i), {999, 999}, sizes[i]));
    }
    // The tests read this straight after changing a property, with no frame in between, so a
    // change must already show in `screenRect`. Inactive children are listed too, which keeps the
    // indices steady.
    std::vector<Rect> Rects() const {
        std::vector<Rect> out;
        for (GameObject* c : children_) out.push_back(c->GetComponent<engine::RectTransform>()->screenRect());
        return out;
    }
    GameObject* panel_;
    std::vector<GameObject*> children_;
};

// The panel spans x 100 to 500 and y 100 to 300, with y pointing up. The first child starts at 100
// + 10 = 110 with its top at 300 - 5 = 295; the second follows at 160 + 5 = 165.
TEST_F(Layouts, HorizontalPlacesLeftToRightWithPaddingSpacingAndAlignment) {
    auto* row = panel_->AddComponent<engine::HorizontalLayoutGroup>();
    row->padding = {10, 20, 5, 15};  // left, right, top, bottom
    row->spacing = 5;
    EXPECT_EQ(Rects(), (std::vector<Rect>{{{110, 255}, {160, 295}}, {{165, 275}, {225, 295}}, {{230, 235}, {260, 295}}}));

    // The row starts at 110 + (370 - 150) / 2 = 220. Each child is centred by itself on y = 205,
    // the middle of 115 to 295.
    row->childAlignment = engine::TextAlign::MiddleCenter;  // block of 150 in the padded 370 × 180
    EXPECT_EQ(Rects(), (std::vector<Rect>{{{220, 185}, {270, 225}}, {{275, 195}, {335, 215}}, {{340, 175}, {370, 235}}}));

    // Two children and one gap take 50 + 5 + 30 = 85, so the row starts at 480 - 85 = 395, on the
    // bottom padding at 115.
    children_[1]->SetActive(false);  // inactive children take no place
    row->childAlignment = engine::TextAlign::LowerRight;
    EXPECT_EQ(Rects()[0], (Rect{{395, 115}, {445, 155}}));
    EXPECT_EQ(Rects()[2], (Rect{{450, 115}, {480, 175}}));

    children_[1]->SetActive(true);
    row->childControlWidth = row->childControlHeight = true;  // (370 - 10) / 3 = 120 wide, 180 tall
    EXPECT_EQ(Rects()[1], (Rect{{235, 115}, {355, 295}}));
}

// Without padding the column starts at the panel's top, 300, and each child begins 10 below the
// last: tops at 300, 250 and 220. Each is centred on x = 300 by its own width.
TEST_F(Layouts, VerticalPlacesTopToBottom) {
    auto* column = panel_->AddComponent<engine::VerticalLayoutGroup>();
    column->spacing = 10;
    column->childAlignment = engine::TextAlign::UpperCenter;
    EXPECT_EQ(Rects(), (std::vector<Rect>{{{275, 260}, {325, 300}}, {{270, 230}, {330, 250}}, {{285, 160}, {315, 220}}}));
}

// Cells replace the children's own sizes, so all three rects are 150 × 50. A third cell in the row
// would need 470, so it wraps to a top of 250 - 10 = 240.
TEST_F(Layouts, GridFillsRowsOfCellsAndWrapsWhenTheWidthIsUsed) {
    auto* grid = panel_->AddComponent<engine::GridLayoutGroup>();
    grid->cellSize = {150, 50};
    grid->spacing = {10, 10};
    // 400 wide holds two cells of 150 with 10 between.
    EXPECT_EQ(Rects(), (std::vector<Rect>{{{100, 250}, {250, 300}}, {{260, 250}, {410, 300}}, {{100, 190}, {250, 240}}}));
    grid->constraint = engine::GridConstraint::FixedColumnCount;
    // One column puts the third cell two steps of 60 down, with its top at 300 - 120 = 180, though
    // the width would hold two.
    grid->constraintCount = 1;
    EXPECT_EQ(Rects()[2], (Rect{{100, 130}, {250, 180}}));
    grid->constraint = engine::GridConstraint::FixedRowCount;
    grid->constraintCount = 1;
    grid->childAlignment = engine::TextAlign::UpperRight;  // three in a row of 470, right-aligned: overflows left
    EXPECT_EQ(Rects()[0], (Rect{{30, 250}, {180, 300}}));
}

}  // namespace
}  // namespace uitest
