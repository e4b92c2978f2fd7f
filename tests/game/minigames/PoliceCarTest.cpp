// The chase's police car: lane changes by swipe and by keys, the last drag staying in force,
// following the traffic ahead, the ram of the thief (won) and of another car (lost), and the ends
// of the road and of the thief's passing trigger.

#include "tests/game/minigames/MinigameFixture.h"

namespace minigame_tests {
namespace {

class ChaseCar : public MinigameTest {
protected:
    // The manager, the camera and the car at the start line in lane `x`.
    void Build(float x, float speed = 26.0f) {
        manager_ = MakeManager();
        camera_ = MakeCamera();
        car_ = MakePlayerCar<PoliceCar>(x, speed);
        Frames(1);  // Start
    }
    float CarX() const { return car_->transform().position().x; }

    Manager manager_;
    CamFollower* camera_ = nullptr;
    PoliceCar* car_ = nullptr;
};

struct LaneSwipe {
    const char* name;
    float dragPixels;   // to the right, on the 540-pixel-wide screen
    float lane;         // where the car ends up from the middle of the road
    const char* tilt;   // the camera trigger fired, or "" for none
};

void PrintTo(const LaneSwipe& s, std::ostream* os) { *os << s.name; }

class LaneSwipes : public ChaseCar, public ::testing::WithParamInterface<LaneSwipe> {};

TEST_P(LaneSwipes, MoveTheCarToTheLaneOfTheDragPastAFifteenthOfTheWidth) {
    const LaneSwipe& s = GetParam();
    Build(0.0f);
    engine::Animator* tilt = camera_->GetComponent<engine::Animator>();
    Press({200.0f, 500.0f});
    EXPECT_FALSE(hint_->activeSelf()) << "the swipe hint goes at the first press";
    MoveTo({200.0f + s.dragPixels, 520.0f});  // the vertical part of a drag does not count
    EXPECT_NEAR(car_->calculateAxis.x, s.dragPixels / 540.0f, 1e-6f);
    if (std::string(s.tilt).empty()) {
        EXPECT_FALSE(tilt->GetTrigger("1") || tilt->GetTrigger("-1"));
        EXPECT_EQ(camera_->d, 0);
    } else {
        EXPECT_EQ(camera_->d, std::stoi(s.tilt));
    }
    Lift();
    Seconds(1.5);
    EXPECT_NEAR(CarX(), s.lane, 1e-3f);
    EXPECT_FLOAT_EQ(car_->pos, s.lane);
}

INSTANTIATE_TEST_SUITE_P(
    Swipes, LaneSwipes,
    ::testing::Values(LaneSwipe{"RightAtTheThreshold", 81.0f, -2.5f, "1"},
                      LaneSwipe{"RightJustShort", 75.0f, 0.0f, ""},
                      LaneSwipe{"LeftAtTheThreshold", -81.0f, 2.5f, "-1"},
                      LaneSwipe{"LeftJustShort", -75.0f, 0.0f, ""},
                      LaneSwipe{"FarRight", 300.0f, -2.5f, "1"}),
    [](const ::testing::TestParamInfo<LaneSwipe>& info) { return std::string(info.param.name); });

TEST_F(ChaseCar, ArrowKeysAndADChangeLanesAsAWholeWidthDragThatStaysInForce) {
    Build(-2.5f);
    const struct {
        const char* key;
        float lane;
    } keys[] = {{"Left", 2.5f}, {"Right", -2.5f}, {"A", 2.5f}, {"D", -2.5f}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        engine::Input::SetKey(k.key, true);
        Frames(1);
        engine::Input::SetKey(k.key, false);
        const float before = CarX();
        Frames(1);
        EXPECT_FLOAT_EQ(CarX(), before + (k.lane - before) * 0.1f) << "a tenth of the way each frame";
        Seconds(1.5);
        EXPECT_NEAR(CarX(), k.lane, 1e-3f);
        EXPECT_FLOAT_EQ(std::abs(car_->calculateAxis.x), 1.0f) << "kept after the key is up";
    }
    EXPECT_FALSE(hint_->activeSelf());
}

TEST_F(ChaseCar, TheLastDragStaysInForceUntilTheNextPressAndTiltsTheCameraOncePerChange) {
    Build(-2.5f);
    engine::Animator* tilt = camera_->GetComponent<engine::Animator>();
    Swipe(-0.3f);
    EXPECT_EQ(camera_->d, -1);
    EXPECT_EQ(tilt->GetCurrentStateInfo(0).name, "TiltLeft");
    Seconds(0.5);  // the tilt plays out; the drag still in force fires it no more
    EXPECT_EQ(tilt->GetCurrentStateInfo(0).name, "Level");
    EXPECT_LT(car_->calculateAxis.x, -0.15f);
    EXPECT_FALSE(tilt->GetTrigger("-1"));

    // A new press starts a new drag from nothing: the car stays where it is heading.
    Press({400.0f, 500.0f});
    EXPECT_EQ(car_->calculateAxis, glm::vec2(0.0f));
    Lift();
    Seconds(1.0);
    EXPECT_NEAR(CarX(), 2.5f, 1e-3f);
    Swipe(0.2f);
    EXPECT_EQ(camera_->d, 1);
    EXPECT_EQ(tilt->GetCurrentStateInfo(0).name, "TiltRight");
}

TEST_F(ChaseCar, FollowsTheSpeedOfATrafficCarInItsRayWithoutRammingIt) {
    Build(-2.5f);
    AiCar* ahead = MakeTraffic({-2.5f, 0.0f, -15.0f});
    Frames(1);
    const float trafficSpeed = ahead->_speed;
    ASSERT_GE(trafficSpeed, 15.0f);
    Seconds(4.0);
    EXPECT_FALSE(car_->finished);
    EXPECT_FLOAT_EQ(car_->desiredSpeed, trafficSpeed);
    EXPECT_NEAR(car_->_speed, trafficSpeed, 30.0f * kFrame);
    const float gap = car_->transform().position().z - ahead->transform().position().z;
    EXPECT_GT(gap, 4.2f) << "the cars never touch";
    EXPECT_LT(gap, 2.0f + 4.6f + 2.1f + 0.5f) << "it keeps about a ray's length behind";
    EXPECT_FALSE(manager_.gm->_lose);
    EXPECT_FALSE(manager_.gm->_win);
}

TEST_F(ChaseCar, RammingTheThiefHeadOnWinsTheChaseAFifthOfASecondLater) {
    Build(-2.5f);
    AiCar* thief = MakeTraffic({-2.5f, 0.0f, -14.0f});
    thief->gameObject().SetTag("Thief");
    AiCar* behind = MakeTraffic({2.5f, 0.0f, 8.0f});
    Frames(1);
    int frames = 0;
    while (!car_->finished && frames < 300) {
        Frames(1);
        ++frames;
    }
    ASSERT_TRUE(car_->finished) << "the ray met the thief";
    EXPECT_FLOAT_EQ(car_->desiredSpeed, 0.0f);
    EXPECT_TRUE(behind->stop) << "the traffic behind stops";
    EXPECT_FLOAT_EQ(behind->_speed, 0.0f);
    EXPECT_FALSE(thief->stop);
    EXPECT_FALSE(manager_.gm->_win);
    Seconds(0.15);
    EXPECT_FALSE(manager_.gm->_win);
    Seconds(0.1);
    EXPECT_TRUE(manager_.gm->_win);
    EXPECT_TRUE(thief->crashedBool);
    EXPECT_TRUE(manager_.winPanel->activeSelf());
    EXPECT_FALSE(behind->gameObject().activeSelf()) << "a win hides the traffic but the thief";
    EXPECT_TRUE(thief->gameObject().activeSelf());
}

TEST_F(ChaseCar, ADragTowardsACarAlongsideRamsItAtOnceAndLosesTheChase) {
    Build(-2.5f);
    AiCar* alongside = MakeTraffic({2.5f, 0.0f, -1.0f});
    Frames(3);
    ASSERT_EQ(car_->leftAiCar.get(), alongside);
    EXPECT_EQ(car_->rightAiCar.get(), nullptr);
    Press({300.0f, 500.0f});
    MoveTo({200.0f, 500.0f});
    EXPECT_TRUE(car_->finished);
    Seconds(0.3);
    EXPECT_TRUE(manager_.gm->_lose);
    EXPECT_FALSE(manager_.gm->_win);
    EXPECT_TRUE(alongside->crashedBool);
}

TEST_F(ChaseCar, AfterALeftDragIsLiftedACarComingAlongsideOnTheLeftIsRammedAtOnce) {
    Build(-2.5f);
    Swipe(-0.3f);  // lifted at once; the car is still on its way over
    AiCar* ahead = MakeTraffic({2.5f, 0.0f, car_->transform().position().z - 7.0f});
    int frames = 0;
    while (!car_->leftAiCar.get() && frames < 60) {
        Frames(1);
        ++frames;
    }
    ASSERT_EQ(car_->leftAiCar.get(), ahead);
    EXPECT_TRUE(car_->finished) << "rammed in the frame it came alongside";
    Seconds(0.3);
    EXPECT_TRUE(manager_.gm->_lose);
}

TEST_F(ChaseCar, OvertakingACarAlongsideIsSafeWhileTheDragPointsTheOtherWay) {
    Build(-2.5f);
    Swipe(0.3f);  // the right lane, where the car is
    AiCar* passed = MakeTraffic({2.5f, 0.0f, -8.0f});
    Seconds(2.0);
    EXPECT_LT(car_->transform().position().z, passed->transform().position().z - 6.0f) << "it got past";
    EXPECT_FALSE(car_->finished);
    EXPECT_EQ(car_->leftAiCar.get(), nullptr) << "and forgot the car as it left the trigger";
    EXPECT_FALSE(manager_.gm->_lose);
}

TEST_F(ChaseCar, ACarInItsOwnLaneIsNotAlongsideEvenWhenTheLaneChangeIsAHairShortOfDone) {
    Build(2.45f);  // all but at the left lane's x = 2.5
    AiCar* ahead = MakeTraffic({2.5f, 0.0f, -4.0f});
    Frames(2);
    EXPECT_EQ(car_->leftAiCar.get(), nullptr);
    Swipe(-0.3f);  // towards the lane it is in: nothing to ram there
    Frames(5);
    EXPECT_FALSE(car_->finished);
    EXPECT_FALSE(ahead->crashedBool);
}

TEST_F(ChaseCar, TheEndOfTheRoadAndTheThiefsPassingTriggerLose) {
    for (const char* reach : {"End", "PassingTrigger"}) {
        SCOPED_TRACE(reach);
        engine::SceneManager::LoadScene("Empty");
        Frames(1);
        Build(-2.5f);
        GameObject* mark = MakeEnd(-20.0f);
        mark->SetTag(reach);
        Seconds(1.0);
        EXPECT_TRUE(manager_.gm->_lose);
        EXPECT_FALSE(car_->isInputEnabled);
        EXPECT_TRUE(manager_.failText->activeSelf());
    }
}

TEST_F(ChaseCar, AWonChaseIsNotLostWhenTheCoastingCarReachesTheEnd) {
    LogCapture log;
    Build(-2.5f);
    AiCar* thief = MakeTraffic({-2.5f, 0.0f, -10.0f});
    thief->gameObject().SetTag("Thief");
    Seconds(1.0);
    ASSERT_TRUE(manager_.gm->_win);
    // The car coasts on (its drag rising) through the end of the road just ahead.
    const float endZ = car_->transform().position().z - 4.0f;
    MakeEnd(endZ);
    car_->rg->SetVelocity({0.0f, 0.0f, -30.0f});
    Seconds(4.0);
    EXPECT_LT(car_->transform().position().z - 2.5f, endZ + 1.0f) << "its trigger is in the end's";
    EXPECT_FALSE(manager_.gm->_lose);
    EXPECT_FALSE(manager_.failText->activeSelf());
    EXPECT_TRUE(manager_.winPanel->activeSelf());
    EXPECT_NE(log.Find("already won"), nullptr);
    EXPECT_EQ(log.Find("restarting"), nullptr);
    EXPECT_NE(engine::GameObject::Find("GameManager"), nullptr) << "no reload";
}

}  // namespace
}  // namespace minigame_tests
