/*
 * Holds the player's saved record and the level table, and gives the rest of the game access to
 * experience, inventory and attributes through Instance(). Awake loads the table, then the record,
 * then derives currentLevel, and after that starts the game manager. Inventory and attributes are
 * lists of text values found by key. AddExp, LevelUp and the inventory and attribute updates save
 * the whole record, while the lookups by key may add an entry without saving it.
 */
#include "game/core/PlayerProfile.h"

#include <climits>

#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "game/core/Area.h"
#include "game/core/CSVReader.h"
#include "game/core/CarryableType.h"
#include "game/core/DataManager.h"
#include "game/core/GameCalls.h"
#include "game/core/PlayerLevelTable.h"
#include "game/core/QELGameManager.h"
#include "game/player/PlayerControllerBase.h"
#include "game/player/PlayerHealth.h"
#include "game/services/PlayfabLoginManager.h"
#include "game/services/ServicesManager.h"
#include "game/ui/XPCanvas.h"
// CLOCK: TimeManager, TaskManager and PersistentResourceManager come with the clock branch.

namespace {

engine::Ref<PlayerProfile> s_instance;

const char* const kTopLevelLine =
    "The level does not exist - we will not level up the player, but his XP will be increased and saved!";

// The row used when the table has no row at or below the player's level: the hero and the ship
// keep some health and a weapon that hurts, and no level-up ever falls due.
PlayerLevel SafeDefaultLevel(int level) {
    PlayerLevel row;
    row.level = level;
    row.minExp = 0;
    row.maxExp = INT_MAX;
    row.playerHpAtThisLevel = 100.0f;
    row.playerHpAtThisLevelShip = 100.0f;
    row.hpRegenRate = 1.0f;
    row.swordBaseDamage = 10.0f;
    row.swordSpeed = 1.0f;
    row.gunBaseDamage = 10.0f;
    row.gunSpeed = 1.0f;
    row.shipCannonBaseDamage = 10.0f;
    row.shipCannonSpeed = 1.0f;
    row.shotgunBaseDamage = 10.0f;
    row.shotgunSpeed = 1.0f;
    return row;
}

// The pointer leads into the vector, so adding or erasing entries can invalidate it.
AttributeData* FindEntry(std::vector<AttributeData>& list, const std::string& key) {
    for (AttributeData& entry : list) {
        if (entry.key == key) return &entry;
    }
    return nullptr;
}

// Removes `data` from `list`: the entry itself when it lives there, else the first one of its key.
void RemoveEntry(std::vector<AttributeData>& list, const AttributeData& data) {
    for (auto it = list.begin(); it != list.end(); ++it) {
        // Comparing addresses first removes exactly the caller's entry even if its key occurs
        // twice. `data` may be the erased element itself, so it is not touched after the erase.
        if (&*it == &data) {
            list.erase(it);
            return;
        }
    }
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->key == data.key) {
            list.erase(it);
            return;
        }
    }
}

// Appends a copy of `data` unless an entry of its key is there (that one stays as it is).
void AddEntryOnce(std::vector<AttributeData>& list, const AttributeData& data) {
    if (FindEntry(list, data.key) == nullptr) list.push_back(data);
}

}  // namespace

PlayerProfile* PlayerProfile::Instance() { return s_instance.get(); }

void PlayerProfile::Awake() {
    if (s_instance.get() == nullptr) {
        transform().SetParent(nullptr);
        engine::DontDestroyOnLoad(gameObject());
        s_instance = engine::Ref<PlayerProfile>(this);
    } else {
        engine::Destroy(gameObject());
    }
    InitializeGame();
}

void PlayerProfile::OnDestroy() {
    if (s_instance.get() == this) s_instance = {};
}

// The order matters: UpdateCurrentLevel needs both the table rows and the loaded player level.
void PlayerProfile::InitializeGame() {
    engine::Log("<color=lime>::: Hello, it is I - THE GAME. This must be initialized first! </color>");
    LoadLevelTable();
    LoadProfile();

    // CLOCK: TimeManager::Instance()->TimeStart(), PersistentResourceManager::LoadData() and
    // TaskManager::Instance()->InitTasks() run here once the clock branch is merged.

    UpdateCurrentLevel();
    if (QELGameManager* gm = QELGameManager::Instance()) gm->InitializeGame();
}

// Remote rows win when remote configuration is on and has some. If it is on but empty, an error is
// logged and the CSV is read; if it is off, the CSV is read without a message.
void PlayerProfile::LoadLevelTable() {
    PlayfabLoginManager* login = PlayfabLoginManager::Instance();
    if (login != nullptr && login->useRemoteConfig) {
        if (!login->remoteConfig.levelData.empty()) {
            levelData = login->remoteConfig.levelData;
            return;
        }
        engine::LogError("PlayerProfile: the remote configuration has no player levels; reading the table " +
                         csvFileName + " instead");
    }
    ImportCsv();
}

void PlayerProfile::LoadProfile() {
    engine::PreferenceStore& store = engine::PreferenceStore::Main();
    std::optional<Player> stored;
    if (store.HasKey(profileKey)) {
        // Text that does not read as a profile is copied aside under profileKey + "_corrupt" by
        // DataManager and comes back as none: the first-run record then takes over.
        stored = DataManager::LoadData<Player>(profileKey);
    }
    if (stored) {
        player = std::move(*stored);
        // Gaps in a stored record are filled in memory only; they reach the store with the next
        // save.
        if (player.activeHumanSkin.empty()) player.activeHumanSkin = "default";
        if (player.activeShipSkin.empty()) player.activeShipSkin = "defaultShip";
        if (!player.gameSettings) player.gameSettings = GameSettings{};
        return;
    }
    // Reached when nothing was stored or it could not be read: the values `player` holds now
    // become the stored record.
    SavePlayerProfile();
}

// Takes the exact row, else the nearest lower one, else the lowest. With rows 1, 2 and 5, level 4
// uses row 2 and level 0 uses row 1. currentLevel is a copy, so it survives a reload of the table.
void PlayerProfile::UpdateCurrentLevel() {
    if (const PlayerLevel* row = FindLevel(player.playerLevel)) {
        currentLevel = *row;
        return;
    }
    const PlayerLevel* below = nullptr;
    const PlayerLevel* lowest = nullptr;
    for (const PlayerLevel& row : levelData) {
        if (row.level < player.playerLevel && (below == nullptr || row.level > below->level)) below = &row;
        if (lowest == nullptr || row.level < lowest->level) lowest = &row;
    }
    const PlayerLevel* chosen = below != nullptr ? below : lowest;
    if (chosen != nullptr) {
        engine::LogError(engine::Format("PlayerProfile: the level table has no row for level {0}; using the row of level {1}",
                                        {std::to_string(player.playerLevel), std::to_string(chosen->level)}));
        currentLevel = *chosen;
        return;
    }
    engine::LogError(engine::Format("PlayerProfile: the level table is empty; level {0} uses built-in values",
                                    {std::to_string(player.playerLevel)}));
    currentLevel = SafeDefaultLevel(player.playerLevel);
}

void PlayerProfile::ImportCsv() {
    levelData.clear();
    levelData = ReadPlayerLevelTable(csvFileName);
}

// Reads the store afresh and leaves `player` alone. Without a readable record it returns a default
// Player and saves nothing.
Player PlayerProfile::LoadPlayerData() const {
    std::optional<Player> stored = DataManager::LoadData<Player>(profileKey);
    return stored ? *stored : Player{};
}

void PlayerProfile::SavePlayerProfile() { DataManager::SaveData(player, profileKey); }

void PlayerProfile::AddExp(int val) {
    engine::Log(engine::Format("Add Exp <color=lime>+{0}</color>", {std::to_string(val)}));
    // True when the table has a row for the next level, so a level-up is still possible.
    if (MaxLevel(player.playerLevel + 1)) {
        player.playerExp += val;
        SavePlayerProfile();
        // Reaching the threshold exactly is enough: with maxExp 100, a total of 100 levels up. The
        // total is not reduced afterwards, and LevelUp adds one level however far the total has
        // gone past.
        if (player.playerExp >= currentLevel.maxExp) {
            // The short delay lets the RefreshXp below run with the old level first. The call is
            // bound to this behaviour, so it does not run on a destroyed profile.
            CallLater(*this, 0.01, [this] {
                LevelUp();
                if (XPCanvas* xp = XPCanvas::Instance()) {
                    xp->LevelUpHappened();
                    xp->RefreshXp();
                }
            });
        }
        if (XPCanvas* xp = XPCanvas::Instance()) xp->RefreshXp();
        return;
    }
    // At the top of the table experience still accumulates and is saved, but the level stays.
    player.playerExp += val;
    SavePlayerProfile();
    engine::Log(kTopLevelLine);
    ShowMaxLevelOnBar();
}

void PlayerProfile::ShowMaxLevelOnBar() {
    if (XPCanvas* xp = XPCanvas::Instance()) {
        xp->SetBarFull("MAX LEVEL");
        xp->RefreshXp();
    }
}

void PlayerProfile::LevelUp() {
    // Lets one call through per 3 seconds; calls in between are dropped, not queued. The flag is
    // set before the table is checked, so an attempt at the top level starts the wait too.
    if (levelUpCooldownDirtyBadHackSolutionUsed) return;
    levelUpCooldownDirtyBadHackSolutionUsed = true;
    Invoke("ReEnableLevelUp", 3.0);

    if (!MaxLevel(player.playerLevel + 1)) {
        engine::Log(kTopLevelLine);
        ShowMaxLevelOnBar();
        return;
    }
    engine::Log("PlayerProfile:LevelUp()");
    player.playerLevel += 1;
    SavePlayerProfile();
    // The check above found this row, so the lookup succeeds. currentLevel changes before health,
    // XP canvas and analytics are told, so whatever they read from the profile is already the new
    // level.
    if (const PlayerLevel* row = FindLevel(player.playerLevel)) currentLevel = *row;

    AddToStatistic("stat_levelUps", 1.0f);

    QELGameManager* gm = QELGameManager::Instance();
    if (gm != nullptr) {
        if (PlayerControllerBase* pc = gm->pcBase.get()) {
            if (PlayerHealth* health = pc->playerHealth.get()) health->SetValues();
        }
    }
    XPCanvas::LevelUpTest(player.playerLevel, false);

    if (QEL::ServicesManager* services = QEL::ServicesManager::Instance()) {
        // Without a game manager the event is reported under Area1.
        const Area area = gm != nullptr ? gm->activeArea : Area::Area1;
        services->LogPlayerLevelDesignEvent(AreaName(area), player.playerLevel);
        const int level = player.playerLevel;
        // These levels send one more event; level 6, for example, sends "Level_6_reached" with the
        // value "6".
        if (level == 3 || level == 6 || level == 9 || level == 12 || level == 15) {
            services->SendTenjinEvent("Level_" + std::to_string(level) + "_reached", std::to_string(level));
        }
    }
}

void PlayerProfile::ReEnableLevelUp() { levelUpCooldownDirtyBadHackSolutionUsed = false; }

// Despite its name, this is true when the table has a row for `lvl`. Callers pass the next level
// and treat false as the top being reached.
bool PlayerProfile::MaxLevel(int lvl) const { return FindLevel(lvl) != nullptr; }

// The first row wins if a level occurs twice. The pointer leads into levelData and is invalid once
// the table is replaced, so callers copy the row.
const PlayerLevel* PlayerProfile::FindLevel(int level) const {
    for (const PlayerLevel& row : levelData) {
        if (row.level == level) return &row;
    }
    return nullptr;
}

// Created on first use, so callers need no check. The reference is into `player`; replacing the
// record's inventory ends what it referred to.
PlayerInventory& PlayerProfile::Inventory() {
    if (!player.inventory) player.inventory = PlayerInventory{};
    return *player.inventory;
}

PlayerAtrributes& PlayerProfile::Attributes() {
    if (!player.attributes) player.attributes = PlayerAtrributes{};
    return *player.attributes;
}

// A missing key is added with the value "0", so there is always an entry to return. Use the
// reference before the list next grows or shrinks, since either can invalidate it.
AttributeData& PlayerProfile::GetInventoryAttributeDataByKey(const std::string& key) {
    if (AttributeData* entry = FindEntry(Inventory().items, key)) return *entry;
    return AddInventoryAttributeDataKey(key);
}

AttributeData& PlayerProfile::AddInventoryAttributeDataKey(const std::string& k) {
    Inventory().items.push_back(AttributeData{k, "0", std::nullopt});
    return Inventory().items.back();
}

// An existing entry is not overwritten by `data`. To change a value, edit the entry obtained by
// key and then call this with it, which saves the record. After a removal, `data` may refer to an
// erased element and must not be used.
void PlayerProfile::UpdatePlayerInventory(const AttributeData& data, bool removeAtrribute) {
    if (removeAtrribute) RemoveEntry(Inventory().items, data);
    else AddEntryOnce(Inventory().items, data);
    SavePlayerProfile();
}

AttributeData& PlayerProfile::GetAttributesAttributeDataByKey(const std::string& key) {
    if (AttributeData* entry = FindEntry(Attributes().values, key)) return *entry;
    return AddAttributeAttributeDataKey(key);
}

AttributeData& PlayerProfile::AddAttributeAttributeDataKey(const std::string& k) {
    Attributes().values.push_back(AttributeData{k, "0", std::nullopt});
    return Attributes().values.back();
}

void PlayerProfile::UpdatePlayerAttributes(const AttributeData& data, bool removeAtrribute) {
    if (removeAtrribute) RemoveEntry(Attributes().values, data);
    else AddEntryOnce(Attributes().values, data);
    SavePlayerProfile();
}

void PlayerProfile::AddToStatistic(const std::string& key, float amount) {
    AttributeData& stat = GetAttributesAttributeDataByKey(key);
    // Text that is not a number counts as 0. A statistic seen for the first time starts at "0", so
    // adding 1 gives 1.
    float value = ParseFloatText(stat.value).value_or(0.0f);
    stat.value = CsvValue(value + amount).ToText();
    // `stat` is already in the list and was edited in place, so nothing is added here and the call
    // just saves.
    UpdatePlayerAttributes(stat, false);
}

int PlayerProfile::GetCurrentAmountOfCarryable(CarryableType ct) {
    const char* key = nullptr;
    switch (ct) {
        case CarryableType::Cash: key = "cash"; break;
        // Keys are stored under "skulls". Saved records hold that text, so changing it would lose
        // the player's count.
        case CarryableType::Keys: key = "skulls"; break;
        case CarryableType::Gems: key = "gems"; break;
        case CarryableType::Wood: key = "wood"; break;
        case CarryableType::Food: key = "food"; break;
        // Marks a type that has no inventory key, which callers must tell apart from a count of 0.
        default: return -9999;
    }
    // Asking for an amount can add the entry, with "0", to the inventory in memory.
    AttributeData& entry = GetInventoryAttributeDataByKey(key);
    std::optional<int> amount = ParseIntText(entry.value);
    if (!amount) {
        engine::LogError("PlayerProfile: the inventory entry \"" + entry.key + "\" holds \"" + entry.value +
                         "\", not a count; reading it as 0");
        return 0;
    }
    return *amount;
}

void PlayerProfile::UpdateLastVisitedArea(Area a) {
    // The open sea is not recorded, so sailing out from Area1 leaves Area1 as the last visited
    // area.
    if (a == Area::OpenSeaWater) return;
    player.lastVisitedArea = a;
    SavePlayerProfile();
}

void PlayerProfile::ProcessAnalyticsRequestsFromAttributes(const AttributeData& ad) { (void)ad; }

// The amount is a fixed 20 and takes the normal path, including the save and a possible level-up.
void PlayerProfile::AddRandomXpTest() { AddExp(20); }

// Reads csvToJsonFile rather than the table in use, and writes the resulting JSON to the log.
// Neither levelData nor the saved record changes.
void PlayerProfile::CsvToJsonPf() {
    PlayfabRemoteConfig config;
    config.generalSettings.useInterstitials = true;
    config.levelData = GetPlayerDataFromCsv();
    engine::Log(DataManager::ToPlayfabJson(config));
}

std::vector<PlayerLevel> PlayerProfile::GetPlayerDataFromCsv() const { return ReadPlayerLevelTable(csvToJsonFile); }
