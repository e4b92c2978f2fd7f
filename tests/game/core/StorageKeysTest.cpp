// The keys are the layout of the player's save: a key built differently from the one an earlier
// version wrote loses what was saved under it. Each composed key is pinned to its text here.

#include "game/core/records/StorageKeys.h"

#include <gtest/gtest.h>

namespace {

// Builds each composed key from sample arguments and compares it with the literal text stored
// under it. The expected texts are written out in full, not assembled from the same parts, so a
// changed separator, word order or letter case shows up as a failure. Renaming an area's text
// would break several rows at once.
TEST(StorageKeys, ComposedKeysKeepTheTextsEarlierSavesUsed) {
    struct Case {
        std::string built;
        const char* saved;
    };
    using namespace StorageKeys;
    // The patterns are not uniform and must stay so: the recruit key joins place and area with no
    // separator ("TavernArea1"), while the deposit key puts underscores between its parts. A
    // corrupt copy's number is appended only when one is passed.
    const Case cases[] = {
        {BossKilled(Area::Area1), "boss_Area1_killed"},
        {BossKilled(Area::Dungeon2), "boss_Dungeon2_killed"},
        {Visited(Area::Port), "Port_VISITED"},
        {Visited(Area::OpenSeaWater), "OpenSeaWater_VISITED"},
        {AreaStartTime(Area::Area3), "GA_EVENT_STARTTIME_Area3"},
        {RatingPromptShown(Area::Area2), "_ratingPromptShown_Area2"},
        {InterstitialShownOnce(Area::Area4), "Area4_interstitialShownOnce"},
        {Deposit("Cash", "Dock1", Area::Area2), "DEPOSIT_Cash_Dock1_Area2"},
        {PoiUpgradeLevel("Dock1"), "Dock1_UPGRADE_LEVEL"},
        {PoiUnlockedEventOnce("Dock1"), "Dock1_unlockedEventOnce"},
        {Lighthouse("North"), "Lighthouse_North"},
        {RecruitFreeUsed("Tavern", Area::Area1), "TavernArea1_freeUsed"},
        {DungeonFreeEntry("Cave"), "Cave_freeEntry"},
        {FishCaptured("Tuna"), "Tuna_CAPTURED"},
        {GemOfferWatched("offer7"), "offer7_watched"},
        {GemOfferClaimed("offer7"), "offer7_claimed"},
        {AreaMissions("Area1"), "missionData_Area1"},
        {AreaProgress("Area1", "stash2"), "progressData_Area1_stash2"},
        {CorruptCopy(kPlayerProfile), "playerProfile_corrupt"},
        {CorruptCopy(kLastCacheTimestamp, 3), "cacheTimestampEpoch_corrupt_3"},
        {StatTimeSpent(Area::Area2), "stat_Area2_timeSpent"},
        {AreaConquered(Area::Area11), "Area11_AREA_CONQUERED"},
        {Supplies("Station", Area::Area3), "Station_SUPPLIES_Area3"},
        {LevelUpRewardCollected(12), "level_up_reward_12_collected"},
    };
    // EXPECT_EQ lets the loop continue, so one run reports every key that differs.
    for (const Case& c : cases) EXPECT_EQ(c.built, c.saved);
}

}  // namespace
