// The circle joystick from a finger, from the WASD keys and from the input script, and
// scripted taps clicking a button on the stepped clock.

#include "UiTestSupport.h"

namespace uitest {
namespace {

using engine::Input;
using engine::Joystick;

class Joysticks : public UiTest {
protected:
    Joysticks() {
        // A fixed stick of radius 100 centred at (200, 200), with a handle.
        GameObject* area = MakeRect(canvas_, "Stick", {100, 100}, {200, 200});
        area->AddComponent<engine::Image>();
        GameObject* knob = MakeRect(area, "Knob", {75, 75}, {50, 50});
        knob->AddComponent<engine::Image>()->raycastTarget = false;
        stick_ = area->AddComponent<Joystick>();
        stick_->handle = knob->GetComponent<engine::RectTransform>();
    }
    glm::vec2 HandleOffset() const { return stick_->handle->anchoredPosition; }
    Joystick* stick_;
};

TEST_F(Joysticks, AFingerOnItDeflectsItByItsOffsetOverTheRadiusCutToTheCircle) {
    Input::PressFinger(1, {250, 200});
    Run(1);
    EXPECT_TRUE(stick_->isPressed());
    EXPECT_FLOAT_EQ(stick_->Horizontal(), 0.5f);
    EXPECT_FLOAT_EQ(stick_->Vertical(), 0.0f);
    EXPECT_EQ(HandleOffset(), glm::vec2(50, 0));
    EXPECT_TRUE(Input::GetFinger(1)->overUi) << "pressed on its image";

    Input::MoveFinger(1, {200, -100});  // 300 below the centre: cut to length 1
    Run(1);
    EXPECT_FLOAT_EQ(stick_->Vertical(), -1.0f);
    EXPECT_EQ(HandleOffset(), glm::vec2(0, -100));

    Input::PressFinger(2, {210, 210});  // a second finger does not take it over
    Input::MoveFinger(1, {300, 300});
    Run(1);
    EXPECT_NEAR(stick_->Direction().x, 0.70710678f, 1e-5f);
    EXPECT_NEAR(stick_->Direction().y, 0.70710678f, 1e-5f);
    EXPECT_EQ(stick_->finger(), 1);

    Input::ReleaseFinger(1);
    Run(1);
    EXPECT_FALSE(stick_->isPressed());
    EXPECT_EQ(stick_->Direction(), glm::vec2(0));
    EXPECT_EQ(HandleOffset(), glm::vec2(0));
}

TEST_F(Joysticks, AFloatingStickStartsWhereAWorldPressLandsAndLeavesItNotOverUi) {
    stick_->mode = engine::JoystickMode::Floating;
    stick_->GetComponent<engine::Image>()->raycastTarget = false;  // an invisible area
    stick_->radius = 50;
    Input::PressFinger(0, {150, 150});
    Run(1);
    EXPECT_TRUE(stick_->isPressed());
    EXPECT_FALSE(Input::pointerOverUi());
    EXPECT_EQ(stick_->origin(), glm::vec2(150, 150));
    Input::MoveFinger(0, {150, 175});
    Run(1);
    EXPECT_FLOAT_EQ(stick_->Vertical(), 0.5f);
    Input::ReleaseFinger(0);
    Run(1);

    // A button over the area keeps its presses.
    int clicks = 0;
    MakeButton(canvas_, "Attack", {100, 100}, {50, 50}, &clicks);
    Tap({120, 120});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(stick_->isPressed());
    EXPECT_EQ(stick_->Direction(), glm::vec2(0));
}

TEST_F(Joysticks, WasdAndTheScriptedStickDriveItDirectly) {
    Input::SetKey("W", true);
    Input::SetKey("A", true);
    Run(1);
    EXPECT_TRUE(stick_->isPressed());
    EXPECT_NEAR(stick_->Horizontal(), -0.70710678f, 1e-5f);
    EXPECT_NEAR(stick_->Vertical(), 0.70710678f, 1e-5f);
    Input::SetKey("A", false);
    Run(1);
    EXPECT_EQ(stick_->Direction(), glm::vec2(0, 1));
    Input::SetKey("W", false);
    Run(1);
    EXPECT_FALSE(stick_->isPressed());

    engine::InputScript script = engine::InputScript::Parse("0.1 stick 0.04 -0.05\n0.3 release\n", "walk.txt");
    ASSERT_TRUE(script.ok());
    input_.SetScript(engine::InputQueue(script.commands));
    Run(3, 0.05);  // up to 0.15 s
    EXPECT_TRUE(stick_->isPressed()) << "a stick in the dead zone is still held";
    EXPECT_NEAR(stick_->Horizontal(), 0.04f, 1e-6f);
    EXPECT_NEAR(stick_->Vertical(), -0.05f, 1e-6f);
    EXPECT_FALSE(Input::pointerDown());
    Run(3, 0.05);  // past 0.3 s
    EXPECT_FALSE(stick_->isPressed());
    EXPECT_EQ(input_.remaining(), 0u);
}

TEST_F(Joysticks, ANonInteractableViewStopsTheStickTakingPresses) {
    canvas_->AddComponent<engine::CanvasGroup>()->interactable = false;
    Input::PressFinger(1, {250, 200});
    Input::SetKey("D", true);
    Run(1);
    EXPECT_FALSE(stick_->isPressed());
    EXPECT_TRUE(Input::GetFinger(1)->overUi) << "the image still blocks";
}

using ScriptedTaps = UiTest;

TEST_F(ScriptedTaps, ClickAButtonInTheFrameAfterTheyFallDue) {
    int clicks = 0;
    MakeButton(canvas_, "Play", {0, 0}, {200, 100}, &clicks);
    std::vector<std::string> seen;
    Input::AddFingerListener([&](const engine::FingerEvent& e) {
        seen.push_back(std::string(e.kind == engine::FingerEvent::Kind::Down ? "down" : "up") + "@" +
                       std::to_string(world_->time().frameCount));
    });
    // Script taps count from the top-left corner, as a screenshot does: y 1950 of the 2000-pixel
    // screen is the button's row, 50 pixels above the bottom edge.
    engine::InputScript script =
        engine::InputScript::Parse("0.3 tap 100 1950\n0.3 tap 500 500\n0.5 tap 100 1950\n", "t");
    ASSERT_TRUE(script.ok());
    input_.SetScript(engine::InputQueue(script.commands));

    Run(2, 0.1);  // 0.2 s: nothing yet
    EXPECT_EQ(clicks, 0);
    Run(1, 0.1);  // frame 3, 0.3 s: pressed
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(Input::pointerDown());
    Run(1, 0.1);  // frame 4: lifted, clicked; the second tap of 0.3 s waits its turn
    EXPECT_EQ(clicks, 1);
    Run(3, 0.1);  // frames 5-7: the second tap misses; the one of 0.5 s presses in frame 7
    EXPECT_EQ(clicks, 1);
    Run(1, 0.1);
    EXPECT_EQ(clicks, 2);
    EXPECT_THAT(seen, ::testing::ElementsAre("down@3", "up@4", "down@5", "up@6", "down@7", "up@8"));
}

// The script's finger (press, move, lift) is a touch finger held across frames: the primary
// pointer while it is down, dragged in the frame each move falls due, counted from the top-left
// corner like a tap.
TEST_F(ScriptedTaps, AScriptedFingerIsPressedDraggedAndLiftedOnTheSteppedClock) {
    engine::InputScript script = engine::InputScript::Parse(
        "0.1 press 100 1500\n0.2 move 300 1500\n0.3 move 650 1400\n0.4 lift\n", "swipe.txt");
    ASSERT_TRUE(script.ok());
    input_.SetScript(engine::InputQueue(script.commands));

    Run(1, 0.1);
    EXPECT_TRUE(Input::pointerPressedThisFrame());
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(100, 500));
    const engine::Finger* finger = Input::GetFinger(engine::InputSystem::kScriptFinger);
    ASSERT_NE(finger, nullptr);
    Run(1, 0.1);
    EXPECT_FALSE(Input::pointerPressedThisFrame());
    EXPECT_TRUE(Input::pointerDown());
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(300, 500));
    Run(1, 0.1);
    finger = Input::GetFinger(engine::InputSystem::kScriptFinger);
    ASSERT_NE(finger, nullptr);
    EXPECT_EQ(finger->position, glm::vec2(650, 600));
    EXPECT_EQ(finger->startPosition, glm::vec2(100, 500));
    Run(1, 0.1);
    EXPECT_TRUE(Input::pointerReleasedThisFrame());
    EXPECT_FALSE(Input::pointerDown());
    EXPECT_EQ(input_.remaining(), 0u);
}

}  // namespace
}  // namespace uitest
