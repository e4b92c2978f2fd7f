// Presses: canvas groups multiplying down, the topmost target taking the press, the over-UI
// flag, clicks on lift over the same button, and listeners wired again.

#include "UiTestSupport.h"

namespace uitest {
namespace {

using engine::CanvasGroup;
using engine::Input;

using Groups = UiTest;

TEST_F(Groups, AlphaMultipliesDownAndInteractableAndBlockingNeedEveryAncestor) {
    GameObject* view = MakeRect(canvas_, "View", {0, 0}, {500, 500});
    GameObject* panel = MakeRect(view, "Panel", {0, 0}, {100, 100});
    GameObject* leaf = MakeRect(panel, "Leaf", {0, 0}, {10, 10});
    auto* viewGroup = view->AddComponent<CanvasGroup>();
    auto* panelGroup = panel->AddComponent<CanvasGroup>();
    viewGroup->alpha = 0.5f;
    panelGroup->alpha = 0.4f;
    EXPECT_FLOAT_EQ(engine::EffectiveGroupState(*leaf).alpha, 0.2f);
    EXPECT_TRUE(engine::EffectiveGroupState(*leaf).interactable);

    viewGroup->interactable = false;
    panelGroup->blocksRaycasts = false;
    engine::GroupState s = engine::EffectiveGroupState(*leaf);
    EXPECT_FALSE(s.interactable);
    EXPECT_FALSE(s.blocksRaycasts);
    EXPECT_TRUE(engine::EffectiveGroupState(*view).blocksRaycasts) << "a group below does not reach up";

    // A group that ignores its parents starts afresh; a disabled group counts for nothing.
    panelGroup->ignoreParentGroups = true;
    s = engine::EffectiveGroupState(*leaf);
    EXPECT_FLOAT_EQ(s.alpha, 0.4f);
    EXPECT_TRUE(s.interactable);
    panelGroup->ignoreParentGroups = false;
    panelGroup->SetEnabled(false);
    EXPECT_FLOAT_EQ(engine::EffectiveGroupState(*leaf).alpha, 0.5f);

    // The tree walk agrees with the upward walk.
    bool walked = false;
    for (const engine::UiNode& node : engine::CollectScreenUi(*world_, kScreen)) {
        if (node.object != leaf) continue;
        walked = true;
        EXPECT_FLOAT_EQ(node.groups.alpha, 0.5f);
    }
    EXPECT_TRUE(walked);
}

// Two buttons on the same spot: "Below" first, "Above" later in the tree (drawn over it).
struct StackCase {
    const char* what;
    bool aboveInteractable;       // the button's own flag
    bool aboveGroupInteractable;  // its canvas group's
    bool aboveGroupBlocks;
    bool aboveRaycastTarget;
    int aboveClicks, belowClicks;
    bool overUi;
};

void PrintTo(const StackCase& c, std::ostream* os) { *os << c.what; }

class Stacked : public UiTest, public ::testing::WithParamInterface<StackCase> {};

TEST_P(Stacked, ThePressGoesToTheTopmostBlockingTarget) {
    const StackCase& c = GetParam();
    int above = 0, below = 0;
    MakeButton(canvas_, "Below", {100, 100}, {200, 200}, &below);
    engine::Button* top = MakeButton(canvas_, "Above", {100, 100}, {200, 200}, &above);
    top->interactable = c.aboveInteractable;
    auto* group = top->gameObject().AddComponent<CanvasGroup>();
    group->interactable = c.aboveGroupInteractable;
    group->blocksRaycasts = c.aboveGroupBlocks;
    top->GetComponent<engine::Image>()->raycastTarget = c.aboveRaycastTarget;

    bool flagged = false;
    Input::AddFingerListener([&](const engine::FingerEvent& e) {
        if (e.kind == engine::FingerEvent::Kind::Down) flagged = e.overUi;
    });
    Tap({200, 200});
    EXPECT_EQ(above, c.aboveClicks);
    EXPECT_EQ(below, c.belowClicks);
    EXPECT_EQ(flagged, c.overUi);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Stacked,
    ::testing::Values(StackCase{"interactable on top", true, true, true, true, 1, 0, true},
                      StackCase{"non-interactable on top swallows", false, true, true, true, 0, 0, true},
                      StackCase{"group not interactable swallows", true, false, true, true, 0, 0, true},
                      StackCase{"group not blocking passes through", true, true, false, true, 0, 1, true},
                      StackCase{"no raycast target passes through", true, true, true, false, 0, 1, true},
                      StackCase{"faded-out view passes through", false, false, false, true, 0, 1, true}),
    [](const ::testing::TestParamInfo<StackCase>& info) { return "case" + std::to_string(info.index); });

using Presses = UiTest;

TEST_F(Presses, WorldPressesAreNotOverUiAndHigherCanvasesAreOnTop) {
    int low = 0, high = 0;
    GameObject* hud = MakeCanvas("Hud", 5);  // later sort order, made after the first canvas
    MakeButton(hud, "High", {0, 0}, {300, 300}, &high);
    MakeButton(canvas_, "Low", {0, 0}, {300, 300}, &low);
    // A canvas made later with a lower sort order is still below.
    GameObject* back = MakeCanvas("Back", -1);
    int backClicks = 0;
    MakeButton(back, "Back", {0, 0}, {300, 300}, &backClicks);

    Tap({100, 100});
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(backClicks, 0);
    EXPECT_TRUE(Input::pointerOverUi());

    Tap({600, 600});
    EXPECT_FALSE(Input::pointerOverUi());
    EXPECT_FALSE(engine::EventSystem::IsOverUi(*world_, {600, 600}));
    EXPECT_TRUE(engine::EventSystem::IsOverUi(*world_, {300, 300})) << "the edge belongs to the rect";

    // Inactive objects and disabled canvases are not hit.
    hud->SetActive(false);
    Tap({100, 100});
    EXPECT_EQ(low, 1);
    canvas_->GetComponent<engine::Canvas>()->SetEnabled(false);
    Tap({100, 100});
    EXPECT_EQ(backClicks, 1);
}

TEST_F(Presses, AClickNeedsTheLiftOverTheSameButtonWhileItStillAccepts) {
    int a = 0, b = 0;
    engine::Button* buttonA = MakeButton(canvas_, "A", {0, 0}, {100, 100}, &a);
    MakeButton(canvas_, "B", {200, 0}, {100, 100}, &b);
    GameObject* label = MakeRect(&buttonA->gameObject(), "Label", {10, 10}, {50, 50});
    label->AddComponent<engine::Text>()->text = "Go";

    Input::PressFinger(0, {50, 50});
    Run(1);
    EXPECT_TRUE(buttonA->isPressed());
    Input::MoveFinger(0, {250, 50});
    Input::ReleaseFinger(0);
    Run(1);
    EXPECT_EQ(a, 0) << "lifted over another button";
    EXPECT_EQ(b, 0) << "B was never pressed";
    EXPECT_FALSE(buttonA->isPressed());

    Tap({20, 20});  // on the label: it belongs to the button
    EXPECT_EQ(a, 1);

    Input::PressFinger(0, {50, 50});
    Run(1);
    buttonA->interactable = false;  // turned off while held
    Input::ReleaseFinger(0);
    Run(1);
    EXPECT_EQ(a, 1);
}

TEST_F(Presses, ListenersRemovedThenAddedRunOncePerClick) {
    engine::Button* button = MakeButton(canvas_, "Teleport", {0, 0}, {100, 100});
    int calls = 0;
    auto wire = [&] {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([&] { ++calls; });
    };
    wire();
    wire();  // the set-up runs again, as it does at every scene start
    Tap({50, 50});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(button->onClick.listenerCount(), 1);

    // A listener that rewires the button during the click: the new one waits for the next click.
    button->onClick.AddListener([&] { wire(); });
    Tap({50, 50});
    EXPECT_EQ(calls, 2);
    Tap({50, 50});
    EXPECT_EQ(calls, 3);
}

TEST_F(Presses, TwoFingersPressTwoButtonsAtOnce) {
    int a = 0, b = 0;
    MakeButton(canvas_, "A", {0, 0}, {100, 100}, &a);
    MakeButton(canvas_, "B", {200, 0}, {100, 100}, &b);
    Input::PressFinger(1, {50, 50});
    Input::PressFinger(2, {250, 50});
    Run(1);
    Input::ReleaseFinger(2);
    Run(1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(a, 0);
    Input::ReleaseFinger(1);
    Run(1);
    EXPECT_EQ(a, 1);
}

}  // namespace
}  // namespace uitest
