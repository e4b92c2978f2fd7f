// The enemy's state machine: wandering between its area's spawn points, the group's chase when the
// player enters the aggro bounds, the leash home, the aggro of a hit, what DoWeChase picks, the
// alert mark, distance culling, and the allies an enemy's sensors notice.

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Layers.h"
#include "game/npc/AllyNPC.h"
#include "game/npc/NpcActivationTrigger.h"
#include "tests/game/npc/NpcSceneFixture.h"

namespace npc_tests {
namespace {

// Runs enemies in a live scene and checks how their state, target and movement follow from the
// player, their area's bounds and their sensors. A test starts the scene, puts the player far off,
// spawns enemies and then changes something, such as the player's position or a hit. Where culling
// matters, time is first allowed to pass until new enemies have been switched off and on again.
// Results are read from the NPC's state, its agent's destination, its animator's Speed and the
// captured log. A moved player needs a few steps before the area's triggers report it.
class NpcStateMachineTest : public NpcSceneFixture {
protected:
    // An area at `at` of `count` level-1 NPCs of `charId` on a small square of points.
    NpcArea* Group(glm::vec3 at, int count, const std::string& charId = "pirateMelee",
                   NPCAttackType attack = NPCAttackType::Melee, float aggro = 4.0f, float leash = 8.0f) {
        AreaSetup setup;
        // The counter gives each area of a test its own name, Group1, Group2 and so on. GoogleTest
        // builds a new fixture object per test, so the count starts again at 1 each time.
        setup.name = "Group" + std::to_string(++groups_);
        setup.at = at;
        setup.entries = {Spawn(charId, 1, count, attack)};
        setup.points = {{0, 0, 0}, {2.5f, 0, 0}, {0, 0, 2.5f}, {2.5f, 0, 2.5f}, {-2.5f, 0, 0}, {0, 0, -2.5f}};
        setup.aggro = aggro;
        setup.leash = leash;
        return MakeArea(setup);
    }
    static float Speed(const NPC& npc) { return npc.animationPlayer->GetFloat("Speed"); }
    // Height is ignored: x and z alone are compared, so a destination set on the ground still
    // matches a point above or below it. Group's points are 2.5 apart, so 0.6 can match one of
    // them at most. An area without points gives false.
    static bool NearAPoint(const NpcArea& area, glm::vec3 p) {
        for (const engine::Ref<engine::Transform>& point : area.spawnPoints)
            if (glm::distance(glm::vec2(point->position().x, point->position().z), glm::vec2(p.x, p.z)) < 0.6f) return true;
        return false;
    }

private:
    int groups_ = 0;
};

TEST_F(NpcStateMachineTest, AnIdleNpcWalksToASpawnPointStopsThereAndWalksOnAfterItsPause) {
    StartNpcScene();
    // About 26 from the area at (4, 0, 6), far outside its leash of 8, so nothing but the
    // wandering moves the NPC.
    PutPlayer({0, 0, -20});
    NpcArea* area = Group({4, 0, 6}, 1);
    NPC* npc = Members(*area).front();
    MoveToRandomSpotEnterTrigger* marker = npc->moveTrigger.get();
    Play(1.5, kStep);  // past the first culling switch

    // The marker holds the NPC it is waiting for while that NPC is on its way. Both halves are
    // needed: the marker claimed and the agent really moving.
    ASSERT_TRUE(StepUntil([&] { return marker->npc.get() == npc && !npc->agent->isStopped(); }, 5.0));
    EXPECT_FLOAT_EQ(Speed(*npc), 0.5f) << "walking";
    // Copied now because it is compared with the NPC's position after the arrival, when the agent
    // may have been given other orders.
    const glm::vec3 goal = npc->agent->destination();
    EXPECT_TRUE(NearAPoint(*area, goal));
    // The arrival is seen by the marker letting go of its NPC, not by the distance to the goal.
    ASSERT_TRUE(StepUntil([&] { return !marker->npc; }, 10.0)) << "arrives at the marker";
    EXPECT_TRUE(npc->agent->isStopped());
    EXPECT_FALSE(npc->isMoving);
    // It stops where its body first touches the marker on that point, short of its stopping distance.
    const float reach = marker->GetComponent<engine::SphereCollider>()->radius +
                        npc->GetComponent<engine::CapsuleCollider>()->radius;
    // Measured on the ground plane. The two radii are the distance at which body and marker first
    // touch, and the extra 0.15 allows for the movement within a step.
    EXPECT_LE(glm::distance(glm::vec2(goal.x, goal.z), glm::vec2(npc->transform().position().x, npc->transform().position().z)),
              reach + 0.15f);
    Play(0.12, kStep);
    EXPECT_FLOAT_EQ(Speed(*npc), 0.0f) << "stands during its pause";
    EXPECT_EQ(npc->npcState, NPCState::NonAgressive);
    // The pause is random up to delayRandomMax, so the wait covers its longest value plus a little
    // slack. A new claim on the marker means the next walk has begun.
    ASSERT_TRUE(StepUntil([&] { return marker->npc.get() == npc; }, npc->delayRandomMax + 0.2))
        << "walks on within delayRandomMax";
    EXPECT_FALSE(npc->agent->isStopped());
    EXPECT_FLOAT_EQ(Speed(*npc), 0.5f);
}

TEST_F(NpcStateMachineTest, ThePlayerEnteringTheAggroBoundsSetsTheWholeGroupChasingItWithTheAlertMark) {
    StartNpcScene();
    PutPlayer({0, 0, -20});
    NpcArea* area = Group({0, 0, 8}, 3);
    Play(1.5, kStep);
    LogCapture log;
    // 2 from the area's centre at z = 8, so inside both the aggro of 4 and the leash of 8. The
    // player jumps there from 28 away, and the three steps let the triggers notice it.
    PutPlayer({0, 0, 6});
    Steps(3);
    EXPECT_TRUE(area->blue->isPlayerInTrigger);
    EXPECT_TRUE(area->green->isPlayerInTrigger);
    // Three NPCs, one message: the entry is reported once for the area and not once per member.
    EXPECT_EQ(log.Count("Player entered <color=blue>blue</color> trigger..."), 1);
    for (NPC* npc : Members(*area)) {
        EXPECT_EQ(npc->npcState, NPCState::Chasing);
        EXPECT_EQ(npc->chasedObject.get(), &ActivePlayer()->gameObject());
        EXPECT_FLOAT_EQ(Speed(*npc), 1.0f) << "running";
        EXPECT_FLOAT_EQ(npc->agent->speed, npc->agentChaseSpeed);
        // Showing the mark uses up this flag, which keeps the next chase from showing it again too
        // soon.
        EXPECT_FALSE(npc->canShowAlertIndicator);
    }
    Play(0.25, kStep);
    // The mark is read twice: fully visible about a quarter of a second into the chase, and faded
    // out again roughly 0.8 s later.
    for (NPC* npc : Members(*area)) EXPECT_NEAR(npc->npcCanvas->exlamationMarkCanvasGroup->alpha, 1.0f, 0.05f);
    Play(0.8, kStep);
    for (NPC* npc : Members(*area)) EXPECT_NEAR(npc->npcCanvas->exlamationMarkCanvasGroup->alpha, 0.0f, 0.01f);
    // Holds only in a step where the whole group is within 3 of the player at once. One straggler
    // makes the lambda return false and the waiting goes on.
    ASSERT_TRUE(StepUntil([&] {
        for (NPC* npc : Members(*area))
            if (glm::distance(npc->transform().position(), ActivePlayer()->transform().position()) > 3.0f) return false;
        return true;
    }, 5.0)) << "they close in on the player";
}

// Chases start at 0, 6.25 and 12.5 s, and the mark is read 0.25 s after each. The one at 6.25 s
// shows nothing and must not restart the wait either: if it did, the third would come only 6.25 s
// into a new wait and fail.
TEST_F(NpcStateMachineTest, TheAlertMarkShowsAtMostOnceInTwelveSeconds) {
    StartNpcScene();
    PutPlayer({0, 0, -20});
    NPC* npc = SpawnAt(Spawn("pirateMelee", 1), {5, 0, 5});
    engine::CanvasGroup* mark = npc->npcCanvas->exlamationMarkCanvasGroup.get();
    npc->StartChasing();
    Play(0.25, kStep);
    EXPECT_GT(mark->alpha, 0.9f);
    Play(1.0, kStep);
    // The chase is ended before the next StartChasing, so that call is a new start and not a
    // repeat during a running chase.
    npc->StopNpcAtSpot(false, true);
    Play(5.0, kStep);
    npc->StartChasing();
    Play(0.25, kStep);
    EXPECT_EQ(mark->alpha, 0.0f) << "6.5 s after the first";
    Play(6.0, kStep);
    npc->StopNpcAtSpot(false, true);
    npc->StartChasing();
    Play(0.25, kStep);
    EXPECT_GT(mark->alpha, 0.9f) << "12 s later it shows again";
}

TEST_F(NpcStateMachineTest, ARangedNpcAlreadyChasingIgnoresStartChasingAndKeepsItsTarget) {
    StartNpcScene();
    PutPlayer({0, 0, -20});
    NPC* gunner = SpawnAt(Spawn("pirateGunner", 1, 1, NPCAttackType::SubmachineRanged), {5, 0, 5});
    LogCapture log;
    // Given by hand because the player is about 25 away and no trigger would supply it.
    gunner->SetChasedObject(&ActivePlayer()->gameObject());
    gunner->StartChasing();
    ASSERT_EQ(gunner->npcState, NPCState::Chasing);
    // The first chase has used this flag up. Raised again, it shows whether the second call gets
    // as far as the alert mark: if it did, the flag would be lowered.
    gunner->canShowAlertIndicator = true;
    gunner->StartChasing();
    EXPECT_TRUE(gunner->canShowAlertIndicator) << "no second alert mark";
    // The capture began before both calls, so a count of 1 means the second one returned before
    // its log line.
    EXPECT_EQ(log.Count("NPC :: StartChasing"), 1);
    EXPECT_EQ(gunner->chasedObject.get(), &ActivePlayer()->gameObject());
}

TEST_F(NpcStateMachineTest, AnNpcChasingPastTheLeashStopsKeepsItsTargetAndRunsBackToASpawnPoint) {
    StartNpcScene();
    PutPlayer({0, 0, -20});
    AreaSetup setup;
    setup.entries = {Spawn("pirateMelee", 1)};
    // Two points close to the centre, so that running home means ending within 2 of the origin
    // whichever one is picked.
    setup.points = {{0, 0, 0}, {0.8f, 0, 0}};
    setup.aggro = 3.0f;
    setup.leash = 6.0f;
    NpcArea* area = MakeArea(setup);
    NPC* npc = Members(*area).front();
    Play(1.5, kStep);
    // Just inside the aggro of 3, so the chase starts through the bounds as it does in play.
    PutPlayer({0, 0, 2.9f});
    Steps(2);
    ASSERT_EQ(npc->npcState, NPCState::Chasing);
    LogCapture log;
    // 8 beyond the leash of 6: the NPC cannot reach the player without crossing the edge itself.
    PutPlayer({0, 0, 14});
    // The player leaves the green bounds at once, yet the chase goes on until the NPC crosses them
    // too. The distance check below would fail if the player's exit alone ended the chase.
    ASSERT_TRUE(StepUntil([&] { return npc->npcState == NPCState::NonAgressive; }, 6.0));
    EXPECT_NE(log.Find("exited <color=green>GREEN</color> trigger, stop chasing!"), nullptr);
    EXPECT_NE(log.Find("Player exited <color=green>green</color> trigger..."), nullptr);
    EXPECT_FALSE(area->green->isPlayerInTrigger);
    // Half a unit less than the leash of 6, as slack for where the body is when the exit is
    // noticed.
    EXPECT_GT(glm::length(npc->transform().position()), 5.5f) << "it left the leash";
    EXPECT_EQ(npc->chasedObject.get(), &ActivePlayer()->gameObject()) << "the target stays";
    Play(0.2, kStep);
    EXPECT_TRUE(NearAPoint(*area, npc->agent->destination())) << "runs home";
    EXPECT_FLOAT_EQ(Speed(*npc), 1.0f);
    ASSERT_TRUE(StepUntil([&] { return glm::length(npc->transform().position()) < 2.0f; }, 4.0));
    // The kept target alone does not restart the chase: the player at 14 is outside both bounds.
    EXPECT_EQ(npc->npcState, NPCState::NonAgressive) << "it does not follow the player it kept";
}

TEST_F(NpcStateMachineTest, AHitSetsTheNpcAfterItsAttackerAndTheGroupsIdleNpcsChaseToo) {
    StartNpcScene();
    PutPlayer({0, 0, -20});
    NpcArea* area = Group({0, 0, 6}, 3);
    Play(1.5, kStep);
    const std::vector<NPC*> npcs = Members(*area);
    // The player stands 26 from the area's centre, outside both bounds, so the hit is the only
    // cause of the chase that follows.
    npcs[0]->OnGetHitByEnemy(10.0f, &ActivePlayer()->gameObject());
    EXPECT_FLOAT_EQ(npcs[0]->health, 30.0f);
    // 30 left of 40, so the slider stands at 0.75.
    EXPECT_FLOAT_EQ(npcs[0]->npcCanvas->healthSlider->value(), 0.75f);
    EXPECT_EQ(npcs[0]->chasedObject.get(), &ActivePlayer()->gameObject());
    // Checked with no step since the hit: the call itself sets the whole group chasing, though
    // only the NPC that was hit is given a target.
    for (NPC* npc : npcs) EXPECT_EQ(npc->npcState, NPCState::Chasing);
    Play(1.2, kStep);
    // The others had no target: at their next chase step they found nothing and went back.
    EXPECT_EQ(npcs[0]->npcState, NPCState::Chasing);
    EXPECT_EQ(npcs[1]->npcState, NPCState::NonAgressive);
    EXPECT_EQ(npcs[2]->npcState, NPCState::NonAgressive);
    EXPECT_LT(glm::distance(npcs[0]->agent->destination(), ActivePlayer()->transform().position()), 1.5f);
}

TEST_F(NpcStateMachineTest, ThePlayerInTheLeashOnlyStartsNoChaseButIsWhatDoWeChasePicks) {
    StartNpcScene();
    PutPlayer({0, 0, -20});
    NpcArea* area = Group({0, 0, 6}, 2, "pirateMelee", NPCAttackType::Melee, 3.0f, 10.0f);
    Play(1.5, kStep);
    // 6 from the centre: outside the aggro of 3, inside the leash of 10.
    PutPlayer({0, 0, 0});
    Steps(3);
    ASSERT_TRUE(area->green->isPlayerInTrigger);
    ASSERT_FALSE(area->blue->isPlayerInTrigger);
    const std::vector<NPC*> npcs = Members(*area);
    for (NPC* npc : npcs) EXPECT_EQ(npc->npcState, NPCState::NonAgressive);
    // Called directly on one NPC, since nothing else would start a chase here. It takes the player
    // because the green bounds hold it.
    npcs[1]->DoWeChase();
    EXPECT_EQ(npcs[1]->npcState, NPCState::Chasing);
    EXPECT_EQ(npcs[1]->chasedObject.get(), &ActivePlayer()->gameObject());
    // Unlike a hit, this choice concerns one NPC and does not rouse the group.
    EXPECT_EQ(npcs[0]->npcState, NPCState::NonAgressive);
}

TEST_F(NpcStateMachineTest, WithThePlayerAwayAnNpcWithOnlyEnemiesInFrontGoesBackToWanderingAtOnce) {
    StartNpcScene();
    PutPlayer({0, 0, -20});
    NpcArea* area = Group({0, 0, 6}, 2);
    Play(1.5, kStep);
    const std::vector<NPC*> npcs = Members(*area);
    // State and sensor list are filled by hand, so the NPC is chasing with no target and has only
    // a fellow enemy in front, which is nothing to attack.
    npcs[0]->npcState = NPCState::Chasing;
    npcs[0]->infrontOfNpcTrigger->objectsInsideTrigger.emplace_back(&npcs[1]->gameObject());
    LogCapture log;
    npcs[0]->DoWeChase();
    // Read with no step in between: DoWeChase itself gives the chase up. The log line below shows
    // that it came through this branch.
    EXPECT_EQ(npcs[0]->npcState, NPCState::NonAgressive);
    EXPECT_EQ(log.Count("this should be called here sometimes"), 1);
    Play(0.15, kStep);
    EXPECT_TRUE(NearAPoint(*area, npcs[0]->agent->destination()));
}

TEST_F(NpcStateMachineTest, ANewEnemyIsSwitchedOffAfterPointEightSecondsAndOnAgainByTheNextCheckThatFindsThePlayerNear) {
    StartNpcScene();
    PutPlayer({0, 0, -20});
    NpcArea* near = Group({0, 0, 10}, 1);
    NpcArea* far = Group({0, 0, 25}, 1);
    NPC* npc = Members(*near).front();
    NPC* distant = Members(*far).front();
    PutPlayer({0, 0, -30});  // about 40 from the near one, 55 from the far one

    // Just past 0.8 s. The near NPC is off too, although 40 is within the limit of 50: this first
    // switch does not look at the distance.
    Play(0.85, kStep);
    EXPECT_FALSE(npc->isEnabled);
    EXPECT_FALSE(npc->enabled());
    EXPECT_FALSE(npc->agent->enabled());
    EXPECT_FALSE(npc->npcCanvas->gameObject().activeSelf());
    EXPECT_FALSE(npc->transform().FindInChildren("Projector", true)->gameObject().activeSelf());
    // The repeating call is cancelled, not just ignored, so switching on has to schedule it anew.
    EXPECT_FALSE(npc->IsInvoking(NPCBase::kChaseStep));
    EXPECT_FALSE(npc->infrontOfNpcTrigger->enabled());

    // 1.4 s since the spawn, enough for the next distance check to have run.
    Play(0.55, kStep);
    EXPECT_TRUE(npc->isEnabled) << "the next check finds the player within 50";
    EXPECT_TRUE(npc->agent->enabled());
    EXPECT_TRUE(npc->npcCanvas->gameObject().activeSelf());
    EXPECT_TRUE(npc->IsInvoking(NPCBase::kChaseStep));
    EXPECT_TRUE(npc->infrontOfNpcTrigger->IsInvoking(InfrontOfNPCTrigger::kPoll));
    EXPECT_TRUE(NearAPoint(*near, npc->agent->destination())) << "and walks to a spawn point";
    EXPECT_FALSE(distant->isEnabled) << "more than 50 away it stays off";

    // 25 from the far NPC, which comes on, and 10 from the near one, which is still outside that
    // area's leash of 8, so no chase disturbs the test.
    PutPlayer({0, 0, 0});
    Play(0.6, kStep);
    EXPECT_TRUE(distant->isEnabled);
    // 60 from the far NPC and 45 from the near one, on either side of the limit of 50.
    PutPlayer({0, 0, -35});
    Play(0.6, kStep);
    EXPECT_FALSE(distant->isEnabled) << "off again once the player is farther than 50";
    EXPECT_TRUE(npc->isEnabled);
}

TEST_F(NpcStateMachineTest, SwitchingOnAnEnemyThatIsOnStartsNoSecondChaseStepNorSensorPoll) {
    StartNpcScene();
    PutPlayer({0, 0, -20});
    NPC* npc = SpawnAt(Spawn("pirateMelee", 1), {4, 0, 4});
    Play(1.5, kStep);
    ASSERT_TRUE(npc->isEnabled);
    // The world's scheduled calls are counted with no step until the end of the test, so only the
    // switching can change the number. A second chase step or sensor poll would raise it.
    const std::size_t pending = world().calls().pendingCount();
    npc->EnableFromTemporarily();
    QELGameManager::Instance()->ShowAllNPCs();
    EXPECT_EQ(world().calls().pendingCount(), pending);
    npc->DisableTemporarily();
    EXPECT_FALSE(npc->IsInvoking(NPCBase::kChaseStep));
    npc->EnableFromTemporarily();
    EXPECT_EQ(world().calls().pendingCount(), pending) << "off and on again: the same calls as before";
}

// An ally's body as the allies' shell is to have it: a kinematic capsule on the layer "Ally".
AllyNPC* AllyBody(engine::World& world, glm::vec3 at) {
    engine::GameObject* o = world.CreateGameObject("AllyBody");
    // Inactive until body, collider and team are set, so that nothing starts or senses it half
    // built.
    o->SetActive(false);
    o->SetLayer(engine::Layers::NameToLayer("Ally"));
    o->transform().SetPosition(at);
    auto* body = o->AddComponent<engine::Rigidbody>();
    // Kinematic and without gravity, it stays where a test puts it and moves only when its
    // position is set.
    body->isKinematic = true;
    body->useGravity = false;
    auto* capsule = o->AddComponent<engine::CapsuleCollider>();
    // Half the height of 1.8, so the capsule stands on the object's position instead of being sunk
    // to its middle.
    capsule->center = {0.0f, 0.9f, 0.0f};
    capsule->radius = 0.45f;
    capsule->height = 1.8f;
    auto* ally = o->AddComponent<AllyNPC>();
    ally->npcTeam = NpcTeam::Blue;
    ally->canBeInteractedWith = true;
    o->SetActive(true);
    return ally;
}

struct AllyNearCase {
    const char* name;
    const char* charId;
    NPCAttackType attack;
    NPCState after;  // the enemy's state once it has chosen
};

// Joins the fixture with GoogleTest's parameter interface, so each kind of enemy runs in a scene
// of its own.
class AllyNearTest : public NpcStateMachineTest, public ::testing::WithParamInterface<AllyNearCase> {};

TEST_P(AllyNearTest, AnAllyComingNearAnIdleEnemyIsSeenByItsProximitySensorAndChosenByItsAttackType) {
    const AllyNearCase& c = GetParam();
    StartNpcScene();
    PutPlayer({0, 0, -20});
    NPC* enemy = SpawnAt(Spawn(c.charId, 1, 1, c.attack), {6, 0, 6});
    AllyNPC* ally = AllyBody(world(), {-6, 0, 6});
    Play(1.5, kStep);
    ProximityDetector* near = enemy->proximityDetector.get();
    // The ally starts 12 away. An empty list here proves that the later entry comes from the move.
    ASSERT_TRUE(near->alliedNpcsInProximity.empty());
    ally->transform().SetPosition({6, 0, 8});
    Steps(3);
    ASSERT_EQ(near->alliedNpcsInProximity.size(), 1u);
    EXPECT_EQ(near->alliedNpcsInProximity.front().get(), ally);
    EXPECT_EQ(enemy->chasedObject.get(), &ally->gameObject()) << "the live ally is its target";
    EXPECT_EQ(enemy->npcState, c.after);
    // Leaving must take the entry out again, or the enemy would go on finding an ally that is no
    // longer near.
    ally->transform().SetPosition({-6, 0, 6});
    Steps(3);
    EXPECT_TRUE(near->alliedNpcsInProximity.empty()) << "gone again";
}

// The lambda puts the case's name into the test's name. GoogleTest allows only letters, digits and
// underscores there, so a new case needs a name without spaces.
INSTANTIATE_TEST_SUITE_P(
    Kinds, AllyNearTest,
    // A cutlass runs at it; a gun or a shotgun not yet shooting looks on down the list and, at
    // its end, goes back to wandering with the ally kept as its target.
    ::testing::Values(AllyNearCase{"Melee", "pirateMelee", NPCAttackType::Melee, NPCState::Chasing},
                      AllyNearCase{"Gunner", "pirateGunner", NPCAttackType::SubmachineRanged, NPCState::NonAgressive},
                      AllyNearCase{"Shotgunner", "pirateShotgun", NPCAttackType::ShotgunRanged, NPCState::NonAgressive}),
    [](const ::testing::TestParamInfo<AllyNearCase>& info) { return std::string(info.param.name); });

TEST_F(NpcStateMachineTest, AnAllyStandingInFrontOfAnEnemyIsListedByItsFrontSensorAndAttacked) {
    StartNpcScene();
    PutPlayer({0, 0, -20});
    NPC* enemy = SpawnAt(Spawn("pirateMelee", 1), {6, 0, 6});
    Play(1.5, kStep);
    // Without an area there is no spawn point to walk to, so the NPC stays where it is stopped and
    // the ally remains in front of it.
    enemy->npcArea.reset();
    enemy->StopNpcAtSpot(false, true);
    // glm takes w first, so this is the identity rotation: the NPC faces +z, where the ally is
    // then placed 1.2 away.
    enemy->transform().SetRotation(glm::quat(1, 0, 0, 0));
    AllyNPC* ally = AllyBody(world(), enemy->transform().position() + glm::vec3(0, 0, 1.2f));
    InfrontOfNPCTrigger* sensor = enemy->infrontOfNpcTrigger.get();
    // The front sensor acts once per interval of eachX seconds, so the wait is one whole interval
    // and half a second of slack.
    ASSERT_TRUE(StepUntil([&] { return sensor->attacksCount > 0; }, sensor->eachX + 0.5));
    EXPECT_TRUE(sensor->Contains(&ally->gameObject()));
    EXPECT_EQ(enemy->chasedObject.get(), &ally->gameObject());
    EXPECT_EQ(enemy->npcState, NPCState::IsAttacking);
}

}  // namespace
}  // namespace npc_tests
