// An enemy's attacks and what they do to the player (the melee hit on the swing's event, the
// gun's burst and the shotgun's pellets from the object pool), the front sensor's attack clock,
// projectiles, hits on an enemy, the knock-back, and the death with its rewards, once.

#include "engine/render/ParticleSystem.h"
#include "engine/scene/ObjectPool.h"
#include "game/core/records/StorageKeys.h"
#include "game/npc/AllyNPC.h"
#include "game/npc/DamagePlayerOnCollision.h"
#include "game/npc/MoveToTransform.h"
#include "game/player/carry/DoubleCoins.h"
#include "game/player/carry/PickupBase.h"
#include "game/poi/ChestPoi.h"
#include "game/progression/ChestPickup.h"
#include "tests/game/npc/NpcSceneFixture.h"

namespace npc_tests {
namespace {

// The tests set up a scene with the player and hand-placed enemies, step it in small fixed steps,
// and read health, bullets, drops and the stored profile. An attack starts at the enemy's front
// sensor: its clock looks for a target at set intervals, the enemy takes that target as the chased
// object, and then swings, shoots or uses a special ability. Bullets are moved by one component
// and do their damage through another. In the other direction a hit on an enemy just lowers its
// health, and the death with its rewards follows in the next frame. StepUntil waits for an event
// up to a time limit, while Play lets a fixed time pass.
class NpcCombatTest : public NpcSceneFixture {
protected:
    // The player at the origin and an enemy of `data` standing `distance` along +z, turned to
    // face it (so the player stands in the enemy's front sensor).
    NPC* Facing(SpawnDataNPC data, float distance) {
        PutPlayer({0, 0, 0});
        NPC* npc = SpawnAt(data, {0, 0, distance});
        // A new enemy looks along +z, away from a player at the origin; half a turn about the y
        // axis makes it look back along -z.
        npc->transform().SetRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
        return npc;
    }
    float HealthNow() { return Health()->currentHealth; }
    // Counts the movers that also do damage, so a mover used for something else is left out.
    // Bullets returned to the pool are inactive and not found, which makes this the number in
    // flight.
    static int LiveBullets() {
        int n = 0;
        for (MoveToTransform* mover : engine::Object::FindObjectsOfType<MoveToTransform>())
            n += mover->GetComponent<DamagePlayerOnCollision>() != nullptr ? 1 : 0;
        return n;
    }
};

TEST_F(NpcCombatTest, AMeleeEnemyHitsThePlayerOnceEveryAttackIntervalOnItsSwingsHit) {
    StartNpcScene();
    NPC* npc = Facing(Spawn("pirateMelee", 1), 1.6f);
    const float full = HealthNow();
    ASSERT_TRUE(StepUntil([&] { return HealthNow() < full; }, 4.0)) << "the clock fires and the swing lands";
    EXPECT_FLOAT_EQ(full - HealthNow(), 6.0f) << "level 1's melee damage";
    EXPECT_EQ(npc->chasedObject.get(), &ActivePlayer()->gameObject());
    const double firstHit = engine::Time::time();
    // The comparison is strict, so health standing at exactly full - 6 does not satisfy it and a
    // second hit is needed.
    ASSERT_TRUE(StepUntil([&] { return HealthNow() < full - 6.0f; }, 3.0));
    // Measured from hit to hit: the delay between the clock firing and the swing landing is in
    // both times and cancels out.
    EXPECT_NEAR(engine::Time::time() - firstHit, npc->infrontOfNpcTrigger->eachX, 0.05);
    EXPECT_FLOAT_EQ(full - HealthNow(), 12.0f);
    EXPECT_EQ(npc->infrontOfNpcTrigger->attacksCount, 2);
}

TEST_F(NpcCombatTest, AnAttackClockThatFindsNothingInFrontWaitsAWholeIntervalForTheNextLook) {
    StartNpcScene();
    PutPlayer({0, 0, 0});
    NPC* npc = SpawnAt(Spawn("pirateMelee", 1), {0, 0, 1.6f});  // facing away from the player
    InfrontOfNPCTrigger* sensor = npc->infrontOfNpcTrigger.get();
    Play(1.5, kStep);
    const float full = HealthNow();
    // Just after a look that found nobody, the enemy turns to the player.
    ASSERT_TRUE(StepUntil([&] { return sensor->elapsed < 0.15f && sensor->elapsed > 0.05f; }, 3.0));
    npc->transform().SetRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
    // The enemy turned with less than 0.15 s on the clock, so after eachX - 0.4 more the clock
    // stands below eachX - 0.25. The next look is still at least a quarter of a second away.
    Play(sensor->eachX - 0.4, kStep);
    EXPECT_FLOAT_EQ(HealthNow(), full) << "no attack before the next look";
    EXPECT_EQ(sensor->attacksCount, 0);
    // The look comes within about 0.35 s; the rest of the second leaves room for the swing to
    // land.
    ASSERT_TRUE(StepUntil([&] { return HealthNow() < full; }, 1.0));
}

TEST_F(NpcCombatTest, WithThePlayerAndAnAllyInFrontAnEnemyAttacksThePlayer) {
    StartNpcScene();
    NPC* npc = Facing(Spawn("pirateMelee", 1), 1.6f);
    engine::GameObject* allyObject = world().CreateGameObject("Ally");
    allyObject->transform().SetPosition({0.5f, 0, 0.8f});
    auto* ally = allyObject->AddComponent<AllyNPC>();
    ally->npcTeam = NpcTeam::Blue;
    ally->canBeInteractedWith = true;
    // Put at the very front of the sensor's list, so an enemy that simply took the first object it
    // finds would attack the ally and fail the test.
    npc->infrontOfNpcTrigger->objectsInsideTrigger.insert(npc->infrontOfNpcTrigger->objectsInsideTrigger.begin(),
                                                          engine::Ref<engine::GameObject>(allyObject));
    const float full = HealthNow();
    ASSERT_TRUE(StepUntil([&] { return HealthNow() < full; }, 4.0));
    EXPECT_EQ(npc->chasedObject.get(), &ActivePlayer()->gameObject());
    // The swing aimed at the player does not hurt the ally standing beside its path.
    EXPECT_FLOAT_EQ(ally->health, 100.0f);
}

TEST_F(NpcCombatTest, AGunnerFiresFivePooledBulletsAFifthOfASecondApartEachHittingThePlayerOnce) {
    StartNpcScene();
    NPC* gunner = Facing(Spawn("pirateGunner", 1, 1, NPCAttackType::SubmachineRanged), 6.0f);
    // The interval is read after the first frames, in which the enemy sets its sensor up for its
    // kind of weapon.
    Steps(2);
    EXPECT_FLOAT_EQ(gunner->infrontOfNpcTrigger->eachX, 3.0f) << "a gunner's interval";
    const float full = HealthNow();
    engine::ObjectPool& pool = engine::ObjectPool::Of(world());
    // The pool has made no bullet before the first shot, so the first copy marks the start of the
    // burst.
    ASSERT_TRUE(StepUntil([&] { return pool.CopyCount({"NpcBullet"}) > 0; }, 5.0));
    const double firstShot = engine::Time::unscaledTime();
    const MoveToTransform* first = engine::Object::FindObjectsOfType<MoveToTransform>().front();
    EXPECT_NEAR(first->transform().localScale().x, 0.5f, 1e-4f) << "half the template's scale";
    const DamagePlayerOnCollision* damage = first->GetComponent<DamagePlayerOnCollision>();
    EXPECT_FLOAT_EQ(damage->dmg, 4.0f);
    EXPECT_FALSE(damage->isAllied);
    EXPECT_FLOAT_EQ(first->speed, gunner->bulletSpeed);
    // Times are relative to the first shot, which is already counted as 0. A further shot is
    // recognised by the pool making another copy. That works because no bullet is back for reuse
    // before the fifth is fired, as the five free copies at the end confirm.
    std::vector<double> shots{0.0};
    // The burst ends 0.8 s after its first shot, so 1.5 s would also show a sixth bullet if there
    // were one.
    while (engine::Time::unscaledTime() < firstShot + 1.5) {
        Steps(1);
        if (pool.CopyCount({"NpcBullet"}) > static_cast<int>(shots.size()))
            shots.push_back(engine::Time::unscaledTime() - firstShot);
    }
    ASSERT_EQ(shots.size(), 5u);
    for (std::size_t i = 1; i < 5; ++i) EXPECT_NEAR(shots[i], 0.2 * static_cast<double>(i), 0.03);
    EXPECT_FLOAT_EQ(full - HealthNow(), 5 * 4.0f) << "every bullet hit once";
    Play(1.4, kStep);  // 2 s after the last shot, before the next burst 3 s after the first
    EXPECT_EQ(LiveBullets(), 0) << "back in the pool";
    EXPECT_EQ(pool.FreeCount({"NpcBullet"}), 5);
}

TEST_F(NpcCombatTest, AShotgunnerFiresFivePelletsAtOnceAFifthOfASecondIntoItsAttack) {
    StartNpcScene();
    Facing(Spawn("pirateShotgun", 1, 1, NPCAttackType::ShotgunRanged), 5.0f);
    const float full = HealthNow();
    ASSERT_TRUE(StepUntil([&] { return LiveBullets() > 0; }, 5.0));
    // All five are there in the very step in which the first appears, unlike the gunner's burst
    // with its gaps.
    EXPECT_EQ(LiveBullets(), 5);
    for (MoveToTransform* pellet : engine::Object::FindObjectsOfType<MoveToTransform>())
        EXPECT_NEAR(pellet->transform().localScale().x, 1.0f, 1e-4f) << "the template's scale";
    Play(1.0, kStep);
    // Between one and five pellets may hit, so the loss lies between 4 and 20.
    EXPECT_LE(full - HealthNow(), 5 * 4.0f);
    EXPECT_GE(full - HealthNow(), 4.0f) << "the first pellet flies at the player";
}

// One shot and one target. The name becomes the test's name, and hurts decides all the outcomes
// together: the loss of 7 health, the spent shot and its didDamage mark.
struct ProjectileCase {
    const char* name;
    bool allied;       // shot by an ally
    const char* hits;  // what stands in its way behind a wall: "player", "ally", "enemy", "dyingEnemy"
    bool hurts;        // the target loses the shot's damage, and the shot is spent
};

class ProjectileTest : public NpcCombatTest, public ::testing::WithParamInterface<ProjectileCase> {};

TEST_P(ProjectileTest, AShotHurtsOnlyALiveTargetOfTheOtherSideOnceAndFliesOnThroughEverythingElse) {
    const ProjectileCase& c = GetParam();
    StartNpcScene();
    // Parked far off the line of fire, so that in the other cases the shot can't meet the player.
    // The player case moves it back in front.
    PutPlayer({20, 0, -20});
    const std::string kind = c.hits;
    // Points at the health field of whichever target the case builds, so the checks below are the
    // same for player, ally and enemy.
    float* health = nullptr;
    if (kind == "player") {
        PutPlayer({0, 0, 6});
        health = &Health()->currentHealth;
    } else if (kind == "ally") {
        engine::GameObject* o = world().CreateGameObject("Ally");
        o->transform().SetPosition({0, 0, 6});
        // Kinematic, so the ally stays where it was put and does not fall or get pushed out of the
        // shot's line.
        o->AddComponent<engine::Rigidbody>()->isKinematic = true;
        auto* capsule = o->AddComponent<engine::CapsuleCollider>();
        capsule->center = {0, 0.9f, 0};
        auto* ally = o->AddComponent<AllyNPC>();
        ally->npcTeam = NpcTeam::Blue;
        health = &ally->health;
    } else {
        NPC* enemy = SpawnAt(Spawn("pirateMelee", 1), {0, 0, 6});
        SpawnAt(Spawn("pirateMelee", 1), {-15, 0, -15});  // no conquest if it dies
        // Only the flag is cleared and the health stays as it was, so a loss would still be seen
        // if the shot counted.
        if (kind == "dyingEnemy") enemy->isAlive = false;
        health = &enemy->health;
    }
    engine::GameObject* wall = world().CreateGameObject("Wall");
    // Halfway between the shot's start and the target at z = 6, and tall enough, from -0.5 to 2.5,
    // to stand across the shot's height of 1.
    wall->transform().SetPosition({0, 1, 3});
    wall->AddComponent<engine::BoxCollider>()->size = {3, 3, 0.3f};
    Steps(2);
    const float before = *health;

    // The identity rotation, with w first in glm's constructor, lets the shot fly straight along
    // +z.
    engine::GameObject* shot = engine::Object::Instantiate(engine::TemplateRef{"NpcBullet"}, {0, 1, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(shot, nullptr);
    auto* damage = shot->GetComponent<DamagePlayerOnCollision>();
    // Side and damage are set before the first step, so the shot can't hit anything with the
    // template's values.
    damage->isAllied = c.allied;
    damage->dmg = 7.0f;
    Play(0.8, kStep);
    EXPECT_FLOAT_EQ(before - *health, c.hurts ? 7.0f : 0.0f);
    EXPECT_EQ(shot->activeSelf(), !c.hurts);
    EXPECT_EQ(damage->didDamage, c.hurts);
    if (!c.hurts) {
        // The target stands at 6; being beyond 8 shows that the shot went through it and did not
        // just stop short, which would leave the health unchanged as well.
        EXPECT_GT(shot->transform().position().z, 8.0f) << "it flew on past";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sides, ProjectileTest,
    ::testing::Values(ProjectileCase{"EnemyShotHitsThePlayerPastAWall", false, "player", true},
                      ProjectileCase{"EnemyShotHitsAnAlly", false, "ally", true},
                      ProjectileCase{"EnemyShotPassesAnEnemy", false, "enemy", false},
                      ProjectileCase{"AllyShotPassesThePlayer", true, "player", false},
                      ProjectileCase{"AllyShotHitsAnEnemy", true, "enemy", true},
                      ProjectileCase{"AllyShotPassesADyingEnemy", true, "dyingEnemy", false}),
    [](const ::testing::TestParamInfo<ProjectileCase>& info) { return std::string(info.param.name); });

// The way to the target plus its offset is about 40.05 long, which takes 0.47 s at a speed of 85.
// After 0.44 s some 37.4 are covered and over 2.6 remain; at 0.5 s the mover has arrived.
TEST_F(NpcCombatTest, AMoverAt85ReachesATarget40AwayInAboutHalfASecondAndThenRidesWithIt) {
    StartNpcScene();
    engine::GameObject* target = world().CreateGameObject("Target");
    target->transform().SetPosition({40, 0, 0});
    engine::GameObject* shot = world().CreateGameObject("Shot");
    auto* mover = shot->AddComponent<MoveToTransform>();
    mover->targetToMoveTo = &target->transform();
    mover->offset = {0, 2, 0};
    Play(0.44, kStep);
    EXPECT_GT(glm::distance(shot->transform().position(), glm::vec3(40, 2, 0)), 1.0f);
    Play(0.06, kStep);
    ExpectNear(shot->transform().position(), {40, 2, 0});
    target->transform().SetPosition({41, 0, 0});
    // One step is enough to follow the target's jump, as the distance of 1 is less than the mover
    // covers in that step or it is already attached.
    Steps(1);
    ExpectNear(shot->transform().position(), {41, 2, 0});
}

TEST_F(NpcCombatTest, AHitTakesHealthAndIsIgnoredOnceTheNpcIsDyingOrDead) {
    StartNpcScene();
    PutPlayer({0, 0, -20});
    NPC* npc = SpawnAt(Spawn("pirateMelee", 2), {5, 0, 5});
    npc->OnGetHitByEnemy(4.0f, &ActivePlayer()->gameObject());
    EXPECT_FLOAT_EQ(npc->health, 50.0f);  // 54 at level 2
    // Being hit also makes the attacker the enemy's target.
    EXPECT_EQ(npc->chasedObject.get(), &ActivePlayer()->gameObject());
    npc->wasKilled = true;
    npc->OnGetHitByEnemy(4.0f, &ActivePlayer()->gameObject());
    EXPECT_FLOAT_EQ(npc->health, 50.0f);
    // Reset so that the two marks are tested one at a time: wasKilled alone blocks a hit, and so
    // does isAlive being false alone.
    npc->wasKilled = false;
    npc->isAlive = false;
    npc->OnGetHitByEnemy(4.0f, &ActivePlayer()->gameObject());
    EXPECT_FLOAT_EQ(npc->health, 50.0f);
}

TEST_F(NpcCombatTest, TheKnockbackPushesTheNpcThreeQuartersOfAUnitAwayFromThePlayer) {
    StartNpcScene();
    PutPlayer({0, 0, 0});
    NPC* npc = SpawnAt(Spawn("pirateMelee", 1), {3, 0, 4});
    Steps(1);
    const glm::vec3 before = npc->transform().position();
    npc->KnockbackEffect();
    Play(0.1, kStep);
    // The direction from the player to the enemy is (3, 0, 4) / 5 = (0.6, 0, 0.8), so the expected
    // shift is (0.45, 0, 0.6).
    ExpectNear(npc->transform().position() - before, glm::vec3(0.6f, 0.0f, 0.8f) * 0.75f, 0.03f);
}

TEST_F(NpcCombatTest, ADeathRunsOnceAndGivesExperienceTheKillStatisticTheCashDropAndTheCorpse) {
    StartNpcScene();
    PutPlayer({0, 0, -20});
    NPC* npc = SpawnAt(Spawn("pirateMelee", 1), {5, 0, 5});
    SpawnAt(Spawn("pirateMelee", 1), {-5, 0, 5});  // still alive: no conquest here
    Play(1.5, kStep);  // past the first culling switch
    // Read before the hit, so the test checks the gain of 10 and does not depend on what the
    // profile held at the start.
    const int exp = PlayerProfile::Instance()->player.playerExp;
    npc->OnGetHitByEnemy(100.0f, &ActivePlayer()->gameObject());
    EXPECT_TRUE(npc->isAlive) << "the death is the next frame's";
    Steps(1);
    EXPECT_TRUE(npc->wasKilled);
    EXPECT_FALSE(npc->isAlive);
    EXPECT_EQ(PlayerProfile::Instance()->player.playerExp, exp + 10);
    EXPECT_EQ(AttributeValue(*StoredProfile(), StorageKeys::kStatTotalKills), "1") << "saved";
    ASSERT_FALSE(npc->ragdollRbs.empty());
    // While the enemy lived its animation moved the body parts. For the fall each part has to be
    // simulated, and it gets a layer of its own.
    for (const engine::Ref<engine::Rigidbody>& part : npc->ragdollRbs) {
        EXPECT_TRUE(part->enabled());
        EXPECT_FALSE(part->isKinematic);
        EXPECT_EQ(part->gameObject().layer(), engine::Layers::NameToLayer("Ragdolled"));
    }
    // The living enemy's capsule and animation are switched off, or they would hold up or
    // overwrite the falling body.
    EXPECT_FALSE(npc->GetComponent<engine::CapsuleCollider>()->enabled());
    EXPECT_FALSE(npc->animationPlayer->enabled());
    EXPECT_FALSE(npc->npcCanvas->gameObject().activeSelf());
    ASSERT_FALSE(npc->meshRenderers.empty());
    EXPECT_EQ(npc->meshRenderers.front()->materials.front().shader(), engine::ShaderKind::ToonGreyscale);
    const std::vector<PickupBase*> drops = engine::Object::FindObjectsOfType<PickupBase>();
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops.front()->amountToGive, 5) << "level 1's cash";
    EXPECT_TRUE(drops.front()->shouldGoToInventory);
    // The corpse falls over, away from the player.
    const engine::Transform* head = npc->transform().FindInChildren("Head", true);
    ASSERT_NE(head, nullptr);
    const glm::vec3 headBefore = head->position();
    Play(1.5, kStep);
    EXPECT_LT(head->position().y, headBefore.y - 0.8f);
    // Distances are taken from the origin, not from the player. The player is at (0, -20) and the
    // enemy at (5, 5), so a push away from the player points mostly along +z and also leads away
    // from the origin.
    EXPECT_GT(glm::length(glm::vec2(head->position().x, head->position().z)),
              glm::length(glm::vec2(headBefore.x, headBefore.z)) + 0.3f);

    // A second death is provoked in both ways: by a direct call, and by health below zero that the
    // following frames could act on.
    npc->health = -50.0f;
    npc->OnDie();
    Steps(2);
    EXPECT_EQ(PlayerProfile::Instance()->player.playerExp, exp + 10) << "once";
    EXPECT_EQ(engine::Object::FindObjectsOfType<PickupBase>().size(), 1u);
    EXPECT_EQ(AttributeValue(*StoredProfile(), StorageKeys::kStatTotalKills), "1");
}

TEST_F(NpcCombatTest, DoubleCoinsDoublesTheDropAndFourLevelOneKillsRaiseThePlayerToLevelTwo) {
    StartNpcScene();
    PutPlayer({0, 0, -20});
    // Stays alive throughout, so the fourth kill does not leave the area without enemies.
    SpawnAt(Spawn("pirateMelee", 1), {-8, 0, 8});
    Play(1.5, kStep);
    DoubleCoins* boost = DoubleCoins::Instance();
    // The scene may already have the booster; a second one is made only if it has none.
    if (boost == nullptr) boost = world().CreateGameObject("DoubleCoins")->AddComponent<DoubleCoins>();
    // Cut down to 2, it turns level 1's drop of 5 into 10; used in full it would give 14.5.
    boost->coinsMultiplier = 2.9f;  // its whole part counts
    for (int k = 0; k < 4; ++k) {
        NPC* npc = SpawnAt(Spawn("pirateMelee", 1), {static_cast<float>(2 * k), 0, 5});
        npc->OnGetHitByEnemy(100.0f, &ActivePlayer()->gameObject());
        Steps(2);  // a new enemy's first frames: before its first culling switch
    }
    // Four kills at 10 experience each make 40, enough for the second level.
    EXPECT_EQ(PlayerProfile::Instance()->player.playerLevel, 2);
    const std::vector<PickupBase*> drops = engine::Object::FindObjectsOfType<PickupBase>();
    ASSERT_EQ(drops.size(), 4u);
    for (PickupBase* drop : drops) EXPECT_EQ(drop->amountToGive, 10);
}

TEST_F(NpcCombatTest, ABossOpensWithItsFirstUsableSpecialAttackBesideThePlayerThenFightsNormally) {
    Scene s = StartNpcScene();
    // Any template serves as the abilities' copies here: what counts is where and how many.
    s.fx->lavaAbilityPrefab = {"NpcDeathFx"};
    s.fx->aoeAbilityPrefab = {"NpcDespawnFx"};
    SpawnDataNPC data = Spawn("pirateBoss", 2, 1, NPCAttackType::Melee, true);
    data.abilities = {Abilities::Lava, Abilities::Bomb};
    data.abilityCount = 3;
    NPC* boss = Facing(data, 1.8f);
    // Despite its name this value counts up: a new boss starts with it full at 15, so its first
    // attack is a special one, and it drops to 0 once that has run.
    EXPECT_FLOAT_EQ(boss->timeUntilNextSpecialAttack, 15.0f);
    const float full = HealthNow();
    ASSERT_TRUE(StepUntil([&] { return boss->infrontOfNpcTrigger->attacksCount > 0; }, 4.0));
    // Collects the positions of the particle systems whose object carries the given template's
    // name; a copy keeps that name, so this shows which ability ran and how often.
    auto copies = [](const std::string& name) {
        std::vector<glm::vec3> at;
        for (engine::ParticleSystem* p : engine::Object::FindObjectsOfType<engine::ParticleSystem>())
            if (p->gameObject().name() == name) at.push_back(p->transform().position());
        return at;
    };
    const std::vector<glm::vec3> lava = copies("NpcDeathFx");
    ASSERT_EQ(lava.size(), 3u) << "the first usable ability, abilityCount times";
    const glm::vec3 player = ActivePlayer()->transform().position();
    // The copies land in a square that has the player at its corner, 0 to 10 further along both x
    // and z. The small margins only absorb rounding.
    for (const glm::vec3& at : lava) {
        EXPECT_GE(at.x - player.x, -1e-3f);
        EXPECT_LE(at.x - player.x, 10.001f);
        EXPECT_GE(at.z - player.z, -1e-3f);
        EXPECT_LE(at.z - player.z, 10.001f);
    }
    EXPECT_TRUE(copies("NpcDespawnFx").empty()) << "the walk stopped at the lava";
    EXPECT_FLOAT_EQ(boss->timeUntilNextSpecialAttack, 0.0f);
    Play(0.5, kStep);
    EXPECT_FLOAT_EQ(HealthNow(), full) << "no swing with the special attack";
    // Its timer grows only while it chases, so the next attack is its swing.
    ASSERT_TRUE(StepUntil([&] { return HealthNow() < full; }, 3.0));
    // The loss is exactly one swing, so neither the special attack nor its lava has taken any
    // health before it.
    EXPECT_FLOAT_EQ(full - HealthNow(), 14.4f) << "level 2's boss melee damage";
}

TEST_F(NpcCombatTest, ABossWhoseAbilityWouldPlaceNothingSwingsInstead) {
    Scene s = StartNpcScene();
    s.fx->lavaAbilityPrefab = {"NpcDeathFx"};
    SpawnDataNPC data = Spawn("pirateBoss", 2, 1, NPCAttackType::Melee, true);
    data.abilities = {Abilities::Lava};
    // Lava has its template and would be usable, but zero copies of it would do nothing. The boss
    // must then fall through to its swing and not waste the attack.
    data.abilityCount = 0;
    Facing(data, 1.8f);
    const float full = HealthNow();
    ASSERT_TRUE(StepUntil([&] { return HealthNow() < full; }, 4.0));
    EXPECT_FLOAT_EQ(full - HealthNow(), 14.4f);
}

// What the boss is told to drop and what it really drops are kept apart, because in a dungeon the
// area overrules the spawn data.
struct BossDropCase {
    const char* name;
    Area area;
    bool gate;             // the scene has a gate
    CarryableType given;   // the spawn data's drop kind
    const char* dropped;   // the template of the drop
    bool chestShown;       // the area's boss chest appears
};

class BossDropTest : public NpcCombatTest, public ::testing::WithParamInterface<BossDropCase> {};

TEST_P(BossDropTest, ABossDropsItsPickupStandingAtARandomHeadingAndShowsTheBossChestOutsideTheDungeons) {
    const BossDropCase& c = GetParam();
    gamecore_tests::SceneSetup setup;
    setup.area = c.area;
    setup.specifics = c.gate;  // with a GateUnlock
    StartNpcScene(setup);
    PutPlayer({0, 0, -20});
    engine::GameObject* chestObject = world().CreateGameObject("BossChest");
    auto* chest = chestObject->AddComponent<ChestPoi>();
    // Hidden first and then handed to the game manager, so that finding it active later can only
    // come from the boss's death.
    chestObject->SetActive(false);
    QELGameManager::Instance()->chestPoiForBoss = chest;
    SpawnDataNPC data = Spawn("pirateBoss", 2, 1, NPCAttackType::Melee, true);
    data.OnDieCarryableTypeGiven = c.given;
    data.chestTierThisUnitGivesOnDeath = ChestTier::Rare;
    NPC* boss = SpawnAt(data, {4, 0, 4});
    // The boss's own chest template. The dungeon cases expect it although their spawn data says
    // Cash, and the island cases expect it not to appear.
    boss->pickupBaseChest = {"SkullPickup"};
    Play(1.5, kStep);
    // Opened after the scene has settled and just before the killing hit, so it holds the messages
    // of the death and not those of the setup.
    LogCapture log;
    boss->OnGetHitByEnemy(1000.0f, &ActivePlayer()->gameObject());
    Steps(2);
    EXPECT_NE(log.Find("BOSS NPC DIED!!!!!!"), nullptr);
    std::vector<PickupBase*> drops = engine::Object::FindObjectsOfType<PickupBase>();
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops.front()->gameObject().name(), c.dropped);
    // The tier is checked when the drop is a chest pickup. Otherwise the spawn data must not have
    // asked for a chest, so a wrong kind of drop does not slip past the tier check.
    if (const auto* chestDrop = dynamic_cast<const ChestPickup*>(drops.front()))
        EXPECT_EQ(chestDrop->thisChestTier, ChestTier::Rare) << "the tier of the boss's spawn data";
    else
        EXPECT_NE(c.given, CarryableType::Chest) << "a chest drop is a chest pickup";
    const glm::quat heading = drops.front()->transform().rotation();
    EXPECT_NEAR(glm::length(glm::vec4(heading.x, heading.y, heading.z, heading.w)), 1.0f, 1e-5f) << "a rotation";
    // The up axis stays up under the rotation, so the pickup stands upright whichever way it was
    // turned at random.
    ExpectNear(heading * glm::vec3(0, 1, 0), {0, 1, 0}, 1e-4f);
    EXPECT_EQ(chestObject->activeSelf(), c.chestShown);
    EXPECT_EQ(log.Find("Boss is dead") != nullptr, c.chestShown);
    // A missing gate matters in a dungeon only; the message must appear in exactly that case and
    // stay away in the others.
    const bool dungeonWithoutGate = (c.area == Area::Dungeon1 || c.area == Area::Dungeon2) && !c.gate;
    EXPECT_EQ(log.Find("the dungeon boss died and the scene has no gate to open") != nullptr, dungeonWithoutGate);
}

// The two island rows differ in the requested drop and show the chest. The two dungeon rows ask
// for the same drop and differ in the gate, which changes the message but not the pickup.
INSTANTIATE_TEST_SUITE_P(
    Areas, BossDropTest,
    ::testing::Values(
        BossDropCase{"IslandBossDropsCash", Area::Area1, true, CarryableType::Cash, "CashPickup", true},
        BossDropCase{"IslandBossDropsItsChestOfItsTier", Area::Area2, true, CarryableType::Chest, "ChestPickup", true},
        BossDropCase{"DungeonBossDropsItsChestAndOpensTheGate", Area::Dungeon1, true, CarryableType::Cash, "SkullPickup", false},
        BossDropCase{"DungeonWithoutAGateStillDropsTheChest", Area::Dungeon2, false, CarryableType::Cash, "SkullPickup", false}),
    [](const ::testing::TestParamInfo<BossDropCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace npc_tests
