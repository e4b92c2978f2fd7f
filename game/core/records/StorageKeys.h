#pragma once
// Every key the game keeps in the preference store, and the keys of the profile entries that
// several places share, written once. A key is part of the player's save: a text here never
// changes, or what was saved under the old text is lost to the game.
//
// Composed keys are built from an area's name (AreaName: "Area1", "Port"...), a POI's
// uniquePoiId or a currency's name, always by the functions below.

#include <string>

#include "game/core/manager/Area.h"

namespace StorageKeys {

// ---- records (JSON text) ----

inline constexpr const char* kPlayerProfile = "playerProfile";                  // the Player record
inline constexpr const char* kPersistentTasks = "persistentTaskData";           // list of PeristentGameTask
inline constexpr const char* kPersistentResources = "persistentResourcesData";  // list of PersistentResourceConfig
inline constexpr const char* kPersistentChest = "persistentChestData";          // the active PersistentChest
inline constexpr const char* kMissions = "missionData";                         // list of the quests' records
inline constexpr const char* kProgress = "progressData";                        // base of the area-progress keys
inline constexpr const char* kAchievements = "achievements_v1_data";            // list of the achievements' records
// List of the boss ships' cooldowns; deleted at every start of the game.
inline constexpr const char* kBossShipCooldowns = "BossShipCooldowns";

// "missionData_" + areaId: one area's quest records.
inline std::string AreaMissions(const std::string& areaId) { return std::string(kMissions) + "_" + areaId; }
// "progressData_" + areaId + "_" + taskId: one area-progress record.
inline std::string AreaProgress(const std::string& areaId, const std::string& taskId) {
    return std::string(kProgress) + "_" + areaId + "_" + taskId;
}

// Where an unreadable text under `key` is kept aside: key + "_corrupt" for the first copy,
// key + "_corrupt_" + n for the n-th (n from 2).
inline std::string CorruptCopy(const std::string& key, int n = 1) {
    return n <= 1 ? key + "_corrupt" : key + "_corrupt_" + std::to_string(n);
}

// ---- the clock ----

inline constexpr const char* kTotalGameWorldTime = "totalGameWorldTime";          // float seconds of play
inline constexpr const char* kLastCacheTimestamp = "cacheTimestampEpoch";         // UTC text of the last save
inline constexpr const char* kWorldStartCacheTimestamp = "worldStartCacheTimestamp";  // UTC text of the first run

// ---- flags and counts (int; a flag's presence counts) ----

inline constexpr const char* kFinishedArea1 = "FINISHED_AREA_1";
inline constexpr const char* kConsentShown = "consentShown";
inline constexpr const char* kTransitionPoiSceneName = "TRANSITION_POI_SCENE_NAME";  // text: a scene name
inline constexpr const char* kTeleportOnboarding = "Teleport_Onboarding";
inline constexpr const char* kSkippedTeleportInterstitial = "skippedTeleportInterstitialOnce";
inline constexpr const char* kFirstChestQuickOpen = "FirstChestQuickOpen";
inline constexpr const char* kClaimedFirstChestOnce = "ClaimedFirstChestOnce";
inline constexpr const char* kClickedFirstChestOnce = "ClickedFirstChestOnce";
inline constexpr const char* kOnboardingChestPickedUp = "OnboardingChestPickedUp";
inline constexpr const char* kOpenedFirstLootChest = "openedFirstLootChest";

// Deposits of Area3 that the game only ever deletes.
inline constexpr const char* kOldArea3Deposits[] = {"DEPOSIT_BountyBoard_Area3", "DEPOSIT_Agent_Area3",
                                                    "DEPOSIT_CCTV_Area3", "DEPOSIT_Heli_Area3"};

// area + "_VISITED": set at every set-up of the area's scene.
inline std::string Visited(Area area) { return AreaName(area) + "_VISITED"; }
// "GA_EVENT_STARTTIME_" + area: game-world seconds at the area's first visit.
inline std::string AreaStartTime(Area area) { return "GA_EVENT_STARTTIME_" + AreaName(area); }
// "_ratingPromptShown_" + area: the review prompt was asked for after that area's conquest.
inline std::string RatingPromptShown(Area area) { return "_ratingPromptShown_" + AreaName(area); }
// "boss_" + area + "_killed": the area's boss chest was opened.
inline std::string BossKilled(Area area) { return "boss_" + AreaName(area) + "_killed"; }
// area + "_interstitialShownOnce".
inline std::string InterstitialShownOnce(Area area) { return AreaName(area) + "_interstitialShownOnce"; }
// "DEPOSIT_" + currency + "_" + poiId + "_" + area: what was paid into a locked POI.
inline std::string Deposit(const std::string& currency, const std::string& poiId, Area area) {
    return "DEPOSIT_" + currency + "_" + poiId + "_" + AreaName(area);
}
// poiId + "_UPGRADE_LEVEL": a POI's level, 1 to 4.
inline std::string PoiUpgradeLevel(const std::string& poiId) { return poiId + "_UPGRADE_LEVEL"; }
// poiId + "_unlockedEventOnce".
inline std::string PoiUnlockedEventOnce(const std::string& poiId) { return poiId + "_unlockedEventOnce"; }
// "Lighthouse_" + poiId.
inline std::string Lighthouse(const std::string& poiId) { return "Lighthouse_" + poiId; }
// poiId + area + "_freeUsed": an ally recruit's free use.
inline std::string RecruitFreeUsed(const std::string& poiId, Area area) { return poiId + AreaName(area) + "_freeUsed"; }
// poiId + "_freeEntry": a dungeon's free entry. (The dungeon's reopening time is under its poiId.)
inline std::string DungeonFreeEntry(const std::string& poiId) { return poiId + "_freeEntry"; }
// fishId + "_CAPTURED": text, the fish's respawn date-time.
inline std::string FishCaptured(const std::string& fishId) { return fishId + "_CAPTURED"; }
// eventId + "_watched": ads watched for a gem offer; eventId + "_claimed", only ever deleted.
inline std::string GemOfferWatched(const std::string& eventId) { return eventId + "_watched"; }
inline std::string GemOfferClaimed(const std::string& eventId) { return eventId + "_claimed"; }

// ---- entries of the profile's attributes ----

// Statistics: float text, added to through PlayerProfile::AddToStatistic.
inline constexpr const char* kStatTotalKills = "stat_totalKills";
inline constexpr const char* kStatTotalDied = "stat_totalDied";
inline constexpr const char* kStatLevelUps = "stat_levelUps";
inline constexpr const char* kStatTotalEarned = "stat_totalEarned";
inline constexpr const char* kStatTotalSpend = "stat_totalSpend";
inline constexpr const char* kStatQuestCompleted = "stat_questCompleted";
// "stat_" + area + "_timeSpent": seconds spent in an island area (by the area or its name).
inline std::string StatTimeSpent(const std::string& areaName) { return "stat_" + areaName + "_timeSpent"; }
inline std::string StatTimeSpent(Area area) { return StatTimeSpent(AreaName(area)); }

// area + "_AREA_CONQUERED": present once the area is conquered.
inline std::string AreaConquered(Area area) { return AreaName(area) + "_AREA_CONQUERED"; }
// poiId + "_SUPPLIES_" + area: an ad station's supplies were taken.
inline std::string Supplies(const std::string& poiId, Area area) { return poiId + "_SUPPLIES_" + AreaName(area); }
// "level_up_reward_" + level + "_collected": "0" while pending, "1" once taken.
inline std::string LevelUpRewardCollected(int level) { return "level_up_reward_" + std::to_string(level) + "_collected"; }

}  // namespace StorageKeys
