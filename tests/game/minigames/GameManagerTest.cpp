// The minigame's scene manager: what a scene starts with (its pace too), the loss's texts and
// reload on game time, the win's saved count, hidden traffic and win button, a play ending only
// once, and the player car slowed to a stop.

#include "tests/game/minigames/MinigameFixture.h"

namespace minigame_tests {
namespace {

using GameManagerTest = MinigameTest;

TEST_F(GameManagerTest, AScenesStartHidesTheEndsTextsAndWiresTheWinButtonAlone) {
    Manager m = MakeManager();
    int stale = 0;
    // Registered before the manager's first frame. Its start must drop this listener and add its
    // own, which is why the count below is 1 and `stale` stays 0.
    m.button->onClick.AddListener([&stale] { ++stale; });
    m.gm->minigamePickupsCollected = 4;
    engine::Time::SetTimeScale(1e-5f);  // as the developer panel leaves the world when it jumps here
    Frames(1);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "a play starts at its normal pace";
    EXPECT_FALSE(m.failText->activeSelf());
    EXPECT_FALSE(m.restartingText->activeSelf());
    EXPECT_FALSE(m.winPanel->activeSelf());
    EXPECT_EQ(m.gm->minigamePickupsCollected, 0);
    EXPECT_EQ(m.button->onClick.listenerCount(), 1);
    m.button->onClick.Invoke();
    EXPECT_EQ(stale, 0);
    // The scene change requested by the click shows only after another step of the world.
    Frames(1);
    EXPECT_NE(GameObject::Find("ElsewhereMarker"), nullptr) << "the win button loads sceneToLoadOnWin";
}

// The parameter is the time scale the loss plays out under.
class LossTimes : public MinigameTest, public ::testing::WithParamInterface<float> {};

// Half a second of game time to the restarting text, two to the reload: longer in real time
// while a crash slows the world.
TEST_P(LossTimes, ShowTheFailTextAloneThenTheRestartingTextThenReloadTheScene) {
    const float scale = GetParam();
    Manager m = MakeManager();
    Frames(1);
    engine::Time::SetTimeScale(scale);
    m.gm->StartCoroutine(m.gm->Lose());
    EXPECT_TRUE(m.gm->_lose);
    EXPECT_TRUE(m.failText->activeSelf());
    EXPECT_TRUE(m.loseEffect->activeSelf());
    EXPECT_FALSE(m.restartingText->activeSelf());
    // A `Ref` reads as null once its object is destroyed, so it can be checked after the reload,
    // when the raw `m.gm` no longer may be used.
    const engine::Ref<GameManager> gm = m.gm;
    // The waits are real time and stop 0.05 s either side of each deadline. At scale 0.6 the text
    // is due at 0.5 / 0.6 = 0.833 s, so it is checked at about 0.783 s and 0.883 s.
    Seconds(0.5 / scale - 0.05);
    EXPECT_FALSE(m.restartingText->activeSelf());
    Seconds(0.1);
    EXPECT_TRUE(m.restartingText->activeSelf());
    // Brings the total to 2 / scale - 0.05, about 3.283 s at scale 0.6 with the reload due at
    // 3.333 s. The last 0.1 s crosses it.
    Seconds(1.5 / scale - 0.1);
    EXPECT_NE(gm.get(), nullptr) << "not reloaded yet";
    Seconds(0.1);
    EXPECT_EQ(gm.get(), nullptr) << "the scene was loaded again";
    // The scene was already "Empty" before the loss, so this name shows which scene was loaded,
    // and the null `Ref` above shows that a load happened.
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Empty");
}

INSTANTIATE_TEST_SUITE_P(TimeScales, LossTimes, ::testing::Values(1.0f, 0.6f));

TEST_F(GameManagerTest, AWinSavesThisPlaysPickupsHidesTheTrafficButTheThiefAndShowsTheButton) {
    Manager m = MakeManager("CHASE_PICKUPS");
    // Made first because `MakePlayerCar` looks for an existing camera to point at the car.
    MakeCamera();
    PoliceCar* car = MakePlayerCar<PoliceCar>(-2.5f, 26.0f);
    GameObject* title = Make("Title");
    m.gm->disableOnWin = {title};
    AiCar* thief = MakeTraffic({2.5f, 0.0f, -60.0f});
    thief->gameObject().SetTag("Thief");
    AiCar* other = MakeTraffic({-2.5f, 0.0f, -80.0f});
    // Differs from this play's 2, so the check below tells replacing (2) from adding up (11) or
    // keeping the best (9).
    store().SetInt("CHASE_PICKUPS", 9);  // an earlier play's
    Frames(1);
    // Set after the first frame, since the manager's start resets the count to 0.
    m.gm->minigamePickupsCollected = 2;
    // The coroutine runs up to its first wait inside this call, so its effects are checked without
    // stepping a frame.
    m.gm->StartCoroutine(m.gm->Win());
    EXPECT_TRUE(m.gm->_win);
    EXPECT_EQ(store().GetInt("CHASE_PICKUPS"), 2);
    EXPECT_FALSE(other->gameObject().activeSelf());
    EXPECT_TRUE(thief->gameObject().activeSelf());
    EXPECT_FALSE(title->activeSelf());
    EXPECT_TRUE(m.winEffect->activeSelf());
    EXPECT_TRUE(m.winPanel->activeSelf());
    EXPECT_FALSE(car->isInputEnabled);
    EXPECT_FALSE(car->particles->gameObject().activeSelf());
    Seconds(3.0);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Empty") << "a win waits for its button";
    EXPECT_FALSE(m.gm->_lose);
}

TEST_F(GameManagerTest, APlayEndsOnceAWinAfterALossIsNotTaken) {
    Manager m = MakeManager();
    Frames(1);
    m.gm->StartCoroutine(m.gm->Lose());
    // Started in the same frame as the loss, so `_lose` must already block it.
    m.gm->StartCoroutine(m.gm->Win());
    EXPECT_FALSE(m.gm->_win);
    EXPECT_FALSE(m.winPanel->activeSelf());
    EXPECT_TRUE(m.failText->activeSelf());
}

TEST_F(GameManagerTest, TheEndSlowsThePlayerCarToAStopByItsGrowingDrag) {
    Manager m = MakeManager();
    MakeCamera();
    PoliceCarMinigame1* car = MakeDodgeCar(-2.5f, 20.0f);
    Frames(2);
    m.gm->StartCoroutine(m.gm->Win());
    Seconds(1.0);
    EXPECT_NEAR(car->rg->drag, 15.0f, 0.5f) << "15 a second of game time";
    EXPECT_LT(glm::length(car->rg->velocity()), 20.0f * 0.5f) << "no longer driven, and held back";
    // Eight seconds at 15 a second would give 120 if the growth went on. It stops after about 6.7
    // s, at most one frame's step (15 / 60 = 0.25) beyond 100.
    Seconds(7.0);
    EXPECT_GT(car->rg->drag, 100.0f);
    EXPECT_LE(car->rg->drag, 100.0f + 15.0f * kFrame + 1e-3f) << "and it grows no more once past 100";
    EXPECT_LT(glm::length(car->rg->velocity()), 1e-3f);
}

TEST_F(GameManagerTest, WithNoPlayerCarTheSlowingHasNothingToDo) {
    LogCapture log;
    Manager m = MakeManager();
    Frames(1);
    EXPECT_FALSE(m.gm->StartCoroutine(m.gm->SlowDownPoliceCar())) << "it ends at once";
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
}  // namespace minigame_tests
