#pragma once
// The one long-lived owner of the saved profile (`Player`) and of the player level table. The
// profile object's creation in a gameplay scene sets up that whole scene: level table, profile,
// clock, stashes, persistent tasks, then the scene's game manager. Everything else reads and
// changes the profile through PlayerProfile::Instance().
//
// A later copy (the profile object of every later gameplay scene) runs the same set-up on its
// own fields during its one frame, then goes; the long-lived copy keeps the record every change
// writes, and the store holds the same content.

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/core/manager/Area.h"
#include "game/core/profile/Player.h"
#include "game/core/profile/PlayerLevel.h"
#include "game/core/records/StorageKeys.h"
#include "game/player/carry/CarriedAmount.h"
#include "game/player/carry/CarryableType.h"

class PlayerProfile : public engine::PersistentSingleton<PlayerProfile> {
    ENGINE_COMPONENT(PlayerProfile, engine::PersistentSingleton<PlayerProfile>)
public:
    // Runs before every other component of the scene: its creation step sets the scene up.
    static constexpr int kExecutionOrder = -10000;

    std::string profileKey = StorageKeys::kPlayerProfile;
    std::string missionKey = StorageKeys::kMissions;
    std::string progressKey = StorageKeys::kProgress;
    std::string persistentTasksKey = StorageKeys::kPersistentTasks;
    std::string persistentResourcesKey = StorageKeys::kPersistentResources;
    std::string chestUnlockKey = StorageKeys::kPersistentChest;
    // The live profile. On the scene object it holds the first-run profile (content).
    Player player;
    // The row of `player.playerLevel`. When the table lacks that row: the nearest lower row, else
    // the lowest one, else (empty table) built-in values whose maxExp is never reached; each
    // with an error in the log.
    PlayerLevel currentLevel;
    // The player level table, rows in file (or remote) order.
    std::vector<PlayerLevel> levelData;
    std::string csvFileName;    // text asset of the level table (content)
    std::string csvToJsonFile;  // text asset read by the developer conversion (content)
    // Set by a level-up, cleared 3 s of game time later: one level-up per 3 s.
    bool levelUpCooldownDirtyBadHackSolutionUsed = false;

    template <class V> void Fields(V& v) {
        v("profileKey", profileKey);
        v("missionKey", missionKey);
        v("progressKey", progressKey);
        v("persistentTasksKey", persistentTasksKey);
        v("persistentResourcesKey", persistentResourcesKey);
        v("chestUnlockKey", chestUnlockKey);
        v("player", player);
        v("currentLevel", currentLevel);
        v("levelData", levelData);
        v("csvFileName", csvFileName);
        v("csvToJsonFile", csvToJsonFile);
        v("levelUpCooldownDirtyBadHackSolutionUsed", levelUpCooldownDirtyBadHackSolutionUsed);
    }
    static void Bind(engine::ComponentBinding<PlayerProfile>& b) {
        b.ExecutionOrder(kExecutionOrder);
        b.Method("ReEnableLevelUp", &PlayerProfile::ReEnableLevelUp);
        b.Method("AddRandomXpTest", &PlayerProfile::AddRandomXpTest);
        b.Method("CsvToJsonPf", &PlayerProfile::CsvToJsonPf);
        b.Method("AddExp", &PlayerProfile::AddExp);
    }

    // Creation step: claims (or leaves) the long-lived place, then sets the scene up.
    void Awake() override;

    // ---- operations ----
    void InitializeGame();
    void UpdateCurrentLevel();
    void ImportCsv();
    Player LoadPlayerData() const;
    void SavePlayerProfile();
    void AddExp(int val);
    void LevelUp();
    void ReEnableLevelUp();
    // True when the table has a row for level `lvl` (despite the name).
    bool MaxLevel(int lvl) const;

    // The entry of that key; when there is none a new one {key, "0"} is appended (not saved).
    // The reference stays valid until the list changes.
    AttributeData& GetInventoryAttributeDataByKey(const std::string& key);
    AttributeData& AddInventoryAttributeDataKey(const std::string& k);
    // removeAtrribute: removes that entry; otherwise appends `data` unless an entry of its key is
    // there (that one stays as it is). Then saves the profile.
    void UpdatePlayerInventory(const AttributeData& data, bool removeAtrribute);
    AttributeData& GetAttributesAttributeDataByKey(const std::string& key);
    AttributeData& AddAttributeAttributeDataKey(const std::string& k);
    void UpdatePlayerAttributes(const AttributeData& data, bool removeAtrribute);
    // Adds `amount` to the float statistic `key` (a "stat_" key of StorageKeys.h; a missing or
    // unreadable value counts as 0) and saves it through UpdatePlayerAttributes.
    void AddToStatistic(const std::string& key, float amount);

    // The inventory count of a currency; -9999 for a type without an inventory key (Chest). A
    // saved value that is not a count is kept aside and reads 0 (PlayerCarryMultiple::ReadCarried).
    CarriedAmount GetCurrentAmountOfCarryable(CarryableType ct);
    void UpdateLastVisitedArea(Area a);
    void ProcessAnalyticsRequestsFromAttributes(const AttributeData& ad);
    void AddRandomXpTest();
    void CsvToJsonPf();
    std::vector<PlayerLevel> GetPlayerDataFromCsv() const;

    // The table row of `level`, or null.
    const PlayerLevel* FindLevel(int level) const;

    static constexpr const char* kTopLevelLine =
        "The level does not exist - we will not level up the player, but his XP will be increased and saved!";

private:
    void LoadLevelTable();
    void LoadProfile();
    void ShowMaxLevelOnBar();
    PlayerInventory& Inventory();
    PlayerAtrributes& Attributes();
};
