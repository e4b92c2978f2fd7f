// The hero and the ship under the player's hands: movement per physics step by the HUD joystick
// at their speed, turning toward where they go, the dead zone, the control lock, what a finger
// press and lift switch (automatic attacks, the knob, the camera's field of view), and the
// nearest-first targets in front.

#include <cmath>

#include "engine/core/Ref.h"
#include "game/player/weapons/PlayerWeaponGun.h"
#include "game/progression/AchievementManager.h"
#include "tests/game/player/PlayerSceneFixture.h"

namespace player_tests {
namespace {

class PlayerControllersTest : public PlayerSceneFixture {
protected:
    // The hero or the ship of a fresh scene, with control.
    PlayerControllerBase& Start(bool ship) {
        SceneSetup setup;
        if (ship) setup.area = Area::OpenSeaWater;
        StartPlayerScene(setup);
        PlayerControllerBase* player = ship ? static_cast<PlayerControllerBase*>(Ship()) : Hero();
        EXPECT_NE(player, nullptr);
        EXPECT_TRUE(player->isControllable);
        return *player;
    }
};

struct StickCase {
    const char* name;
    glm::vec2 stick;
    bool moves;
    float speed;  // the hero's Speed: |x| + |y|
};

const StickCase kStickCases[] = {
    {"right", {1, 0}, true, 1.0f},
    {"up", {0, 1}, true, 1.0f},
    {"down-left", {-0.6f, -0.8f}, true, 1.4f},
    {"one axis past the dead zone", {0.06f, 0.0f}, true, 0.06f},
    {"dead zone", {0.04f, -0.05f}, false, 0.09f},
};

TEST_F(PlayerControllersTest, EachPhysicsStepMovesByTheStickTimesTheSpeedAlongTheWorldAxes) {
    for (bool ship : {false, true}) {
        PlayerControllerBase& player = Start(ship);
        for (const StickCase& c : kStickCases) {
            SCOPED_TRACE(std::string(ship ? "ship, " : "hero, ") + c.name);
            player.transform().SetRotation(glm::quat(1, 0, 0, 0));
            Steps(1);
            const glm::vec3 from = player.transform().position();
            HoldStick(c.stick);
            Steps(10);
            // 6 units per second at full stick, 0.02 s a step: 0.12 × the stick per step.
            const glm::vec3 moved = c.moves ? glm::vec3(c.stick.x, 0, c.stick.y) * 0.12f * 10.0f : glm::vec3(0.0f);
            ExpectNear(player.transform().position() - from, moved, 2e-3f);
            if (!ship) {
                EXPECT_NEAR(player.Speed(), c.speed, 1e-5f);
            }
            if (c.moves) {
                EXPECT_EQ(player.currentMovementSpeed, 6.0f);
                EXPECT_NEAR(Heading(player.transform()), glm::degrees(std::atan2(c.stick.x, c.stick.y)), 0.5f);
            } else {
                EXPECT_NEAR(Heading(player.transform()), 0.0f, 1e-3f) << "no turn inside the dead zone";
            }
            LetGoOfStick();
            Steps(1);
        }
    }
}

TEST_F(PlayerControllersTest, TheTurnTakesSpeedTimesEightTimesTheStepOfTheWayAndTheUpgradeSpeedsBoth) {
    PlayerController& hero = static_cast<PlayerController&>(Start(false));
    ASSERT_NEAR(Heading(hero.transform()), 0.0f, 1e-3f);
    HoldStick({1, 0});
    Steps(1);
    // 6 × 8 × 0.02 = 0.96 of the quarter turn from +z to +x in one step, then 0.96 of what is left.
    EXPECT_NEAR(Heading(hero.transform()), 90.0f * 0.96f, 0.05f);
    Steps(1);
    EXPECT_NEAR(Heading(hero.transform()), 90.0f - 90.0f * 0.04f * 0.04f, 0.05f);

    // A bought speed upgrade of 1.5: 9 units per second, and a factor past 1 turns at once.
    LetGoOfStick();
    Steps(1);
    hero.movementMultiplier = 1.5f;
    hero.transform().SetRotation(glm::quat(1, 0, 0, 0));
    const glm::vec3 from = hero.transform().position();
    HoldStick({0, -1});
    Steps(1);
    EXPECT_EQ(hero.currentMovementSpeed, 9.0f);
    EXPECT_NEAR(std::fabs(Heading(hero.transform())), 180.0f, 0.05f);
    ExpectNear(hero.transform().position() - from, {0, 0, -0.18f}, 1e-3f);
}

TEST_F(PlayerControllersTest, UnderTheControlLockNothingMovesTheKnobStaysHiddenAndTheHerosSpeedIsHeldAtZero) {
    for (bool ship : {false, true}) {
        SCOPED_TRACE(ship ? "ship" : "hero");
        PlayerControllerBase& player = Start(ship);
        player.isControllable = false;
        const glm::vec3 from = player.transform().position();
        HoldStick({1, 1});
        for (int i = 0; i < 5; ++i) {
            hud().pad->SetAlpha(1.0f);  // something showed it
            Steps(1);
            EXPECT_EQ(hud().pad->alpha, 0.0f);
        }
        ExpectNear(player.transform().position(), from, 1e-5f);
        if (ship) {
            EXPECT_EQ(player.steer1, 0.0f);
            EXPECT_EQ(player.steer2, 0.0f);
        } else {
            EXPECT_EQ(player.Speed(), 0.0f);
        }
        // Released, it moves from where it stood with the stick still held.
        player.isControllable = true;
        Steps(5);
        EXPECT_GT(glm::length(player.transform().position() - from), 0.5f);
    }
}

TEST_F(PlayerControllersTest, AHerosPressStopsAttacksAndShowsTheKnobUnderTheFingerAndALiftResumesThem) {
    StartPlayerScene();
    PlayerController& hero = *Hero();
    EXPECT_FALSE(hero.ais) << "no attack before the first touch";
    EXPECT_FALSE(hero.isFingerUp);
    EXPECT_EQ(hud().pad->alpha, 0.0f) << "hidden by the lock at the start";

    // On the world: the knob comes to the finger, the camera widens for moving.
    Press(1, {120, 300});
    Steps(1);
    EXPECT_FALSE(hero.ais);
    EXPECT_FALSE(hero.isFingerUp);
    EXPECT_EQ(hud().pad->alpha, 1.0f);
    EXPECT_NEAR(PadCentre().x, 120.0f, 0.01f);
    EXPECT_NEAR(PadCentre().y, 300.0f, 0.01f);
    Steps(15);
    EXPECT_NEAR(hud().camera->fieldOfView, hero.cameraFovOnMove, 1e-4f);

    Lift(1);
    Steps(1);
    EXPECT_TRUE(hero.ais);
    EXPECT_TRUE(hero.isFingerUp);
    EXPECT_EQ(hud().pad->alpha, 0.0f);
    Steps(15);
    EXPECT_NEAR(hud().camera->fieldOfView, hero.cameraFovOnIdle, 1e-4f);

    // On a HUD button: attacks stop, but the knob and the camera stay as they are.
    PressOnHud(2);
    Steps(1);
    EXPECT_FALSE(hero.ais);
    EXPECT_FALSE(hero.isFingerUp);
    EXPECT_EQ(hud().pad->alpha, 0.0f);
    Steps(15);
    EXPECT_NEAR(hud().camera->fieldOfView, hero.cameraFovOnIdle, 1e-4f);
    Lift(2);
    Steps(1);
    EXPECT_TRUE(hero.ais);

    // Two fingers: lifting either counts as a lift, though the other still holds the stick.
    HoldStick({1, 0});
    Press(3, {400, 600});
    Steps(1);
    EXPECT_FALSE(hero.ais);
    Lift(3);
    Steps(1);
    EXPECT_TRUE(hero.ais);
    EXPECT_TRUE(hero.isFingerUp);
    const glm::vec3 at = hero.transform().position();
    Steps(5);
    ExpectNear(hero.transform().position(), at, 1e-4f);  // stopped, the stick held or not

    // Locked: a press changes nothing of the hero's attacks.
    LetGoOfStick();
    Steps(1);
    ASSERT_TRUE(hero.ais);
    hero.isControllable = false;
    Press(4, {200, 200});
    Steps(1);
    EXPECT_TRUE(hero.ais);
    EXPECT_EQ(hud().pad->alpha, 0.0f);
    EXPECT_EQ(hero.Speed(), 0.0f);
}

TEST_F(PlayerControllersTest, AfterALiftTheHerosSpeedEasesToZeroAndItsBodySleeps) {
    StartPlayerScene();
    PlayerController& hero = *Hero();
    HoldStick({1, 0});
    Steps(10);
    ASSERT_NEAR(hero.Speed(), 1.0f, 1e-5f);
    LetGoOfStick();
    Steps(1);  // the lift's frame: its step already eases
    EXPECT_NEAR(hero.Speed(), 0.9f, 1e-4f);
    Steps(4);
    EXPECT_NEAR(hero.Speed(), 0.5f, 1e-4f);
    EXPECT_TRUE(hero.rb->IsSleeping());
    Steps(10);
    EXPECT_EQ(hero.Speed(), 0.0f);
}

TEST_F(PlayerControllersTest, TheShipStopsAttacksEvenUnderTheLockAndALiftWidensNothingButTheIdleView) {
    SceneSetup setup;
    setup.area = Area::OpenSeaWater;
    StartPlayerScene(setup);
    PlayerControllerBoat& ship = *Ship();
    Press(1, {300, 500});
    Steps(1);
    EXPECT_FALSE(ship.ais);
    EXPECT_EQ(hud().pad->alpha, 1.0f);
    Steps(20);
    EXPECT_NEAR(hud().camera->fieldOfView, ship.cameraFovOnMove, 1e-4f);  // 0.3 s
    Lift(1);
    Steps(1);
    EXPECT_TRUE(ship.ais);
    EXPECT_TRUE(ship.isFingerUp);
    EXPECT_EQ(hud().pad->alpha, 0.0f);
    Steps(40);
    EXPECT_GT(hud().camera->fieldOfView, ship.cameraFovOnIdle) << "1.5 s back to the idle view";
    Steps(40);
    EXPECT_NEAR(hud().camera->fieldOfView, ship.cameraFovOnIdle, 1e-4f);

    // Under the lock a press still stops the ship's attacks, and a lift resumes them.
    ship.isControllable = false;
    Press(2, {300, 500});
    Steps(1);
    EXPECT_FALSE(ship.ais);
    EXPECT_EQ(hud().pad->alpha, 0.0f);
    Lift(2);
    Steps(1);
    EXPECT_TRUE(ship.ais);
}

TEST_F(PlayerControllersTest, TheShipTurnsToItsNearestTargetOverThreeQuartersOfASecondUntilAPressCutsItShort) {
    PlayerControllerBoat& ship = static_cast<PlayerControllerBoat&>(Start(true));
    ship.canInteractWithNPCs = false;  // only the calls below attack
    const glm::vec3 at = ship.transform().position();
    NPC* far = AddNpc("Far", at + glm::vec3(-8, 0, 8));
    NPC* near = AddNpc("Near", at + glm::vec3(5, 0, 5));
    Steps(1);
    ship.ais = true;
    for (const bool cutShort : {false, true}) {
        SCOPED_TRACE(cutShort ? "a press during the turn" : "no press");
        ship.transform().SetRotation(glm::quat(1, 0, 0, 0));
        ship.frontTrigger->npcInTrigger = {far, near};
        ship.ThereIsNPCInPlayerRange();
        ASSERT_EQ(ship.npcFight.size(), 2u);
        EXPECT_EQ(ship.npcFight[0].get(), near);
        EXPECT_EQ(ship.npcFight[1].get(), far);
        Steps(10);  // 0.2 s of the 0.75 s
        const float partWay = Heading(ship.transform());
        EXPECT_GT(partWay, 1.0f);
        EXPECT_LT(partWay, 44.0f);
        if (cutShort) {
            Press(1, {300, 500});
            Steps(1);
            const float heldAt = Heading(ship.transform());
            Steps(40);
            EXPECT_NEAR(Heading(ship.transform()), heldAt, 1e-3f) << "the press killed \"ShipRotate\"";
            EXPECT_LT(heldAt, 44.0f);
            Lift(1);
            Steps(1);
        } else {
            Steps(30);
            EXPECT_NEAR(Heading(ship.transform()), 45.0f, 0.5f) << "facing the nearest target";
        }
    }
}

TEST_F(PlayerControllersTest, ALiftReportsTheWholeDistanceTravelledAndStartsItAgain) {
    StartPlayerScene();
    world().CreateGameObject("Achievements")->AddComponent<AchievementManager>();
    PlayerController& hero = *Hero();
    HoldStick({0, 1});
    Steps(49);  // 0.98 s of movement: 5 per second, whatever the speed
    EXPECT_NEAR(hero.distanceTravelled, 4.9f, 1e-3f);
    LogCapture log;
    LetGoOfStick();
    Steps(1);
    EXPECT_EQ(log.Count("AddProgressToAchievement travelDistance 4"), 1);
    EXPECT_EQ(hero.distanceTravelled, 0.0f);
}

TEST_F(PlayerControllersTest, TheTargetsInFrontGoToTheWeaponNearestFirstTiesInTheOrderTheyCameIn) {
    StartPlayerScene();
    PlayerController& hero = *Hero();
    const glm::vec3 at = hero.transform().position();
    NPC* far = AddNpc("Far", at + glm::vec3(0, 0, 4));
    NPC* nearLeft = AddNpc("NearLeft", at + glm::vec3(-1, 0, 1));
    NPC* nearRight = AddNpc("NearRight", at + glm::vec3(1, 0, 1));
    NPC* gone = AddNpc("Gone", at + glm::vec3(0, 0, 0.5f));
    auto* gun = dynamic_cast<PlayerWeaponGun*>(Active(hero));
    ASSERT_NE(gun, nullptr);
    InfrontOfPlayerTrigger& front = *hero.frontTrigger;
    auto names = [](const auto& list) {
        std::vector<std::string> out;
        for (const auto& entry : list) out.push_back(entry ? entry->name() : "(gone)");
        return out;
    };
    using Names = std::vector<std::string>;

    engine::Object::Destroy(&gone->gameObject());
    const engine::Ref<NPC> goneRef(gone);
    Steps(1);
    hero.ais = true;
    for (const bool rightFirst : {false, true}) {
        SCOPED_TRACE(rightFirst ? "right came in first" : "left came in first");
        front.npcInTrigger.clear();
        front.npcInTrigger.emplace_back(far);
        front.npcInTrigger.push_back(goneRef);
        front.npcInTrigger.emplace_back(rightFirst ? nearRight : nearLeft);
        front.npcInTrigger.emplace_back(rightFirst ? nearLeft : nearRight);
        hero.ThereIsNPCInPlayerRange();
        const Names want = rightFirst ? Names{"NearRight", "NearLeft", "Far"} : Names{"NearLeft", "NearRight", "Far"};
        EXPECT_EQ(names(hero.npcFight), want);
        EXPECT_EQ(names(gun->enemiesGameObjects), want);
    }

    // Without automatic action (a finger down) there is no target and no attack.
    hero.ais = false;
    gun->enemiesGameObjects.clear();
    hero.ThereIsNPCInPlayerRange();
    EXPECT_TRUE(gun->enemiesGameObjects.empty());
}

TEST_F(PlayerControllersTest, TheFrontTriggerListsInteractableNpcsAsTheyComeInAndForgetsThemAsTheyLeave) {
    StartPlayerScene();
    PlayerController& hero = *Hero();
    const glm::vec3 at = hero.transform().position();
    InfrontOfPlayerTrigger& front = *hero.frontTrigger;
    NPC* second = AddNpc("Second", at + glm::vec3(0, 0, 30));
    NPC* first = AddNpc("First", at + glm::vec3(0, 0, 3));
    AddNpc("Peasant", at + glm::vec3(1, 0, 2), false);
    AddNpc("Behind", at + glm::vec3(0, 0, -3));
    Steps(2);
    ASSERT_EQ(front.npcInTrigger.size(), 1u);
    EXPECT_EQ(front.npcInTrigger[0].get(), first) << "the peasant cannot be targeted, the one behind is not in front";
    second->transform().SetPosition(at + glm::vec3(-1, 0, 6));
    Steps(2);
    ASSERT_EQ(front.npcInTrigger.size(), 2u);
    EXPECT_EQ(front.npcInTrigger[1].get(), second);
    first->transform().SetPosition(at + glm::vec3(0, 0, -20));
    Steps(2);
    ASSERT_EQ(front.npcInTrigger.size(), 1u);
    EXPECT_EQ(front.npcInTrigger[0].get(), second);
    engine::Object::Destroy(&second->gameObject());
    Steps(2);
    EXPECT_TRUE(front.npcInTrigger.empty() || !front.npcInTrigger[0]);
}

}  // namespace
}  // namespace player_tests
