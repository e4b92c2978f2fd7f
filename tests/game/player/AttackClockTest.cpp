// The front trigger's attack clock: it fills while nobody alive stands in front (twice as fast, up
// to the interval), runs past the interval while a finger is down, and fires the attack only when
// it is full, a living NPC is in front and no finger is down; power mode speeds it up.

#include <cmath>

#include "game/player/weapons/PowerMode.h"
#include "tests/game/player/PlayerSceneFixture.h"

namespace player_tests {
namespace {

constexpr const char* kFired = "THERE ARE NPCs to INTERACT WITH :))))";

class AttackClockTest : public PlayerSceneFixture {
protected:
    // The hero with the gun's clock set to `interval`, empty, and a finger lifted once.
    InfrontOfPlayerTrigger& StartWithClock(float interval) {
        StartPlayerScene();
        Press(1, {300, 500});
        Steps(1);
        Lift(1);
        Steps(1);
        EXPECT_TRUE(Hero()->ais);
        InfrontOfPlayerTrigger& clock = *Hero()->frontTrigger;
        clock.eachX = interval;
        clock.elapsed = 0.0f;
        return clock;
    }
    // An NPC `ahead` units in front of the hero, inside the gun's trigger.
    NPC* NpcInFront(const std::string& name = "Target", float ahead = 3.0f) {
        return AddNpc(name, Hero()->transform().position() + glm::vec3(0, 0, ahead));
    }
};

TEST_F(AttackClockTest, WithNobodyAliveInFrontTheClockFillsAtTwiceTheRateAndStopsWhenFull) {
    InfrontOfPlayerTrigger& clock = StartWithClock(1.0f);
    Steps(10);
    EXPECT_NEAR(clock.elapsed, 0.4f, 1e-4f) << "0.2 s counted twice";
    Steps(40);
    EXPECT_FLOAT_EQ(clock.elapsed, 1.0f) << "never above the interval";

    // A dead NPC in front is nobody: the clock stays full and nothing fires.
    LogCapture log;
    NPC* dead = NpcInFront("Dead");
    dead->isAlive = false;
    Steps(10);
    ASSERT_EQ(clock.npcInTrigger.size(), 1u);
    EXPECT_FLOAT_EQ(clock.elapsed, 1.0f);
    EXPECT_EQ(log.Count(kFired), 0);

    // A living one that arrives is attacked on the next frame (nearer than the dead one, so the
    // shot is its).
    NPC* target = NpcInFront("Alive", 2.0f);
    Steps(2);
    EXPECT_EQ(log.Count(kFired), 1);
    EXPECT_LT(clock.elapsed, 0.05f);
    Steps(3);  // the shot's hit event
    EXPECT_EQ(target->health, 100.0f - Hero()->playerDamage->GetDamagePlayerShouldDeal());
}

TEST_F(AttackClockTest, AFingerDownHoldsTheAttackWhileTheClockRunsOnAndTheLiftFiresAtOnce) {
    InfrontOfPlayerTrigger& clock = StartWithClock(0.5f);
    NPC* target = NpcInFront();
    Steps(2);
    ASSERT_EQ(clock.npcInTrigger.size(), 1u);
    LogCapture log;
    Press(1, {300, 500});
    Steps(1);
    clock.elapsed = 0.0f;
    Steps(50);  // one second with the finger down
    EXPECT_NEAR(clock.elapsed, 1.0f, 1e-3f) << "past the interval, at the plain rate";
    EXPECT_EQ(log.Count(kFired), 0);
    EXPECT_EQ(target->health, 100.0f);

    Lift(1);
    Steps(1);
    EXPECT_EQ(log.Count(kFired), 1) << "fired in the lift's frame";
    Steps(3);
    EXPECT_LT(target->health, 100.0f);

    // The hero not allowed to interact (a POI flow): no attack however full the clock.
    Hero()->canInteractWithNPCs = false;
    Steps(60);
    EXPECT_EQ(log.Count(kFired), 1);
    EXPECT_GT(clock.elapsed, 1.0f);
}

TEST_F(AttackClockTest, TheClockFiresOnceEveryIntervalDividedByTheRangedMultiplier) {
    struct Case {
        float multiplier;
        int fires;  // in 5 s of 0.02 s frames with an interval of 0.99 s
    };
    // Full after ceil(0.99 / (0.02 × m)) frames: 50 at m = 1 (5 fires), 31 at m = 1.6 (8 fires).
    for (const Case c : {Case{1.0f, 5}, Case{1.6f, 8}}) {
        SCOPED_TRACE(c.multiplier);
        InfrontOfPlayerTrigger& clock = StartWithClock(0.99f);
        world().CreateGameObject("PowerMode")->AddComponent<PowerMode>()->rangedMultiplier = c.multiplier;
        NpcInFront();
        Steps(1);
        clock.elapsed = 0.0f;
        LogCapture log;
        Steps(250);
        EXPECT_EQ(log.Count(kFired), c.fires);
    }
}

}  // namespace
}  // namespace player_tests
