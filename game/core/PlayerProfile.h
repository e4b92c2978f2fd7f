#pragma once
// The one long-lived owner of the saved profile (`Player`) and of the player level table. The
// profile object's creation in a gameplay scene sets up that whole scene: level table, profile,
// clock, stashes, persistent tasks, then the scene's game manager. Everything else reads and
// changes the profile through PlayerProfile::Instance().

#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/Player.h"
#include "game/core/PlayerLevel.h"

#include "game/core/Area.h"
#include "game/player/CarryableType.h"

class PlayerProfile : public engine::Behaviour {
    ENGINE_COMPONENT(PlayerProfile, engine::Behaviour)

    // Runs before every other component of the scene: its creation step sets the scene up.
    static constexpr int kExecutionOrder = -10000;

    // The long-lived copy; null before the first gameplay scene (or after the full reset).
    static PlayerProfile* Instance();

    // ---- fields (content and working state) ----
    std::string profileKey = "playerProfile";
    std::string missionKey = "missionData";
    std::string progressKey = "progressData";
    std::string persistentTasksKey = "persistentTaskData";
    std::string persistentResourcesKey = "persistentResourcesData";
    std::string chestUnlockKey = "persistentChestData";
    // The live profile. On the scene object it holds the first-run profile (content).
    Player player;
    // The row of `player.playerLevel`; when the table lacks it, the nearest lower row (or the
    // lowest, or a built-in safe row when the table is empty), with an error logged.
    PlayerLevel currentLevel;
    // The player level table, rows in file order.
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
    }

    void Awake() override;
    void OnDestroy() override;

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

    AttributeData& GetInventoryAttributeDataByKey(const std::string& key);
    AttributeData& AddInventoryAttributeDataKey(const std::string& k);
    void UpdatePlayerInventory(const AttributeData& data, bool removeAtrribute);
    AttributeData& GetAttributesAttributeDataByKey(const std::string& key);
    AttributeData& AddAttributeAttributeDataKey(const std::string& k);
    void UpdatePlayerAttributes(const AttributeData& data, bool removeAtrribute);

    int GetCurrentAmountOfCarryable(CarryableType ct);
    void UpdateLastVisitedArea(Area a);
    void ProcessAnalyticsRequestsFromAttributes(const AttributeData& ad);
    void AddRandomXpTest();
    void CsvToJsonPf();
    std::vector<PlayerLevel> GetPlayerDataFromCsv() const;

    // The table row of `level`, or null.
    const PlayerLevel* FindLevel(int level) const;

private:
    void LoadLevelTable();
    void LoadProfile();
    void ShowMaxLevelOnBar();
    // Adds `amount` to the float statistic `key` and saves it through UpdatePlayerAttributes.
    void AddToStatistic(const std::string& key, float amount);
    PlayerInventory& Inventory();
    PlayerAtrributes& Attributes();
};
