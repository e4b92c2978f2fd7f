/*
 * Sets up a gameplay scene from the level table and the saved profile, then serves as the place
 * where that profile is changed and stored. Awake leads to InitializeGame, which loads both before
 * it picks the current level and starts the game manager. Experience enters through AddExp, which
 * saves it and, once the row's threshold is reached, schedules LevelUp to move on one row and
 * inform health, the XP bar and analytics. Inventory and attributes are key/value lists inside the
 * profile, reached by find-or-append helpers that hand out references into those lists, so a
 * reference must not be kept across an append or a removal.
 */
#include "game/core/profile/PlayerProfile.h"

#include <climits>

#include "engine/core/Log.h"
#include "engine/core/Precondition.h"
#include "engine/core/Services.h"
#include "engine/storage/PreferenceStore.h"
#include "game/core/clock/TaskManager.h"
#include "game/core/clock/TimeManager.h"
#include "game/core/manager/GameCalls.h"
#include "game/core/manager/QELGameManager.h"
#include "game/core/profile/PlayerLevelTable.h"
#include "game/core/records/CSVReader.h"
#include "game/core/records/DataManager.h"
#include "game/core/records/PersistentResourceManager.h"
#include "game/core/records/StorageKeys.h"
#include "game/player/carry/PlayerCarryMultiple.h"
#include "game/player/control/PlayerControllerBase.h"
#include "game/player/health/PlayerHealth.h"
#include "game/services/PlayfabLoginManager.h"
#include "game/services/ServicesManager.h"
#include "game/ui/hud/XPCanvas.h"

namespace {

// The row used when the table has no row at all: the hero and the ship keep some health and a
// weapon that hurts, and no level-up ever falls due.
PlayerLevel SafeDefaultLevel(int level) {
    PlayerLevel row;
    row.level = level;
    row.minExp = 0;
    // LevelUp is due once the experience reaches maxExp, so the largest int keeps this row from
    // asking for one at any lower total.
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

// Gives a pointer into the list so that the caller can change the entry in place. It is valid
// until the list grows or shrinks. With duplicate keys the first entry wins.
AttributeData* FindEntry(std::vector<AttributeData>& list, const std::string& key) {
    for (AttributeData& entry : list) {
        if (entry.key == key) return &entry;
    }
    return nullptr;
}

// Removes `data` from `list`: the entry itself when it lives there, else the first one of its key.
void RemoveEntry(std::vector<AttributeData>& list, const AttributeData& data) {
    // Callers may pass a reference they got from this very list, so the address is compared first:
    // with two entries of one key, exactly the one passed in goes. After the erase `data` may
    // refer to a moved neighbour or to nothing, hence the immediate return without reading it
    // again.
    for (auto it = list.begin(); it != list.end(); ++it) {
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

// The profile stored under `key` in the main store, or none (the first-run record then takes over).
// Text that does not read as a profile is kept aside under a numbered key + "_corrupt" by
// DataManager and comes back as none. A value stored as anything but a text (another kind, a
// blob, NULL) is copied aside under such a key too, with a log line, and then read from its text:
// a profile in it is still the player's.
std::optional<Player> ReadStoredProfile(const std::string& key) {
    engine::PreferenceStore& store = engine::Services::Store();
    const std::optional<engine::PreferenceStore::StoredValue> stored = store.GetStored(key);
    if (!stored) return std::nullopt;
    if (stored->Is("string")) return DataManager::LoadData<Player>(key);

    // The key returned is either free or already holds this same text, so a repeated start with
    // the same bad value adds no second copy. The copy is made before parsing and thus exists
    // whichever way the parse ends.
    const std::string copyKey = DataManager::CorruptCopyKey(key, stored->text);
    if (!store.HasKey(copyKey)) store.SetString(copyKey, stored->text);
    const std::string what = engine::Format("PlayerProfile: the saved \"{0}\" is stored as {1}, not as a text",
                                            {key, stored->Description()});
    std::string why;
    std::vector<std::string> defaulted;
    std::optional<Player> player = DataManager::Parse<Player>(stored->text, why, defaulted);
    if (player) {
        engine::LogError(engine::Format("{0}; read from its text, and kept under \"{1}\"", {what, copyKey}));
        for (const std::string& member : defaulted)
            engine::LogError(engine::Format("PlayerProfile: the saved \"{0}\" {1}; that member keeps its default",
                                            {key, member}));
    } else {
        engine::LogError(engine::Format("{0}, and its text is not a profile ({1}); kept under \"{2}\" and treated as "
                                        "missing",
                                        {what, why, copyKey}));
    }
    return player;
}

// Picks the levels at which LevelUp sends its extra event: level 6 sends "Level_6_reached" with
// the value "6", while levels 7 and 18 send nothing.
bool IsAttributionLevel(int level) { return level == 3 || level == 6 || level == 9 || level == 12 || level == 15; }

}  // namespace

void PlayerProfile::Awake() {
    // The base step settles who holds the long-lived place. The set-up follows whatever the
    // outcome, because a later copy still has its own scene to prepare.
    PersistentSingleton::Awake();
    InitializeGame();
}

void PlayerProfile::InitializeGame() {
    engine::Log("<color=lime>::: Hello, it is I - THE GAME. This must be initialized first! </color>");
    // Both loads must be done before UpdateCurrentLevel, which looks up player.playerLevel in
    // levelData.
    LoadLevelTable();
    LoadProfile();

    // These three managers are optional: a scene without one of them skips its step and the set-up
    // goes on.
    if (TimeManager* clock = TimeManager::Instance()) clock->TimeStart();
    if (PersistentResourceManager* stashes = PersistentResourceManager::Instance()) stashes->LoadData();
    if (TaskManager* tasks = TaskManager::Instance()) tasks->InitTasks();

    // Done before the game manager starts, so currentLevel is already filled when
    // gm->InitializeGame runs.
    UpdateCurrentLevel();
    QELGameManager* gm = QELGameManager::Instance();
    ENSURE_OR_RETURN(gm, "PlayerProfile: the scene has no QELGameManager to set up");
    gm->InitializeGame();
}

void PlayerProfile::LoadLevelTable() {
    const PlayfabLoginManager* login = PlayfabLoginManager::Instance();
    // Remote rows are used only when a login manager exists and asks for them. In all other cases,
    // and when the remote list is empty, the rows come from csvFileName.
    if (login != nullptr && login->useRemoteConfig) {
        levelData.clear();
        levelData = login->remoteConfig.levelData;
        if (!levelData.empty()) return;
        // The remote rows have not come (the sign-in was skipped or its title data was refused):
        // the shipped table stands in, as it does without remote configuration.
        engine::LogWarning("PlayerProfile: the remote configuration has no player levels; reading the table \"" +
                           csvFileName + "\" instead");
    }
    ImportCsv();
}

void PlayerProfile::LoadProfile() {
    // What is stored is read leniently (see ReadStoredProfile and DataManager): a member that does
    // not read keeps its default and the rest is the player's, with the text kept aside under a
    // numbered profileKey + "_corrupt". Text that is no profile at all is kept aside the same way
    // and comes back as none: the first-run record then takes over.
    std::optional<Player> stored;
    if (engine::Services::Store().HasKey(profileKey)) stored = ReadStoredProfile(profileKey);
    if (!stored) {
        // Nothing usable was stored, so `player` still holds the first-run values from the scene
        // object. Saving them now makes them the stored profile that the next start finds.
        SavePlayerProfile();
        return;
    }
    // The whole record is replaced, so no first-run value of the scene object mixes into a stored
    // profile. The fallbacks below fill gaps in memory and reach the store with the next save.
    player = std::move(*stored);
    if (player.activeHumanSkin.empty()) player.activeHumanSkin = "default";
    if (player.activeShipSkin.empty()) player.activeShipSkin = "defaultShip";
    if (!player.gameSettings) player.gameSettings = GameSettings{};
}

void PlayerProfile::UpdateCurrentLevel() {
    if (const PlayerLevel* row = FindLevel(player.playerLevel)) {
        // The row is copied, so currentLevel stays usable when levelData is cleared and read
        // again.
        currentLevel = *row;
        return;
    }
    const PlayerLevel* below = nullptr;
    const PlayerLevel* lowest = nullptr;
    // One pass finds both fallbacks and needs no sorted table. With rows 1, 2 and 5 and a player
    // at level 4, `below` ends at row 2. With rows 3 and 4 and a player at level 1, `below` stays
    // null and `lowest`, row 3, is used. The player's own level is not changed in either case.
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

// Reads the store anew into a separate record and leaves the live `player` alone. Without a
// readable profile it returns a default-built Player, not the first-run content of the scene
// object.
Player PlayerProfile::LoadPlayerData() const {
    std::optional<Player> stored = DataManager::LoadData<Player>(profileKey);
    return stored ? *stored : Player{};
}

void PlayerProfile::SavePlayerProfile() { DataManager::SaveData(player, profileKey); }

void PlayerProfile::AddExp(int val) {
    engine::Log(engine::Format("Add Exp <color=lime>+{0}</color>", {std::to_string(val)}));
    // MaxLevel is true when the next level has a row, so this branch is the top of the table. If
    // the last row is level 20, a player at 20 asks for 21, finds none, and has the experience
    // counted and saved without a level-up.
    if (!MaxLevel(player.playerLevel + 1)) {
        player.playerExp += val;
        SavePlayerProfile();
        engine::Log(kTopLevelLine);
        ShowMaxLevelOnBar();
        return;
    }
    player.playerExp += val;
    SavePlayerProfile();
    // playerExp is a running total that a level-up does not reset. With maxExp 100 and 90 points,
    // AddExp(20) gives 110 and schedules one level-up, and the total stays 110. If that also
    // passes the next row's maxExp, the next AddExp call notices it.
    if (player.playerExp >= currentLevel.maxExp) {
        CallLater(*this, 0.01, [this] {
            LevelUp();
            if (XPCanvas* xp = XPCanvas::Instance()) {
                xp->LevelUpHappened();
                xp->RefreshXp();
            }
        });
    }
    // Runs before the delayed level-up, so the bar first shows the new total at the old level.
    if (XPCanvas* xp = XPCanvas::Instance()) xp->RefreshXp();
}

void PlayerProfile::ShowMaxLevelOnBar() {
    if (XPCanvas* xp = XPCanvas::Instance()) {
        xp->SetBarFull("MAX LEVEL");
        xp->RefreshXp();
    }
}

void PlayerProfile::LevelUp() {
    // During the cooldown a call changes nothing. The experience is already saved by then, so a
    // later AddExp can ask again.
    if (levelUpCooldownDirtyBadHackSolutionUsed) return;
    levelUpCooldownDirtyBadHackSolutionUsed = true;
    // The text must match the name registered in Bind, since the call is made by name. The flag is
    // set before the table test below, so a call at the top level starts the 3 seconds too.
    Invoke("ReEnableLevelUp", 3.0f);

    // AddExp makes the same test, but LevelUp is public and can be called without it. Past this
    // point the next level has a row.
    if (!MaxLevel(player.playerLevel + 1)) {
        engine::Log(kTopLevelLine);
        ShowMaxLevelOnBar();
        return;
    }
    engine::Log("PlayerProfile:LevelUp()");
    player.playerLevel += 1;
    SavePlayerProfile();
    // Must follow the increase and come before the calls below, so that whatever they trigger
    // finds level and row in agreement.
    UpdateCurrentLevel();

    AddToStatistic(StorageKeys::kStatLevelUps, 1.0f);

    QELGameManager* gm = QELGameManager::Instance();
    if (gm != nullptr) {
        if (PlayerControllerBase* pc = gm->pcBase.get()) {
            if (PlayerHealth* health = pc->playerHealth.get()) health->SetValues();
        }
    }
    XPCanvas::LevelUpTest(player.playerLevel, false);

    if (QEL::ServicesManager* services = QEL::ServicesManager::Instance()) {
        // Without a game manager there is no active area, so the event falls back on the last area
        // saved in the profile.
        const Area area = gm != nullptr ? gm->activeArea : player.lastVisitedArea;
        const int level = player.playerLevel;
        services->LogPlayerLevelDesignEvent(AreaName(area), level);
        if (IsAttributionLevel(level)) {
            services->SendTenjinEvent("Level_" + std::to_string(level) + "_reached", std::to_string(level));
        }
    }
}

void PlayerProfile::ReEnableLevelUp() { levelUpCooldownDirtyBadHackSolutionUsed = false; }

bool PlayerProfile::MaxLevel(int lvl) const { return FindLevel(lvl) != nullptr; }

// A plain search where the first row wins if a level occurs twice. The pointer leads into
// levelData and is lost when the table is reloaded.
const PlayerLevel* PlayerProfile::FindLevel(int level) const {
    for (const PlayerLevel& row : levelData) {
        if (row.level == level) return &row;
    }
    return nullptr;
}

// Creates the missing part on first use, which is why it cannot be const. A freshly made inventory
// is in memory only until the next save.
PlayerInventory& PlayerProfile::Inventory() {
    if (!player.inventory) player.inventory = PlayerInventory{};
    return *player.inventory;
}

PlayerAtrributes& PlayerProfile::Attributes() {
    if (!player.attributes) player.attributes = PlayerAtrributes{};
    return *player.attributes;
}

AttributeData& PlayerProfile::GetInventoryAttributeDataByKey(const std::string& key) {
    if (AttributeData* entry = FindEntry(Inventory().items, key)) return *entry;
    return AddInventoryAttributeDataKey(key);
}

AttributeData& PlayerProfile::AddInventoryAttributeDataKey(const std::string& k) {
    // Does not look for an existing entry: a direct call with a known key makes a second one that
    // FindEntry never reaches. The append may move the list, which ends earlier references into
    // it.
    Inventory().items.push_back(AttributeData{k, "0", std::nullopt});
    return Inventory().items.back();
}

void PlayerProfile::UpdatePlayerInventory(const AttributeData& data, bool removeAtrribute) {
    std::vector<AttributeData>& items = Inventory().items;
    if (removeAtrribute) RemoveEntry(items, data);
    else if (FindEntry(items, data.key) == nullptr) items.push_back(data);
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
    std::vector<AttributeData>& values = Attributes().values;
    if (removeAtrribute) RemoveEntry(values, data);
    else if (FindEntry(values, data.key) == nullptr) values.push_back(data);
    SavePlayerProfile();
}

void PlayerProfile::AddToStatistic(const std::string& key, float amount) {
    AttributeData& stat = GetAttributesAttributeDataByKey(key);
    const float value = ParseFloatText(stat.value).value_or(0.0f);
    // `stat` refers to the entry in the list, so this changes the profile directly. A stored "2"
    // plus 1 becomes "3", and an unreadable "abc" counts as 0 and becomes "1".
    // UpdatePlayerAttributes then finds the key present and just saves.
    stat.value = CsvValue(value + amount).ToText();
    UpdatePlayerAttributes(stat, false);
}

CarriedAmount PlayerProfile::GetCurrentAmountOfCarryable(CarryableType ct) {
    const char* key = InventoryKeyOf(ct);
    if (key == nullptr) return -9999;
    return PlayerCarryMultiple::ReadCarried(*this, key);
}

void PlayerProfile::UpdateLastVisitedArea(Area a) {
    // Open sea is not remembered: the area visited before it stays on record and nothing is saved.
    if (a == Area::OpenSeaWater) return;
    player.lastVisitedArea = a;
    SavePlayerProfile();
}

void PlayerProfile::ProcessAnalyticsRequestsFromAttributes(const AttributeData& ad) { (void)ad; }

void PlayerProfile::AddRandomXpTest() { AddExp(20); }

// Logs the rows of csvToJsonFile as remote configuration JSON. It works on a local config, so
// neither levelData nor the stored profile changes.
void PlayerProfile::CsvToJsonPf() {
    PlayfabRemoteConfig config;
    config.generalSettings.useInterstitials = true;
    config.levelData = GetPlayerDataFromCsv();
    engine::Log(DataManager::ToPlayfabJson(config));
}

std::vector<PlayerLevel> PlayerProfile::GetPlayerDataFromCsv() const { return ReadPlayerLevelTable(csvToJsonFile); }
