#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/core/records/DataManager.h"
#include "game/core/records/StorageKeys.h"
#include "game/progression/ChestManager.h"
#include "tests/game/core/ClockFixture.h"

namespace clock_tests {
namespace {

using TimeManagerTest = ClockFixture;

TEST_F(TimeManagerTest, TicksTwentyTimesASecondAndSavesEveryThreeSeconds) {
    Scene s = StartScene();
    struct Checkpoint {
        double playedUntil;  // seconds of frames since the clock start
        double saved;        // "totalGameWorldTime" in the store then
    };
    // Just after each save, then at 10 s (the last save was at 9 s).
    const Checkpoint checkpoints[] = {{3.02, 3}, {6.02, 6}, {9.02, 9}, {10.0, 9}};
    double played = 0;
    for (const Checkpoint& c : checkpoints) {
        Play(c.playedUntil - played);
        played = c.playedUntil;
        ASSERT_TRUE(store().HasKey(StorageKeys::kTotalGameWorldTime)) << "at " << c.playedUntil;
        EXPECT_NEAR(store().GetFloat(StorageKeys::kTotalGameWorldTime), c.saved, 1e-4) << "at " << c.playedUntil;
    }
    // 200 ticks of 0.05 s.
    EXPECT_NEAR(s.clock->gameWorldTime, 10.0, 1e-9);
    EXPECT_NEAR(s.clock->runtimeUptime, 10.0, 1e-9);
    EXPECT_EQ(store().GetString(StorageKeys::kLastCacheTimestamp), LaunchTime().ToIsoString());
}

TEST_F(TimeManagerTest, FirstRunWritesTheWorldStartAndHasNoOfflineTime) {
    Scene first = StartScene();
    EXPECT_EQ(store().GetString(StorageKeys::kWorldStartCacheTimestamp), LaunchTime().ToIsoString());
    EXPECT_FALSE(store().HasKey(StorageKeys::kLastCacheTimestamp));
    EXPECT_EQ(first.clock->timeSinceLastAppRun, 0);
    EXPECT_EQ(first.clock->gameWorldTime, 0);
    Play(3.1);

    // The next launch, an hour later: the world start stays the first run's.
    SetWallClockAfterLaunch(3600);
    Scene second = StartScene();
    EXPECT_EQ(store().GetString(StorageKeys::kWorldStartCacheTimestamp), LaunchTime().ToIsoString());
    EXPECT_EQ(second.clock->worldStartTime, LaunchTime());
    EXPECT_EQ(second.clock->timeSinceLastAppRun, 3600);
    EXPECT_NEAR(second.clock->gameWorldTime, 3.0, 1e-4);
}

TEST_F(TimeManagerTest, OfflineSecondsAreWholeSecondsSinceTheLastSave) {
    struct Case {
        double away;      // seconds from the last save to the next clock start
        double expected;  // timeSinceLastAppRun
    };
    const Case cases[] = {{0.4, 0}, {59.9, 59}, {99 * 60, 5940}, {10 * 3600, 36000}, {-600, 0}};
    for (const Case& c : cases) {
        store().DeleteAll();
        SetWallClockAfterLaunch(0);
        store().SetString(StorageKeys::kLastCacheTimestamp, LaunchTime().ToIsoString());
        SetWallClockAfterLaunch(c.away);
        Scene s = StartScene();
        EXPECT_EQ(s.clock->timeSinceLastAppRun, c.expected) << "away " << c.away << " s";
    }
}

TEST_F(TimeManagerTest, AStoredTimeThatDoesNotReadIsKeptAsideAndCountsAsNoOfflineTime) {
    store().SetString(StorageKeys::kLastCacheTimestamp, "yesterday");
    Scene s = StartScene();
    EXPECT_EQ(s.clock->timeSinceLastAppRun, 0);
    EXPECT_EQ(store().GetString(StorageKeys::CorruptCopy(StorageKeys::kLastCacheTimestamp)), "yesterday");
}

// Copies follow the numbered keys every kept-aside text uses: a different text never replaces an
// earlier copy, and the same text is not copied twice.
TEST_F(TimeManagerTest, EveryUnreadableStoredTimeGetsItsOwnNumberedCopy) {
    LogCapture log;
    const struct {
        const char* lastSave;
        const char* worldStart;
    } launches[] = {{"yesterday", "long ago"}, {"tomorrow", "long ago"}, {"yesterday", "the dawn of time"}};
    for (const auto& launch : launches) {
        store().SetString(StorageKeys::kLastCacheTimestamp, launch.lastSave);
        store().SetString(StorageKeys::kWorldStartCacheTimestamp, launch.worldStart);
        Scene s = StartScene();
        EXPECT_EQ(s.clock->timeSinceLastAppRun, 0);
    }
    EXPECT_EQ(store().GetString(StorageKeys::CorruptCopy(StorageKeys::kLastCacheTimestamp)), "yesterday");
    EXPECT_EQ(store().GetString(StorageKeys::CorruptCopy(StorageKeys::kLastCacheTimestamp, 2)), "tomorrow");
    EXPECT_FALSE(store().HasKey(StorageKeys::CorruptCopy(StorageKeys::kLastCacheTimestamp, 3)));
    EXPECT_EQ(store().GetString(StorageKeys::CorruptCopy(StorageKeys::kWorldStartCacheTimestamp)), "long ago");
    EXPECT_EQ(store().GetString(StorageKeys::CorruptCopy(StorageKeys::kWorldStartCacheTimestamp, 2)), "the dawn of time");
    EXPECT_FALSE(store().HasKey(StorageKeys::CorruptCopy(StorageKeys::kWorldStartCacheTimestamp, 3)));
    // Each launch logs each bad time once, naming the key it was kept under.
    EXPECT_EQ(log.Errors().size(), 6u);
    EXPECT_TRUE(log.Contains("kept under cacheTimestampEpoch_corrupt_2"));
    EXPECT_TRUE(log.Contains("kept under worldStartCacheTimestamp_corrupt_2"));
}

TEST_F(TimeManagerTest, TicksAndSavesGoOnWhileTheWorldIsPaused) {
    Scene s = StartScene();
    engine::Time::SetTimeScale(1e-5f);
    Play(3.1);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_NEAR(s.clock->gameWorldTime, 3.1, 1e-9);
    EXPECT_NEAR(store().GetFloat(StorageKeys::kTotalGameWorldTime), 3.0, 1e-4);
}

TEST_F(TimeManagerTest, TheTimersDieWithTheClockObject) {
    NewWorld();
    Play(1.0 / 60.0);  // drops the timers of earlier scenes
    const int timersBefore = engine::Scheduler::Main().timerCount();
    Scene s = StartScene({StashTask("stash_wood", 30, 5)}, {Stash("stash_wood")});
    EXPECT_EQ(engine::Scheduler::Main().timerCount(), timersBefore + 2);
    Play(3.1);
    ASSERT_TRUE(store().HasKey(StorageKeys::kTotalGameWorldTime));
    ASSERT_TRUE(store().HasKey(StorageKeys::kPersistentTasks));

    // The full reset: every object destroyed, then every key deleted.
    engine::Object::Destroy(s.object);
    Play(1.0 / 60.0);
    store().DeleteAll();
    Play(6.0);
    EXPECT_EQ(engine::Scheduler::Main().timerCount(), timersBefore);
    EXPECT_FALSE(store().HasKey(StorageKeys::kTotalGameWorldTime));
    EXPECT_FALSE(store().HasKey(StorageKeys::kLastCacheTimestamp));
    EXPECT_FALSE(store().HasKey(StorageKeys::kPersistentTasks));
    EXPECT_FALSE(store().HasKey(StorageKeys::kPersistentResources));
}

TEST_F(TimeManagerTest, ConversionsAndReadableTimes) {
    Scene s = StartScene();
    EXPECT_EQ(s.clock->GameDaysToRealSeconds(1), 180);
    EXPECT_EQ(s.clock->GameWeeksToRealSeconds(1), 1260);
    EXPECT_EQ(s.clock->RealSecondsToGameDays(359), 1);
    EXPECT_EQ(s.clock->RealSecondsToGameWeeks(1260), 1);
    EXPECT_EQ(TimeManager::GetTaskTimeToReadable(75), "1:15");
    EXPECT_EQ(TimeManager::GetTaskTimeToReadable(5), "0:05");
    EXPECT_EQ(TimeManager::GetEpochTimeFromDateTime(LaunchTime()), LaunchTime().ToUnixSeconds());
}

}  // namespace
}  // namespace clock_tests

#include "game/core/manager/QELGameManager.h"
#include "game/core/profile/PlayerProfile.h"

namespace clock_tests {
namespace {

// The value of the profile attribute `key`, or nullopt when the profile has no such entry.
std::optional<std::string> AttributeValue(const Player& player, const std::string& key) {
    if (!player.attributes) return std::nullopt;
    for (const auto& a : player.attributes->values)
        if (a.key == key) return a.value;
    return std::nullopt;
}

TEST_F(TimeManagerTest, TimeSpentGrowsByThreeEveryThreeSecondsOnIslandsOnly) {
    struct Case {
        Area area;
        std::optional<std::string> after9s;  // "stat_<area>_timeSpent" after 9.1 s of play
    };
    const Case cases[] = {{Area::Area3, "9"}, {Area::Port, std::nullopt}, {Area::OpenSeaWater, std::nullopt}};
    for (const Case& c : cases) {
        store().DeleteAll();
        engine::World& world = NewWorld();
        engine::GameObject* game = world.CreateGameObject("Game");
        game->AddComponent<TimeManager>();
        game->AddComponent<TaskManager>();
        game->AddComponent<QELGameManager>()->activeArea = c.area;
        engine::GameObject* profileObject = world.CreateGameObject("Profile");
        profileObject->SetActive(false);
        PlayerProfile* profile = profileObject->AddComponent<PlayerProfile>();
        profile->csvFileName = "tables/PlayerLevels";
        profileObject->SetActive(true);  // its creation step starts the clock
        ASSERT_TRUE(TimeManager::Instance()->HasStarted());

        const std::string key = StorageKeys::StatTimeSpent(c.area);
        Play(2.9);
        EXPECT_FALSE(AttributeValue(profile->player, key).has_value()) << AreaName(c.area) << " before 3 s";
        Play(6.2);
        EXPECT_EQ(AttributeValue(profile->player, key), c.after9s) << AreaName(c.area);
        // Saved with the profile.
        auto saved = DataManager::LoadData<Player>(StorageKeys::kPlayerProfile);
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(AttributeValue(*saved, key), c.after9s) << AreaName(c.area) << " saved";
    }
}

TEST_F(TimeManagerTest, TheActiveChestLosesOneSecondPerCatchUpUnitFromThreeUnitsOn) {
    struct Case {
        double away;             // seconds since the last save
        float left;              // the chest's countdown after the next scene start (100 before)
        int stash;               // the stash after that start (reward 5 per period of 5 units)
    };
    const Case cases[] = {
        {29 * 60, 100.0f, 0},    // q = 2.9: below 3, nothing
        {30 * 60, 97.0f, 0},     // q = 3
        {99 * 60, 90.1f, 0},     // q = 9.9: the chest is paid, the stashes are not
        {100 * 60, 90.0f, 10},   // q = 10: both
        {24 * 3600, 0.0f, 140},  // q = 144: the countdown ends at 0, not below
    };
    for (const Case& c : cases) {
        store().DeleteAll();
        SetWallClockAfterLaunch(0);
        PersistentChest chest;
        chest.chestId = "rare";
        chest.inventoryId = "chest_T1";
        chest.timeToUnlock = 100.0f;
        DataManager::SaveData(chest, StorageKeys::kPersistentChest);
        Scene first = StartScene({StashTask("stash_wood", 5, 5)}, {Stash("stash_wood")});
        first.clock->SaveTimeToCache();
        SetWallClockAfterLaunch(c.away);
        Scene back = StartScene({StashTask("stash_wood", 5, 5)}, {Stash("stash_wood")});
        ChestManager* chests = back.object->AddComponent<ChestManager>();
        Play(1.0 / 60.0);  // its start: the saved chest, then the catch-up
        EXPECT_NEAR(chests->activeChest.timeToUnlock, c.left, 1e-3f) << "away " << c.away << " s";
        EXPECT_EQ(StashOf(*back.stashes, "stash_wood"), c.stash) << "away " << c.away << " s";
        const std::optional<PersistentChest> saved = DataManager::LoadData<PersistentChest>(StorageKeys::kPersistentChest);
        ASSERT_TRUE(saved);
        EXPECT_NEAR(saved->timeToUnlock, c.left, 1e-3f) << "saved, away " << c.away << " s";
    }
}

TEST_F(TimeManagerTest, WithNoActiveChestTheCatchUpSavesNoChest) {
    SetWallClockAfterLaunch(0);
    Scene first = StartScene();
    first.clock->SaveTimeToCache();
    SetWallClockAfterLaunch(24 * 3600);
    Scene back = StartScene();
    ChestManager* chests = back.object->AddComponent<ChestManager>();
    Play(1.0 / 60.0);
    EXPECT_FALSE(chests->activeChest.IsActive());
    EXPECT_FALSE(store().HasKey(StorageKeys::kPersistentChest));
}

}  // namespace
}  // namespace clock_tests
