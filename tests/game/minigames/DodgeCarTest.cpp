// The dodge's police car: lives lost to the left lane's oncoming cars (one per car, however many
// frames its ray sees it), a drag into a car alongside, the fifth life losing the play with its
// heart blinking, a life taken with none left, and the end of the road winning in slow motion.

#include "tests/game/minigames/MinigameFixture.h"

namespace minigame_tests {
namespace {

class DodgeCar : public MinigameTest {
protected:
    void Build(float x, float speed = 20.0f) {
        manager_ = MakeManager();
        MakeCamera();
        car_ = MakeDodgeCar(x, speed);
        Frames(1);  // Start
    }
    // An oncoming car of the left lane, `ahead` units in front of the player's car.
    AiCar* Oncoming(float ahead, float x = 2.5f) {
        AiCar* car = MakeTraffic({x, 0.0f, car_->transform().position().z - ahead}, false);
        car->leftLaner = true;
        return car;
    }
    std::vector<std::string> Hearts() const {
        std::vector<std::string> out;
        for (const auto& heart : car_->livesImages) out.push_back(heart->sprite);
        return out;
    }

    Manager manager_;
    PoliceCarMinigame1* car_ = nullptr;
};

TEST_F(DodgeCar, StartsWithEveryHeartFilled) {
    Build(2.5f);
    EXPECT_EQ(car_->lives, 5);
    EXPECT_THAT(Hearts(), ::testing::Each("full"));
}

TEST_F(DodgeCar, AnOncomingCarInItsRayCostsOneLifeHoweverManyFramesItSeesIt) {
    Build(2.5f);
    AiCar* oncoming = Oncoming(25.0f);
    Seconds(2.0);
    EXPECT_TRUE(oncoming->crashedBool);
    EXPECT_EQ(car_->lives, 4);
    EXPECT_EQ(Hearts()[4], "empty") << "the heart of the life just lost";
    EXPECT_EQ(Hearts()[3], "full");
    EXPECT_FALSE(manager_.gm->_lose);
    // Thrown off the road: freed of its lane and up in the air.
    EXPECT_EQ(oncoming->rg->constraints, engine::RigidbodyConstraints::None);
    EXPECT_GT(std::abs(oncoming->transform().position().x - 2.5f), 1.0f);
}

TEST_F(DodgeCar, ACarOfTheRightLaneInItsRayIsFollowedAndCostsNothing) {
    Build(-2.5f);
    AiCar* ahead = MakeTraffic({-2.5f, 0.0f, -14.0f});
    Seconds(3.0);
    EXPECT_FALSE(ahead->crashedBool);
    EXPECT_EQ(car_->lives, 5);
    EXPECT_FLOAT_EQ(car_->desiredSpeed, ahead->_speed);
}

TEST_F(DodgeCar, ADragLeftIntoACarAlongsideCrashesIntoItAndStopsTheTrafficBehind) {
    Build(-2.5f);
    AiCar* alongside = Oncoming(0.5f);
    AiCar* behind = MakeTraffic({-2.5f, 0.0f, 12.0f});
    Frames(2);
    ASSERT_EQ(car_->leftAiCar.get(), alongside);
    Press({300.0f, 500.0f});
    MoveTo({150.0f, 500.0f});
    EXPECT_TRUE(behind->stop);
    EXPECT_FLOAT_EQ(behind->_speed, 0.0f);
    Seconds(0.5);
    EXPECT_TRUE(alongside->crashedBool);
    EXPECT_EQ(car_->lives, 4);
    EXPECT_FALSE(car_->finished) << "the dodge car never finishes";
}

TEST_F(DodgeCar, TheFifthLifeLostLosesThePlayWhileItsHeartBlinks) {
    Build(2.5f);
    for (int i = 0; i < 4; ++i) car_->StartCoroutine(car_->TakeLife());
    Seconds(0.5);
    ASSERT_EQ(car_->lives, 1);
    EXPECT_FALSE(manager_.gm->_lose);

    car_->StartCoroutine(car_->TakeLife());
    EXPECT_EQ(car_->lives, 0);
    EXPECT_TRUE(manager_.gm->_lose);
    EXPECT_FALSE(car_->isInputEnabled);
    std::vector<std::string> looks = {Hearts()[0]};
    for (int i = 0; i < 3; ++i) {
        Seconds(0.1);
        looks.push_back(Hearts()[0]);
    }
    EXPECT_THAT(looks, ::testing::ElementsAre("white", "empty", "white", "empty"));
    EXPECT_TRUE(manager_.failText->activeSelf()) << "the heart blinks under the fail text";
}

TEST_F(DodgeCar, TakingALifeWithNoneLeftChangesNothing) {
    LogCapture log;
    Build(2.5f);
    car_->lives = 0;
    car_->StartCoroutine(car_->TakeLife());
    Seconds(0.5);
    EXPECT_EQ(car_->lives, 0);
    EXPECT_THAT(Hearts(), ::testing::Each("full"));
    EXPECT_FALSE(manager_.gm->_lose);
    EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
}

TEST_F(DodgeCar, TheEndOfTheRoadWinsInAShortSlowMotionAndTheCarComesToAStop) {
    Build(-2.5f);
    MakeEnd(-15.0f);
    int frames = 0;
    while (!manager_.gm->_win && frames < 120) {
        Frames(1);
        ++frames;
    }
    ASSERT_TRUE(manager_.gm->_win);
    EXPECT_FALSE(car_->isInputEnabled);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.6f);
    Seconds(0.8 / 0.6 + 0.05);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(manager_.winPanel->activeSelf());
    EXPECT_TRUE(manager_.winEffect->activeSelf());
    Seconds(8.0);
    EXPECT_GT(car_->rg->drag, 100.0f);
    EXPECT_LT(glm::length(car_->rg->velocity()), 0.05f) << "it coasts to a stop, no longer driven";
}

}  // namespace
}  // namespace minigame_tests
