// The scene set-up: the order of its delayed steps, the control lock, where the hero and the
// ship appear, the start analytics; the player's death and revival.

#include "tests/game/core/GameSceneFixture.h"

#include "game/core/records/StorageKeys.h"
#include "game/npc/NPC.h"
#include "game/npc/NpcArea.h"
#include "game/npc/NpcAreaTrigger.h"
#include "game/player/control/PlayerController.h"
#include "game/player/control/PlayerControllerBoat.h"
#include "game/player/health/InfrontOfPlayerTrigger.h"
#include "game/player/health/PlayerHealth.h"
#include "game/player/weapons/PlayerDamage.h"
#include "game/player/weapons/PlayerWeapon.h"

namespace gamecore_tests {
namespace {

using QELGameManagerTest = GameSceneFixture;

// Checks each axis on its own, so a failure tells which coordinate is off.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(QELGameManagerTest, OneSecondAfterSetUpControlGoesOffThenOnInTheSameFrame) {
    // Created ahead of StartScene so that the empty search at 0.95 s covers the set-up as well.
    LogCapture log;
    Scene s = StartScene();
    PlayerControllerBase* player = s.gm->pcBase.get();
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(player->isControllable);  // the hero template starts locked
    // 0.95 s and then 1.05 s bracket the one-second step, with room for frame length on either
    // side.
    Play(0.95);
    EXPECT_EQ(log.Find("isControllable"), nullptr);

    Play(0.1);
    // The lock goes off and on within one frame, so the state afterwards shows only the final
    // TRUE; the order can be seen only in the log. A message that was not found gives a negative
    // index, hence the checks before the entries are indexed.
    const int off = log.IndexOf("Setting PC to isControllable FALSE");
    const int on = log.IndexOf("Setting PC to isControllable TRUE");
    ASSERT_GE(off, 0);
    ASSERT_GE(on, 0);
    EXPECT_LT(off, on);
    EXPECT_EQ(log.Entries()[off].frame, log.Entries()[on].frame);
    EXPECT_TRUE(player->isControllable);
    EXPECT_EQ(store().GetInt(StorageKeys::Visited(Area::Area1)), 1);
    EXPECT_EQ(s.gm->isCurrentAreaConquered, false);
}

glm::vec4 FlagColour(const engine::MeshRenderer* flag) { return flag->materials.front().color; }

TEST_F(QELGameManagerTest, AConqueredAreaRepaintsItsFlagsBlueFirstOfTheDelayedSteps) {
    SceneSetup setup;
    setup.specifics = true;
    // The key's presence is what marks the area as conquered: its value is "0", and
    // isCurrentAreaConquered is still true.
    setup.firstRun.attributes->values.push_back({StorageKeys::AreaConquered(Area::Area1), "0", {}});
    LogCapture log;
    Scene s = StartScene(setup);
    EXPECT_TRUE(s.gm->isCurrentAreaConquered);
    ASSERT_EQ(s.flags.size(), 2u);
    Play(0.95);
    for (const engine::MeshRenderer* flag : s.flags) EXPECT_EQ(FlagColour(flag), kFlagRed);
    Play(0.1);
    for (const engine::MeshRenderer* flag : s.flags) {
        // The repaint has to recolour the existing material. FlagColour looks only at the front
        // one, so an added second material would go unnoticed without this count.
        ASSERT_EQ(flag->materials.size(), 1u);
        EXPECT_EQ(FlagColour(flag), kFlagBlue) << flag->gameObject().name();
    }
    EXPECT_EQ(log.Count("GateUnlock:JustPlayPlayableDirector"), 1);
    const int gate = log.IndexOf("GateUnlock:JustPlayPlayableDirector");
    const int off = log.IndexOf("Setting PC to isControllable FALSE");
    ASSERT_GE(gate, 0);
    // Flags and control lock are handled in the same frame, so the position in the log is what
    // proves that the flags come first.
    EXPECT_LT(gate, off);
    EXPECT_EQ(log.Entries()[gate].frame, log.Entries()[off].frame);
}

TEST_F(QELGameManagerTest, AnUnconqueredAreaKeepsItsFlagsRedAndASpentFlagIsSkipped) {
    SceneSetup setup;
    setup.specifics = true;
    setup.firstRun.attributes->values.push_back({StorageKeys::AreaConquered(Area::Area2), "0", {}});  // another area
    LogCapture first;
    Scene s = StartScene(setup);
    EXPECT_FALSE(s.gm->isCurrentAreaConquered);
    Play(2.0);
    for (const engine::MeshRenderer* flag : s.flags) EXPECT_EQ(FlagColour(flag), kFlagRed);
    EXPECT_EQ(first.Find("GateUnlock:JustPlayPlayableDirector"), nullptr);

    // Conquered on a later visit, with one flag gone from the scene meanwhile.
    setup.firstRun.attributes->values.push_back({StorageKeys::AreaConquered(Area::Area1), "0", {}});
    // The store outlives a scene. It is emptied so that the second start seeds from the changed
    // firstRun instead of reading the profile saved by the first start.
    store().DeleteAll();
    s = StartScene(setup);
    // Destroyed after set-up but before the one-second step, so that step meets a flag that is
    // already gone. From here on only flags[1] may be used.
    engine::Object::Destroy(&s.flags[0]->gameObject());
    LogCapture log;
    Play(1.1);
    EXPECT_EQ(FlagColour(s.flags[1]), kFlagBlue);
    EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
}

TEST_F(QELGameManagerTest, TheHeroAppearsAtTheTransitionsFirstLoadSpotElseItsArrivalSpot) {
    struct Case {
        bool transition;
        bool firstLoadSpot;
        glm::vec3 expected;
    };
    // The hero template stands at the origin.
    const Case cases[] = {{true, true, {3, 0, -7}}, {true, false, {-2, 0, 9}}, {false, false, {0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.transition << c.firstLoadSpot);
        SceneSetup setup;
        setup.transition = c.transition;
        setup.firstLoadSpot = c.firstLoadSpot;
        Scene s = StartScene(setup);
        ASSERT_NE(s.gm->pc.get(), nullptr);
        // On land pcBase and pc are the same object and pcBoat is empty. At sea pcBase is the ship
        // instead, so code that serves both goes through pcBase.
        EXPECT_EQ(s.gm->pcBase.get(), s.gm->pc.get());
        EXPECT_EQ(s.gm->pcBoat.get(), nullptr);
        Play(0.05);
        ExpectNear(s.gm->pc->transform().position(), c.expected);
        // Ends this case's world so that the next StartScene does not meet its hero or its
        // transition.
        EndWorld();
    }
}

TEST_F(QELGameManagerTest, TheShipAppearsAtTheLinkedAreaOfTheIslandLastLeftAndTheSeaKeepsThatArea) {
    SceneSetup setup;
    setup.area = Area::OpenSeaWater;
    // The ship's place is looked up by this area: Port leads to (-80, 0, 25), which is checked
    // below.
    setup.firstRun.lastVisitedArea = Area::Port;
    Scene s = StartScene(setup);
    EXPECT_EQ(s.gm->pcBase.get(), nullptr);
    // The ship is due at 0.5 + 0.1 = 0.6 s, so it must be missing at 0.55 s and present at 0.65 s.
    Play(0.55);
    EXPECT_EQ(s.gm->pcBoat.get(), nullptr) << "the ship came before 0.5 + 0.1 s";
    Play(0.1);
    PlayerControllerBoat* ship = s.gm->pcBoat.get();
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(s.gm->pcBase.get(), ship);
    // With no parent and unit scale, the ship's local and world positions agree.
    EXPECT_EQ(ship->transform().parent(), nullptr);
    ExpectNear(ship->transform().localScale(), {1, 1, 1});
    ExpectNear(ship->transform().position(), {-80, 0, 25});
    EXPECT_EQ(s.rig->target.get(), &ship->transform());
    // Entering the sea must not store OpenSeaWater here, because the next ship is placed by the
    // island that was left last.
    EXPECT_EQ(StoredProfile()->lastVisitedArea, Area::Port);
    // Passes when the key is absent or holds 1, and fails only when it is present with another
    // value.
    EXPECT_FALSE(store().HasKey(StorageKeys::Visited(Area::OpenSeaWater)) && store().GetInt(StorageKeys::Visited(Area::OpenSeaWater)) != 1);
}

TEST_F(QELGameManagerTest, WithoutALinkedAreaTheShipStaysAtItsTemplatesPlaceAndItIsLogged) {
    SceneSetup setup;
    setup.area = Area::OpenSeaWater;
    // This sea scene has no linked area for Area3. The ship is still created, and the log entry is
    // the only sign that the lookup found nothing.
    setup.firstRun.lastVisitedArea = Area::Area3;
    LogCapture log;
    Scene s = StartScene(setup);
    Play(0.7);
    ASSERT_NE(s.gm->pcBoat.get(), nullptr);
    ExpectNear(s.gm->pcBoat->transform().position(), {0, 0, 0});
    EXPECT_NE(log.Find("no linked area for Area3"), nullptr);
}

TEST_F(QELGameManagerTest, TheAreaStartIsReportedOnceForTheLifeOfTheSaveTwoSecondsAfterSetUp) {
    SceneSetup setup;
    setup.area = Area::Area3;
    setup.clock = true;
    // Time saved by earlier sessions, set before the start so that the stored start time is seen
    // to build on it rather than begin at 0.
    store().SetFloat(StorageKeys::kTotalGameWorldTime, 100.0f);
    Scene s = StartScene(setup);
    Play(1.9);
    EXPECT_FALSE(store().HasKey(StorageKeys::AreaStartTime(Area::Area3)));
    EXPECT_TRUE(s.services->CallsOf("LogNonUniqueLevelStartEventCount").empty());
    Play(0.2);
    ASSERT_TRUE(store().HasKey(StorageKeys::AreaStartTime(Area::Area3)));
    const int stored = store().GetInt(StorageKeys::AreaStartTime(Area::Area3));
    EXPECT_GE(stored, 101);  // whole game-world seconds: 100 saved plus about 2 of this session
    EXPECT_LE(stored, 102);
    EXPECT_EQ(s.services->CallsOf("LogLevelStartEvent").size(), 1u);
    EXPECT_EQ(s.services->CallsOf("LogNonUniqueLevelStartEventCount").size(), 1u);

    EXPECT_EQ(s.services->CallsOf("LogLevelStartEvent")[0].arguments, std::vector<std::string>{"Area3"});

    // A second visit (the next launch): only the attempt.
    Scene again = StartScene(setup);
    Play(2.1);
    // The store was not cleared between the two starts, so the key from the first visit is still
    // there. It holds back the level-start event and keeps its old time, while the attempt is
    // counted on each visit.
    EXPECT_EQ(store().GetInt(StorageKeys::AreaStartTime(Area::Area3)), stored);
    EXPECT_TRUE(again.services->CallsOf("LogLevelStartEvent").empty());
    EXPECT_EQ(again.services->CallsOf("LogNonUniqueLevelStartEventCount").size(), 1u);
}

TEST_F(QELGameManagerTest, WithoutTheServicesFacadeTheStartKeyIsNotWritten) {
    SceneSetup setup;
    setup.services = false;
    StartScene(setup);
    Play(2.5);
    // The key marks the start as reported. Written without a report, it would keep a later launch
    // that has the services from ever sending the event.
    EXPECT_FALSE(store().HasKey(StorageKeys::AreaStartTime(Area::Area1)));
}

TEST_F(QELGameManagerTest, TheSinkingShipPausesTheWorldAndCountsTheDeath) {
    SceneSetup setup;
    setup.area = Area::OpenSeaWater;
    Scene s = StartScene(setup);
    // Long enough for the ship to arrive at 0.6 s and for the control steps at 1 s.
    Play(1.2);
    PlayerControllerBoat* ship = s.gm->pcBoat.get();
    ASSERT_NE(ship, nullptr);
    ship->transform().SetPosition({12, 0, -30});
    PlayerWeapon* cannon = ship->playerDamage->activeWeapon.get();
    ASSERT_NE(cannon, nullptr);
    ASSERT_NE(cannon->projectorObject.get(), nullptr);

    s.gm->OnPlayerDied();
    // What follows is checked without a Play in between, so it all happens inside OnPlayerDied:
    // the position is recorded, and control, canvas and projector go off. The pause and the death
    // view come a second later.
    ExpectNear(s.gm->deathPos, {12, 0, -30});
    EXPECT_FALSE(ship->isControllable);
    EXPECT_FALSE(ship->enabled());
    EXPECT_TRUE(ship->playerHealth->isDead);
    EXPECT_FALSE(ship->playerCanvas->gameObject().activeSelf());
    EXPECT_FALSE(cannon->projectorObject->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    Play(0.95);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(s.canvas->ActiveViewIndex(), ViewIndex::Gameplay);
    Play(0.1);
    // The pause is a scale of 1e-5, not 0. A real second then moves scaled time by only 0.00001 s,
    // so whatever must finish during the death view has to run on unscaled time.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1e-5f);
    EXPECT_EQ(s.canvas->ActiveViewIndex(), ViewIndex::Death);
    EXPECT_FALSE(s.main.homePort->gameObject().activeSelf());
    EXPECT_EQ(AttributeValue(*StoredProfile(), StorageKeys::kStatTotalDied), "1");

    // The sinking runs on unscaled time, so it ends while the world is paused.
    Play(1.0);
    // Only y changes, from 0 down to -20; x and z stay where the ship died.
    ExpectNear(ship->transform().position(), {12, -20, -30});
    EXPECT_EQ(s.xp->cg->alpha, 0.0f) << "the XP canvas faded out with the death view";
    Play(1.0);
    // The death view came 1 s after the death, so homePort is due at 1 + 2.5 = 3.5 s. This check
    // is at 3.05 s, the next one at 3.55 s.
    EXPECT_FALSE(s.main.homePort->gameObject().activeSelf());
    Play(0.5);
    EXPECT_TRUE(s.main.homePort->gameObject().activeSelf());  // 2.5 s after the death view
}

TEST_F(QELGameManagerTest, RevivingOnTheSeaBringsANewShipAtTheDeathPositionATenthOfASecondLater) {
    SceneSetup setup;
    setup.area = Area::OpenSeaWater;
    setup.firstRun.lastVisitedArea = Area::Area1;
    Scene s = StartScene(setup);
    Play(1.2);
    s.gm->pcBoat->transform().SetPosition({5, 0, 5});
    s.gm->OnPlayerDied();
    Play(1.5);
    // A Ref gives null once its object is destroyed. This copy still points at the old ship after
    // gm->pcBoat moves on, so it can show that the ship was really destroyed and not merely
    // replaced in the field.
    const engine::Ref<PlayerControllerBoat> sunk = s.gm->pcBoat;
    ASSERT_NE(sunk.get(), nullptr);

    ASSERT_NE(ui_tests::CurrencyGroup(s.main), nullptr);
    EXPECT_EQ(ui_tests::CurrencyGroup(s.main)->alpha, 0.0f) << "the counters faded out with the death view";

    s.gm->ResurrectPlayer();
    // Checked right after the call: the time scale returns to globalTimescale, not to a fixed 1,
    // and the view changes back before the new ship exists.
    EXPECT_EQ(engine::Time::timeScale(), s.gm->globalTimescale);
    EXPECT_EQ(s.canvas->ActiveViewIndex(), ViewIndex::Gameplay);
    Play(0.05);
    EXPECT_EQ(s.gm->pcBoat.get(), nullptr) << "the old ship is gone at once, the new one not yet there";
    Play(0.1);
    PlayerControllerBoat* ship = s.gm->pcBoat.get();
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(sunk.get(), nullptr) << "a new ship, not the sunk one";
    // The death position takes the place of the linked area for Area1, which placed the first ship
    // at set-up.
    ExpectNear(ship->transform().position(), {5, 0, 5});
    EXPECT_FALSE(ship->playerHealth->isDead);

    // The sinking tween was killed: the new ship stays afloat.
    Play(2.0);
    EXPECT_EQ(ui_tests::CurrencyGroup(s.main)->alpha, 1.0f) << "the counters faded back in";
    EXPECT_NEAR(ship->transform().position().y, 0.0f, 1e-4f);
}

TEST_F(QELGameManagerTest, DeathLocksTheHeroAtOnceAndASecondLaterClearsTheWorldAroundIt) {
    Scene s = StartScene();
    Play(1.1);
    PlayerController* hero = s.gm->pc.get();
    ASSERT_NE(hero, nullptr);
    InfrontOfPlayerTrigger* front = hero->frontTrigger.get();
    ASSERT_NE(front, nullptr);
    engine::GameObject* someone = world().CreateGameObject("SomeNpc");
    // Put into the list by hand, so the test needs no collision to have an NPC in front of the
    // hero.
    front->npcInTrigger.emplace_back(someone->AddComponent<NPC>());
    PlayerWeapon* sword = hero->playerDamage->activeWeapon.get();
    ASSERT_NE(sword, nullptr);
    // Held as a Ref, not a raw pointer, because the object is destroyed during the test and is
    // asked for again afterwards.
    const engine::Ref<engine::GameObject> marker = sword->projectorObject;
    ASSERT_NE(marker.get(), nullptr);
    engine::GameObject* areaObject = world().CreateGameObject("NpcArea");
    NpcArea* area = areaObject->AddComponent<NpcArea>();
    area->blue = world().CreateGameObject("Aggro")->AddComponent<NpcAreaTrigger>();
    area->green = world().CreateGameObject("Leash")->AddComponent<NpcAreaTrigger>();
    // Both flags are set directly, as if the hero stood inside the two triggers; nothing in the
    // test moves it in or out.
    area->blue->isPlayerInTrigger = true;
    area->green->isPlayerInTrigger = true;

    s.gm->OnPlayerDied();
    EXPECT_FALSE(hero->isControllable);
    EXPECT_FALSE(hero->enabled());
    EXPECT_TRUE(front->npcInTrigger.empty());
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_NE(marker.get(), nullptr) << "switched off first, destroyed a second later";
    // Still set at this point: the area triggers are reset by the step a second later, not by the
    // death itself.
    EXPECT_TRUE(area->blue->isPlayerInTrigger);

    Play(1.05);
    EXPECT_EQ(marker.get(), nullptr);
    // At 1.05 s the fade has only just begun, so the test asks for less than 1 and not for 0.
    EXPECT_LT(ui_tests::CurrencyGroup(s.main)->alpha, 1.0f) << "the counters are fading out";
    EXPECT_FALSE(area->blue->isPlayerInTrigger);
    EXPECT_FALSE(area->green->isPlayerInTrigger);
    EXPECT_EQ(s.canvas->ActiveViewIndex(), ViewIndex::Death);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1e-5f);
}

TEST_F(QELGameManagerTest, TheHeroDiesAndIsRevivedAtOnceWhereItFell) {
    Scene s = StartScene();
    Play(1.1);
    const engine::Ref<PlayerController> hero = s.gm->pc;
    ASSERT_NE(hero.get(), nullptr);
    hero->transform().SetPosition({7, 0, 2});
    s.gm->OnPlayerDied();
    ASSERT_NE(hero->animationPlayer.get(), nullptr);
    EXPECT_FALSE(hero->animationPlayer->enabled()) << "the hero's death pose: its animations stop";
    Play(1.1);
    // Nothing holds back a repeated call on a hero that is already dead. Each call is given 1.1 s,
    // since the death is counted a second after it.
    s.gm->OnPlayerDied();  // a second death counts again
    Play(1.1);
    EXPECT_EQ(AttributeValue(*StoredProfile(), StorageKeys::kStatTotalDied), "2");

    s.gm->ResurrectPlayer();
    // Read without a Play after the revival: the hero is replaced inside the call, while a ship
    // takes another 0.1 s.
    PlayerController* revived = s.gm->pc.get();
    ASSERT_NE(revived, nullptr);
    EXPECT_EQ(s.gm->pcBase.get(), revived);
    ExpectNear(revived->transform().position(), {7, 0, 2});
    Play(0.1);
    EXPECT_EQ(hero.get(), nullptr) << "a new hero, the fallen one destroyed";
    // The revived hero must still be the current one after the fallen one has been destroyed, so
    // the clean-up may not clear pc.
    EXPECT_EQ(s.gm->pc.get(), revived);
    ExpectNear(revived->transform().position(), {7, 0, 2});  // not moved to the transition
}

TEST_F(QELGameManagerTest, DeletingAlliesLeavesFiveEmptySlotsSaved) {
    Scene s = StartScene();
    // One real ally to begin with: if the slots were merely padded to five, the first would still
    // be "pirate".
    s.profile->player.allies->allies = {{"pirate", "pirate_1", 40.0f}};
    s.gm->DeletAllAllies();
    // Read from the store straight after the call, so the saving has to happen inside
    // DeletAllAllies and not in a later frame.
    const std::optional<Player> stored = StoredProfile();
    ASSERT_TRUE(stored && stored->allies);
    ASSERT_EQ(stored->allies->allies.size(), 5u);
    for (int n = 1; n <= 5; ++n) {
        // Ids count from 1 and the list from 0, so the slot at index 0 is "-1".
        const AlliesData& slot = stored->allies->allies[n - 1];
        EXPECT_EQ(slot.allyNpcId, "-" + std::to_string(n));
        EXPECT_EQ(slot.uniqueAllyId, "-" + std::to_string(n));
        EXPECT_EQ(slot.hp, 0.0f);
    }
}

}  // namespace
}  // namespace gamecore_tests
