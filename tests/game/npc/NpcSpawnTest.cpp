// The NPC manager and the spawn areas: the NPC level table, enemies built from their spawn data
// (model, numbers, name), spawn points that run out, conquered areas, respawns once an area is
// empty, the boss ships' cooldown at sea, despawning the dead, peasants in a conquered area.

#include <filesystem>
#include <fstream>
#include <regex>

#include "engine/core/Services.h"
#include "game/core/clock/TimeManager.h"
#include "game/core/records/StorageKeys.h"
#include "game/npc/AllyNPC.h"
#include "game/npc/NpcActivationTrigger.h"
#include "tests/game/npc/NpcSceneFixture.h"

namespace npc_tests {
namespace {

// Each test starts a scene first, which creates the manager and loads its table, and then changes
// whatever the spawn will read: the player's position, the conquered flag, the game clock or the
// level rows. That order matters because MakeArea switches its root on at the end and the area
// spawns right there. Later behaviour is driven by setting health to zero, playing frames or
// calling Init again, and is read back from the area's live NPCs, the manager's kill count and the
// saved store. Derived fixtures reuse this one for table-driven numbers and for boss ships at sea.
class NpcSpawnTest : public NpcSceneFixture {};

// Offsets on a grid three columns wide with 1.5 between neighbours, filled row by row: k = 4 gives
// column 1, row 1, so (1.5, 0, 1.5). No two offsets are equal, so each NPC can stand on a point of
// its own.
std::vector<glm::vec3> Points(int count) {
    std::vector<glm::vec3> out;
    for (int k = 0; k < count; ++k) out.push_back({static_cast<float>(k % 3) * 1.5f, 0.0f, static_cast<float>(k / 3) * 1.5f});
    return out;
}

TEST_F(NpcSpawnTest, TheLevelTableKeepsItsRowsInOrderAndLeavesOutARowThatDoesNotRead) {
    StartNpcScene();
    namespace fs = std::filesystem;
    // The process id in the folder name keeps test processes running at the same time from
    // sharing, or deleting, each other's table.
    const fs::path root = fs::temp_directory_path() / ("npc-table-" + std::to_string(::getpid()));
    fs::create_directories(root / "tables");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before LoadData reads it. Its rows cover levels out of order, one health that is not a
    // number, and level 2 given twice.
    std::ofstream(root / "tables" / "NpcTest.csv")
        << "level,npcHealth,npcDamageMelee,npcDamageRanged,npcDamageMeleeBoss,npcDamageRangedBoss,npcShipDamage,"
           "xpOnKilled,cashOnKilled\n"
           "2,50.5,6,4,12,8,18,10,5\n"
           "3,lots,7,5,14,9,20,15,7\n"
           "1,40,5.5,3,11,7,16,8,4\n"
           "2,99,9,9,9,9,9,99,99\n";
    LogCapture log;
    {
        const engine::Services::Scope tableRoot;  // the shipped content comes back as it ends
        engine::Services::SetContentRoot(root);
        manager()->csvFileName = "tables/NpcTest";
        manager()->LoadData();
    }
    fs::remove_all(root);

    // Four data rows less the unreadable one leave levels 2, 1 and 2. The repeated level stays in
    // the list, and only the lookup prefers the earlier row.
    ASSERT_EQ(manager()->npcLevels.size(), 3u);
    EXPECT_EQ(manager()->npcLevels[0].level, 2);
    EXPECT_FLOAT_EQ(manager()->npcLevels[0].npcHealth, 50.5f);
    EXPECT_EQ(manager()->npcLevels[1].level, 1);
    EXPECT_FLOAT_EQ(manager()->npcLevels[1].npcDamageMelee, 5.5f);
    EXPECT_EQ(manager()->npcLevels[1].cashOnKilled, 4);
    // The first row of a level is the one looked up.
    ASSERT_NE(manager()->FindLevel(2), nullptr);
    EXPECT_EQ(manager()->FindLevel(2)->xpOnKilled, 10);
    EXPECT_EQ(manager()->FindLevel(3), nullptr);
    EXPECT_NE(log.Find("line 3 skipped: \"npcHealth\" is \"lots\""), nullptr);
}

TEST_F(NpcSpawnTest, AnAreaSpawnsEachEntryItsCountOnFreePointsAndSkipsWithALineWhatFindsNoPoint) {
    StartNpcScene();
    // The player is moved before the area exists. From here to (6, 0, 6) is about 27 units, far
    // outside the default aggro radius of 5 and leash of 9, so no fight disturbs the counts.
    PutPlayer({0, 0, -20});
    LogCapture log;
    AreaSetup setup;
    setup.at = {6, 0, 6};
    // Two and two make four NPCs for three points. Entries are served in order, so both melee
    // pirates and one gunner get a place and the second gunner is the one skipped.
    setup.entries = {Spawn("pirateMelee", 1, 2), Spawn("pirateGunner", 2, 2, NPCAttackType::SubmachineRanged)};
    setup.points = Points(3);
    NpcArea* area = MakeArea(setup);

    const std::vector<NPC*> npcs = Members(*area);
    ASSERT_EQ(npcs.size(), 3u) << "three points, three NPCs";
    EXPECT_EQ(log.Count("has no free spawn point for \"pirateGunner\"; that spawn is skipped"), 1);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    std::vector<const engine::Transform*> taken;
    const std::regex name(R"(NPC \d{1,4} CharId:(pirateMelee|pirateGunner) // Level:[12] // isBoss:False)");
    for (NPC* npc : npcs) {
        // The chain from the top is spawn point, shell, NPC, model. The shell carries the
        // descriptive name, and its parent tells which point was taken.
        const engine::Transform* shell = npc->transform().parent();
        ASSERT_NE(shell, nullptr);
        EXPECT_TRUE(std::regex_match(shell->gameObject().name(), name)) << shell->gameObject().name();
        taken.push_back(shell->parent());
        EXPECT_EQ(npc->npcArea.get(), area);
        EXPECT_TRUE(npc->canBeInteractedWith);
        ASSERT_NE(npc->npcMesh.get(), nullptr) << "the model was made";
        EXPECT_EQ(npc->npcMesh->transform().parent(), &npc->transform());
        EXPECT_NE(npc->infrontOfNpcTrigger.get(), nullptr);
        EXPECT_FALSE(npc->ragdollRbs.empty()) << "a humanoid's ragdoll bodies";
    }
    // std::unique only finds equal neighbours, hence the sort. It returns the old end exactly when
    // no point occurs twice.
    std::sort(taken.begin(), taken.end());
    EXPECT_EQ(std::unique(taken.begin(), taken.end()), taken.end()) << "one NPC per point";
    EXPECT_EQ(npcs[0]->referenceSpawnData.charId, "pirateMelee");
    EXPECT_EQ(npcs[2]->npcAttackType, NPCAttackType::SubmachineRanged);
    // Taken points stay in the area's list, so its size is still the number of points made.
    EXPECT_EQ(area->spawnPoints.size(), 3u);
}

// One kind of NPC and the numbers expected of it. The area is part of the case because a boss gets
// different health in Area1 than elsewhere; the name becomes the suffix of the test's name.
struct LevelCase {
    const char* name;
    Area area;
    bool ship;
    bool boss;
    NPCAttackType attack;
    float health;
    float damage;
};

// The numbers of level 2 of a table whose columns are all different: health 50, melee 6,
// ranged 4, boss melee 12, boss ranged 8, ship 18.
class LevelNumbersTest : public NpcSpawnTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelNumbersTest, EachKindTakesItsHealthAndDamageFromTheRowOfItsLevel) {
    const LevelCase& c = GetParam();
    gamecore_tests::SceneSetup setup;
    setup.area = c.area;
    StartNpcScene(setup);
    // This replaces the rows loaded by StartNpcScene, so the expectations do not depend on the
    // shipped table. The level 1 row is 10 health and ones, which makes a lookup of the wrong
    // level show up in every number.
    manager()->npcLevels = {NPCLevel{1, 10, 1, 1, 1, 1, 1, 1, 1}, NPCLevel{2, 50, 6, 4, 12, 8, 18, 15, 7}};
    SpawnDataNPC data = Spawn(c.ship ? "npcShip" : (c.boss ? "pirateBoss" : "pirateMelee"), 2, 1, c.attack, c.boss);
    // Spawn leaves npcType at its default, so a ship has to be marked here.
    if (c.ship) data.npcType = NPCType::Ship;
    NPC* npc = SpawnAt(data, {5, 0, 5});
    ASSERT_NE(npc, nullptr);
    EXPECT_FLOAT_EQ(npc->maxHealth, c.health);
    EXPECT_FLOAT_EQ(npc->health, c.health);
    EXPECT_FLOAT_EQ(npc->damageToDeal, c.damage);
    EXPECT_EQ(npc->xpToGiveOnKilled, 15);
    // The drop count comes from the last number of the row, 7, and the experience from the one
    // before it, 15.
    EXPECT_EQ(npc->countOfSpawnOnDeath, 7);
    EXPECT_EQ(npc->npcType, c.ship ? NPCType::Ship : NPCType::Humanoid);
    ASSERT_NE(npc->npcCanvas.get(), nullptr);
    EXPECT_EQ(npc->npcCanvas->levelText->text, "2");
    EXPECT_FLOAT_EQ(npc->npcCanvas->healthSlider->value(), 1.0f);
}

// Health starts from the row's 50: a boss in Area1 keeps 50, a boss in Area3 and a plain ship have
// twice that, 100, and a boss ship four times, 200. Damage picks a column: 6 or 4 for ordinary
// melee or ranged, 12 or 8 for bosses, and 18 for ships, boss or not.
INSTANTIATE_TEST_SUITE_P(
    Kinds, LevelNumbersTest,
    ::testing::Values(LevelCase{"Melee", Area::Area1, false, false, NPCAttackType::Melee, 50, 6},
                      LevelCase{"Gunner", Area::Area1, false, false, NPCAttackType::SubmachineRanged, 50, 4},
                      LevelCase{"Shotgunner", Area::Area2, false, false, NPCAttackType::ShotgunRanged, 50, 4},
                      LevelCase{"BossInArea1", Area::Area1, false, true, NPCAttackType::Melee, 50, 12},
                      LevelCase{"RangedBossInArea1", Area::Area1, false, true, NPCAttackType::SubmachineRanged, 50, 8},
                      LevelCase{"BossElsewhere", Area::Area3, false, true, NPCAttackType::Melee, 100, 12},
                      LevelCase{"Ship", Area::OpenSeaWater, true, false, NPCAttackType::Melee, 100, 18},
                      LevelCase{"BossShip", Area::OpenSeaWater, true, true, NPCAttackType::Melee, 200, 18}),
    [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

TEST_F(NpcSpawnTest, AMissingModelRowSpawnsNothingAndAMissingLevelRowKeepsTheShellsNumbersEachWithALine) {
    StartNpcScene();
    LogCapture log;
    AreaSetup setup;
    setup.entries = {Spawn("noSuchModel", 1, 2)};
    setup.points = Points(4);
    NpcArea* area = MakeArea(setup);
    EXPECT_TRUE(area->activeNpcs.empty());
    // The line is logged once per NPC wanted, not once per entry, so a count of 2 gives two lines.
    EXPECT_EQ(log.Count("no model table row for \"noSuchModel\""), 2);
    Steps(1);
    EXPECT_TRUE(engine::Object::FindObjectsOfType<NPC>().empty()) << "the half-built shells are gone";
    EXPECT_EQ(area->GetRandomPoint() != nullptr, true) << "their points are free again";

    // Unlike a missing model, a missing level does not stop the spawn: the NPC is still returned,
    // with the shell's own 100 health and no experience to give.
    NPC* npc = SpawnAt(Spawn("pirateMelee", 99), {4, 0, 4});
    ASSERT_NE(npc, nullptr);
    EXPECT_NE(log.Find("the NPC level table has no row for level 99"), nullptr);
    EXPECT_FLOAT_EQ(npc->health, 100.0f);
    EXPECT_EQ(npc->xpToGiveOnKilled, 0);
}

TEST_F(NpcSpawnTest, AConqueredAreaOnlyShufflesItsPoints) {
    StartNpcScene();
    // The flag has to be set before MakeArea, since the area decides whether to spawn when it is
    // switched on.
    QELGameManager::Instance()->isCurrentAreaConquered = true;
    AreaSetup setup;
    setup.entries = {Spawn("pirateMelee", 1, 3)};
    setup.points = Points(5);
    NpcArea* area = MakeArea(setup);
    EXPECT_TRUE(area->activeNpcs.empty());
    EXPECT_EQ(area->spawnPoints.size(), 5u);
    EXPECT_TRUE(engine::Object::FindObjectsOfType<NPC>().empty());
}

TEST_F(NpcSpawnTest, AnEmptiedAreaSpawnsAgainAfterItsRespawnTimeOnFreshPointsUnlessItDoesNotRespawn) {
    StartNpcScene();
    PutPlayer({0, 0, -20});
    AreaSetup setup;
    setup.at = {5, 0, 5};
    setup.entries = {Spawn("pirateMelee", 1, 2)};
    // Six points for two NPCs leave four free while the first two bodies still occupy theirs,
    // enough for the second pair.
    setup.points = Points(6);
    setup.respawnTime = 3.0f;
    NpcArea* area = MakeArea(setup);
    // A twin of the first area that differs in name, place and the respawn switch, so the two can
    // be compared over the same frames.
    AreaSetup still = setup;
    still.name = "NoRespawn";
    still.at = {-8, 0, 5};
    still.respawns = false;
    NpcArea* once = MakeArea(still);
    // Someone stays alive far away, so the last deaths here do not conquer the area.
    ASSERT_NE(SpawnAt(Spawn("pirateMelee", 1), {-25, 0, -25}), nullptr);
    ASSERT_EQ(area->activeNpcs.size(), 2u);
    ASSERT_EQ(once->activeNpcs.size(), 2u);

    const std::vector<NPC*> first = Members(*area);
    for (NPC* npc : first) npc->health = 0.0f;
    for (NPC* npc : Members(*once)) npc->health = 0.0f;
    // Setting health to zero does not remove anyone by itself; the NPCs notice it in the frames
    // played here, and the area's list is empty afterwards.
    Steps(2);
    EXPECT_TRUE(area->activeNpcs.empty());
    EXPECT_TRUE(once->activeNpcs.empty());
    // The wait is bracketed: 2.9 s plus the few frames since the deaths is still short of 3 s, and
    // another 0.2 s takes it past.
    Play(2.9, kStep);
    EXPECT_TRUE(area->activeNpcs.empty()) << "not before 3 s";
    Play(0.2, kStep);
    const std::vector<NPC*> second = Members(*area);
    ASSERT_EQ(second.size(), 2u);
    for (NPC* npc : second) {
        EXPECT_TRUE(npc->isAlive);
        EXPECT_EQ(std::count(first.begin(), first.end(), npc), 0);
        // The dead are still under their points at this time, so a point reused too early would
        // have two children.
        EXPECT_EQ(npc->transform().parent()->parent()->childCount(), 1) << "a fresh point, not a dead one's";
    }
    Play(5.0, kStep);
    EXPECT_TRUE(once->activeNpcs.empty());
}

TEST_F(NpcSpawnTest, ADeadNpcIsCountedAtOnceAndHiddenUnderItsPointFourAndAHalfSecondsLater) {
    StartNpcScene();
    PutPlayer({0, 0, -20});
    NPC* npc = SpawnAt(Spawn("pirateMelee", 1), {5, 0, 5});
    ASSERT_NE(npc, nullptr);
    // The shell is fetched while the NPC lives and stays valid afterwards, because despawning
    // switches the objects off and does not destroy them.
    engine::GameObject* shell = &npc->transform().parent()->gameObject();
    npc->health = 0.0f;
    Steps(1);
    EXPECT_EQ(manager()->killedNPCCount, 1) << "counted when the death starts";
    EXPECT_TRUE(shell->activeSelf());
    // One frame plus 4.4 s is just under the 4.5 s delay, and the next 0.2 s crosses it.
    Play(4.4, kStep);
    EXPECT_TRUE(shell->activeSelf());
    Play(0.2, kStep);
    EXPECT_FALSE(shell->activeSelf());
    EXPECT_FALSE(npc->gameObject().activeSelf());
    EXPECT_FALSE(npc->canBeInteractedWith);
    EXPECT_FALSE(npc->isEnabled);
    EXPECT_FALSE(npc->chasedObject);
    EXPECT_EQ(npc->npcState, NPCState::NonAgressive);
    EXPECT_EQ(shell->transform().parent()->childCount(), 1) << "still under its point";

    // An NPC destroyed before its delay is only counted.
    NPC* other = SpawnAt(Spawn("pirateMelee", 1), {-5, 0, 5});
    manager()->DespawnNPC(other, 1.0f);
    // The whole shell goes while its one-second despawn is pending. When the delay runs out there
    // is nothing left to hide, and the count of 2 is this NPC plus the first one.
    engine::Object::Destroy(&other->transform().parent()->gameObject());
    Play(1.2, kStep);
    EXPECT_EQ(manager()->killedNPCCount, 2);
}

TEST_F(NpcSpawnTest, AConqueredAreaGetsOnePeasantPerSpawnAreaThatNobodyFights) {
    StartNpcScene();
    QELGameManager::Instance()->isCurrentAreaConquered = true;
    AreaSetup a;
    a.entries = {Spawn("pirateMelee", 1, 2)};
    a.points = Points(3);
    a.at = {6, 0, 0};
    MakeArea(a);
    a.name = "Second";
    a.at = {-6, 0, 0};
    MakeArea(a);
    // The peasants come after a delay of 0.1 s: none at 0.05 s, and one for each of the two areas
    // by 0.15 s.
    manager()->SpawnPeasantNpc();
    Play(0.05, kStep);
    EXPECT_TRUE(engine::Object::FindObjectsOfType<NPC>().empty()) << "0.1 s later";
    Play(0.1, kStep);
    const std::vector<NPC*> peasants = engine::Object::FindObjectsOfType<NPC>();
    ASSERT_EQ(peasants.size(), 2u);
    for (NPC* p : peasants) {
        EXPECT_FALSE(p->canBeInteractedWith);
        EXPECT_NE(p->npcArea.get(), nullptr);
        EXPECT_EQ(p->referenceSpawnData.charId, "npcPeasant");
        EXPECT_FALSE(p->npcCanvas->gameObject().activeSelf());
    }
    Play(2.0, kStep);
    for (NPC* p : peasants) EXPECT_TRUE(p->isEnabled) << "never culled";
}

TEST_F(NpcSpawnTest, AnAllyWithoutAFollowSpotLooksForTheFirstEmptyOneEveryFrameWithoutPilingUpTheSpots) {
    StartNpcScene();
    engine::GameObject* taken = world().CreateGameObject("SpotTaken");
    taken->SetTag(AllyNPC::kFollowTag);
    // A spot counts as taken when it has a child, so an otherwise empty object is enough to occupy
    // it.
    world().CreateGameObject("Occupant")->transform().SetParent(&taken->transform());
    engine::GameObject* ally = world().CreateGameObject("Ally");
    auto* npc = ally->AddComponent<AllyNPC>();
    npc->npcTeam = NpcTeam::Blue;
    Steps(5);
    // Five frames of searching would leave five entries for the one spot if the list were not
    // emptied before each search.
    EXPECT_EQ(npc->followTransforms.size(), 1u) << "looked again every frame, the list emptied first";
    EXPECT_FALSE(npc->followTransform) << "the only spot is taken";
    engine::GameObject* free = world().CreateGameObject("SpotFree");
    free->SetTag(AllyNPC::kFollowTag);
    Steps(1);
    EXPECT_EQ(npc->followTransforms.size(), 2u);
    EXPECT_EQ(npc->followTransform.get(), free);
    Steps(3);
    EXPECT_EQ(npc->followTransforms.size(), 2u) << "with a spot it stops looking";
}

// Boss ship tests on the open sea. Respawning is off in their areas, so ships appear only when an
// area is switched on or when a test calls Init, and the clock alone decides whether the boss is
// due.
class BossShipAtSea : public NpcSpawnTest {
protected:
    // Needs a scene already started. Nine points are ample for three rounds of spawning: two
    // ships, then the escort alone, then both again, five in all.
    NpcArea* SeaArea() {
        AreaSetup sea;
        sea.at = {10, 0, 10};
        SpawnDataNPC boss = Spawn("npcShipBoss", 3, 1, NPCAttackType::Melee, true);
        SpawnDataNPC escort = Spawn("npcShip", 1, 1);
        sea.entries = {boss, escort};
        sea.points = Points(9);
        sea.respawns = false;
        return MakeArea(sea);
    }
    static int Bosses(const NpcArea& area) {
        int n = 0;
        for (NPC* npc : Members(area)) n += npc->Boss ? 1 : 0;
        return n;
    }
};

TEST_F(BossShipAtSea, ABossShipSpawnsAgainOnlyMoreThan300GameSecondsAfterItsLastSpawn) {
    gamecore_tests::SceneSetup setup;
    setup.area = Area::OpenSeaWater;
    setup.clock = true;
    Scene s = StartNpcScene(setup);
    // The time is set before the area is made because the spawn writes it into the cooldown
    // record.
    s.clock->gameWorldTime = 1000.0;
    NpcArea* area = SeaArea();
    ASSERT_EQ(area->activeNpcs.size(), 2u);
    EXPECT_EQ(Bosses(*area), 1);
    for (NPC* npc : Members(*area)) EXPECT_EQ(npc->npcType, NPCType::Ship);
    EXPECT_EQ(area->spawnDataNpc[0].charId, "npcShipBoss") << "the entry names the ship model from now on";
    const std::string saved = store().GetString(StorageKeys::kBossShipCooldowns);
    EXPECT_EQ(saved, R"([{"shipId":"BossShipSpawnCooldown_3","startingGameWorldTime":1000}])");

    s.clock->gameWorldTime = 1300.0;
    // 1300 - 1000 is exactly 300, which is not enough, so only the escort is added: two ships
    // become three.
    area->Init();
    EXPECT_EQ(Bosses(*area), 1) << "300 s are not more than 300 s";
    EXPECT_EQ(area->activeNpcs.size(), 3u) << "the escort comes again";
    // 301.5 s have now passed, so the boss is due. The record stores whole seconds with the
    // fraction dropped, hence 1301 below.
    s.clock->gameWorldTime = 1301.5;
    area->Init();
    EXPECT_EQ(Bosses(*area), 2);
    EXPECT_EQ(store().GetString(StorageKeys::kBossShipCooldowns),
              R"([{"shipId":"BossShipSpawnCooldown_3","startingGameWorldTime":1301}])");
}

TEST_F(BossShipAtSea, ABossShipThatSpawnsOnceNeverComesBackOnceItsKeyIsSetEvenAfterARestart) {
    gamecore_tests::SceneSetup setup;
    setup.area = Area::OpenSeaWater;
    setup.clock = true;
    Scene s = StartNpcScene(setup);
    s.clock->gameWorldTime = 10.0;
    AreaSetup sea;
    SpawnDataNPC boss = Spawn("npcShipBoss", 4, 1, NPCAttackType::Melee, true);
    boss.spawnOnce = true;
    boss.uniqueId = "BossShip_Kraken";
    sea.entries = {boss};
    sea.points = Points(4);
    sea.respawns = false;
    NpcArea* area = MakeArea(sea);
    EXPECT_EQ(Bosses(*area), 1);
    EXPECT_EQ(store().GetInt("BossShip_Kraken"), 1);

    // 890 s have passed since the spawn at 10, well over the 300 s cooldown, so the key alone
    // holds the boss back.
    s.clock->gameWorldTime = 900.0;
    area->Init();
    EXPECT_EQ(Bosses(*area), 1) << "its key is set";
    // With the cooldown record gone, the second scene has only the stored key to go by. The store
    // itself outlives the scene, which is what stands in for a restart.
    store().DeleteKey(StorageKeys::kBossShipCooldowns);  // the boot loader's doing at the next start
    Scene again = StartNpcScene(setup);
    again.clock->gameWorldTime = 5.0;
    NpcArea* later = MakeArea(sea);
    EXPECT_EQ(Bosses(*later), 0);
}

TEST_F(BossShipAtSea, AnUnreadableCooldownRecordIsKeptAsideAndTheBossShipSpawns) {
    gamecore_tests::SceneSetup setup;
    setup.area = Area::OpenSeaWater;
    setup.clock = true;
    // Written before the scene starts, so the record is already there when it is first read. The
    // text breaks off inside the object and cannot be parsed.
    store().SetString(StorageKeys::kBossShipCooldowns, "[{\"shipId\": 4");
    StartNpcScene(setup);
    NpcArea* area = SeaArea();
    EXPECT_EQ(Bosses(*area), 1);
    // The copy holds the broken text unchanged under its own key, so the spawn that writes a new
    // record does not lose it.
    EXPECT_EQ(store().GetString(StorageKeys::CorruptCopy(StorageKeys::kBossShipCooldowns)), "[{\"shipId\": 4");
}

}  // namespace
}  // namespace npc_tests
