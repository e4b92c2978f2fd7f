// Input state: keys and fingers queued by sources and applied once per frame, the primary
// pointer, and the stick finger of the script and the WASD keys.

#include "engine/input/Input.h"

#include <gtest/gtest.h>

namespace {

using engine::FingerEvent;
using engine::Input;
using Kind = FingerEvent::Kind;

// Input is reached through static calls, so its state outlives a test. Resetting on both sides
// keeps held keys and fingers from leaking in from an earlier test or out to a later one.
class InputState : public ::testing::Test {
protected:
    InputState() { Input::Reset(); }
    ~InputState() override { Input::Reset(); }
};

TEST_F(InputState, KeysArePressedForOneFrameHeldUntilReleasedAndNamedInAnyCase) {
    Input::SetKey("Space", true);
    EXPECT_FALSE(Input::GetKey("Space")) << "nothing is seen before the frame applies it";
    Input::NewFrame();
    EXPECT_TRUE(Input::GetKey("space"));
    EXPECT_TRUE(Input::GetKeyDown("SPACE"));
    EXPECT_FALSE(Input::GetKeyUp("Space"));

    Input::SetKey("Space", true);  // a repeat of a held key is no new press
    Input::NewFrame();
    EXPECT_TRUE(Input::GetKey("Space"));
    EXPECT_FALSE(Input::GetKeyDown("Space"));

    Input::SetKey("Space", false);
    Input::NewFrame();
    EXPECT_FALSE(Input::GetKey("Space"));
    EXPECT_TRUE(Input::GetKeyUp("Space"));
    Input::NewFrame();
    EXPECT_FALSE(Input::GetKeyUp("Space"));

    // Down and up between two frames: both flags in that frame, not held after it.
    Input::SetKey("E", true);
    Input::SetKey("E", false);
    Input::NewFrame();
    EXPECT_TRUE(Input::GetKeyDown("E"));
    EXPECT_TRUE(Input::GetKeyUp("E"));
    EXPECT_FALSE(Input::GetKey("E"));
}

TEST_F(InputState, FingersGiveDownMoveUpEventsAndThePrimaryPointerFollowsTheMouseFirst) {
    Input::PressFinger(2, {10, 20});
    // The argument is the time of the frame, and a finger pressed in that frame keeps it as its
    // pressTime.
    Input::NewFrame(1.0);
    ASSERT_EQ(Input::fingerEvents().size(), 1u);
    EXPECT_EQ(Input::fingerEvents()[0].kind, Kind::Down);
    EXPECT_TRUE(Input::pointerDown());
    EXPECT_TRUE(Input::pointerPressedThisFrame());
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(10, 20));
    ASSERT_NE(Input::GetFinger(2), nullptr);
    EXPECT_EQ(Input::GetFinger(2)->pressTime, 1.0);

    Input::PressFinger(0, {300, 400});  // the mouse comes first once it is down
    Input::MoveFinger(2, {15, 25});
    Input::MoveFinger(5, {1, 1});        // never pressed: ignored
    Input::NewFrame();
    EXPECT_EQ(Input::fingerCount(), 2);
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(300, 400));
    // Two events for three calls: the press of finger 0 and the move of finger 2. The move of
    // finger 5 leaves no trace.
    ASSERT_EQ(Input::fingerEvents().size(), 2u);
    EXPECT_EQ(Input::fingerEvents()[1].kind, Kind::Move);
    // startPosition stays where the finger went down, while lastPosition is where it was before
    // this frame's move. Both are still (10, 20) although the finger is now at (15, 25).
    EXPECT_EQ(Input::GetFinger(2)->startPosition, glm::vec2(10, 20));
    EXPECT_EQ(Input::GetFinger(2)->lastPosition, glm::vec2(10, 20));

    // With the mouse lifted first, finger 2 is the last one up, so the pointer ends at (15, 25)
    // and not at the mouse's (300, 400).
    Input::ReleaseFinger(0);
    Input::ReleaseFinger(2);
    Input::NewFrame();
    EXPECT_FALSE(Input::pointerDown());
    EXPECT_TRUE(Input::pointerReleasedThisFrame());
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(15, 25)) << "the last finger's place stays the pointer's";
    Input::NewFrame();
    EXPECT_TRUE(Input::fingerEvents().empty());
    EXPECT_FALSE(Input::pointerReleasedThisFrame());
}

TEST_F(InputState, TheOverUiFlagOfAPressStaysWithItsFingerAndListenersSeeIt) {
    std::vector<FingerEvent> heard;
    // The listener writes to a local vector by reference, so it must be removed before that vector
    // goes out of scope.
    const int id = Input::AddFingerListener([&](const FingerEvent& e) { heard.push_back(e); });
    Input::PressFinger(1, {5, 5});
    Input::PressFinger(3, {50, 50});
    Input::NewFrame();
    // The order matters: NewFrame creates the press event, the mark is set on it, and only then
    // are the listeners told. A mark set after NotifyFingerListeners would come too late for them.
    Input::MarkPressOverUi(3, true);
    Input::NotifyFingerListeners();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_FALSE(heard[0].overUi);
    EXPECT_TRUE(heard[1].overUi);

    Input::MoveFinger(3, {60, 60});
    Input::ReleaseFinger(3);
    Input::NewFrame();
    Input::NotifyFingerListeners();
    // Two presses from the first frame plus the move and the lift of finger 3.
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_EQ(heard[3].kind, Kind::Up);
    EXPECT_TRUE(heard[3].overUi) << "the lift carries the flag of its press";

    Input::RemoveFingerListener(id);
    Input::ReleaseFinger(1);
    Input::NewFrame();
    Input::NotifyFingerListeners();
    // Finger 1 is lifted after the removal, so a listener still attached would have made this 5.
    EXPECT_EQ(heard.size(), 4u);
}

struct StickCase {
    const char* keys;  // held, one letter each
    glm::vec2 stick;
};

// Inherits the reset of InputState, so the keys held by one case are gone before the next.
class WasdStick : public InputState, public ::testing::WithParamInterface<StickCase> {};

TEST_P(WasdStick, DrivesTheStickCutToTheUnitCircle) {
    const StickCase& c = GetParam();
    for (const char* k = c.keys; *k; ++k) Input::SetKey(std::string(1, *k), true);
    Input::NewFrame();
    // Held depends on the keys, not on the direction: W and S cancel to (0, 0) and the stick still
    // counts as held.
    EXPECT_TRUE(Input::stickHeld());
    EXPECT_NEAR(Input::stick().x, c.stick.x, 1e-5f);
    EXPECT_NEAR(Input::stick().y, c.stick.y, 1e-5f);
}

// W with D gives (1, 1), of length 1.414, which is cut to 0.7071 on each axis. The last case is in
// lower case, so names in any case must drive the stick too.
INSTANTIATE_TEST_SUITE_P(Keys, WasdStick,
                         ::testing::Values(StickCase{"W", {0, 1}}, StickCase{"S", {0, -1}}, StickCase{"A", {-1, 0}},
                                           StickCase{"D", {1, 0}}, StickCase{"WD", {0.70710678f, 0.70710678f}},
                                           StickCase{"SA", {-0.70710678f, -0.70710678f}}, StickCase{"WS", {0, 0}},
                                           StickCase{"wasd", {0, 0}}));

TEST_F(InputState, TheStickPressesAndLiftsTheStickFingerAndTheScriptOverridesTheKeys) {
    Input::SetStickAnchor({200, 300}, 100);
    Input::SetKey("D", true);
    Input::NewFrame();
    ASSERT_EQ(Input::fingerEvents().size(), 1u);
    EXPECT_EQ(Input::fingerEvents()[0].finger, Input::kStickFinger);
    // The stick finger sits at anchor + stick * radius: (200, 300) + (1, 0) * 100 = (300, 300).
    EXPECT_EQ(Input::fingerEvents()[0].position, glm::vec2(300, 300));
    EXPECT_FALSE(Input::pointerDown()) << "the stick finger is not the pointer";

    Input::SetStick({0, -2});  // cut to length 1; the keys no longer count
    Input::NewFrame();
    EXPECT_EQ(Input::stick(), glm::vec2(0, -1));
    // A change of source while the stick is held is one Move of the same finger, not a lift and a
    // new press. From (0, -1) it goes to (200, 300 - 100) = (200, 200).
    ASSERT_EQ(Input::fingerEvents().size(), 1u);
    EXPECT_EQ(Input::fingerEvents()[0].kind, Kind::Move);
    EXPECT_EQ(Input::GetFinger(Input::kStickFinger)->position, glm::vec2(200, 200));

    Input::SetStick({0, 0});  // resting on the stick: still held
    Input::NewFrame();
    EXPECT_TRUE(Input::stickHeld());
    EXPECT_NE(Input::GetFinger(Input::kStickFinger), nullptr);

    Input::ReleaseStick();  // back to the keys: D is still down
    Input::NewFrame();
    EXPECT_EQ(Input::stick(), glm::vec2(1, 0));

    // With the script's stick already given back, D is all that holds the stick, so its release
    // lifts the finger.
    Input::SetKey("D", false);
    Input::NewFrame();
    EXPECT_FALSE(Input::stickHeld());
    ASSERT_EQ(Input::fingerEvents().size(), 1u);
    EXPECT_EQ(Input::fingerEvents()[0].kind, Kind::Up);
    EXPECT_EQ(Input::GetFinger(Input::kStickFinger), nullptr);
}

}  // namespace
