/*
 * Turns table rows into upgrade levels and writes the value of the bought level onto the live
 * player. The bought level is kept as text in the profile's attributes, keyed by the item's
 * shopItemId, while its value comes from the item's upgradeLevels. The tables therefore have to be
 * loaded before an upgrade is applied; otherwise the level lookup has no rows to search.
 */
#include "game/core/records/ShopItemDatabase.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Precondition.h"
#include "game/core/manager/QELGameManager.h"
#include "game/core/profile/PlayerProfile.h"
#include "game/core/records/CSVReader.h"
#include "game/player/carry/PlayerCarryMultiple.h"
#include "game/player/control/PlayerControllerBase.h"
#include "game/player/health/PlayerHealth.h"
#include "game/player/weapons/PlayerDamage.h"

namespace {

// The table's thousandths per unit of an upgrade's value.
constexpr float kValueScale = 1000.0f;

// One table row as a level, or none with the reason in `problem`.
std::optional<UpgradeLevel> LevelOfRow(const CsvRow& row, std::string& problem) {
    // Fills `problem` and yields the empty result in one step. An absent column is reported apart
    // from a cell that does not parse: a cost of "abc" gives "cost" is "abc", not a whole number.
    auto fail = [&](const char* column, const char* kind) {
        const std::optional<std::string> text = row.Text(column);
        problem = text ? "\"" + std::string(column) + "\" is \"" + *text + "\", not " + kind
                       : "no column \"" + std::string(column) + "\"";
        return std::nullopt;
    };
    const std::optional<int> level = row.Int("level");
    if (!level) return fail("level", "a whole number");
    const std::optional<int> cost = row.Int("cost");
    if (!cost) return fail("cost", "a whole number");
    const std::optional<float> value = row.Float("value");
    if (!value) return fail("value", "a number");
    // The table holds thousandths, so 1250 becomes a multiplier of 1.25.
    return UpgradeLevel{*level, *cost, *value / kValueScale, false};
}

// The bought level held by the attribute of that key; null when the profile has none.
const AttributeData* FindAttribute(const PlayerProfile& profile, const std::string& key) {
    if (!profile.player.attributes) return nullptr;
    // The first entry with the key wins. The result points into the profile's own list, so it must
    // not be kept across a change to that list.
    for (const AttributeData& entry : profile.player.attributes->values)
        if (entry.key == key) return &entry;
    return nullptr;
}

}  // namespace

void ShopItemDatabase::LoadFromCSV() {
    for (PoiItems& poi : poiItems) {
        for (UpgradeItem& item : poi.items) {
            // Cleared before reading, so a second load does not append duplicates and a table that
            // gives no rows does not leave old levels behind.
            item.upgradeLevels.clear();
            const std::vector<CsvRow> rows = CSVReader::Read(item.csvFileName);
            if (rows.empty()) {
                engine::LogError("ShopItemDatabase: the table \"" + item.csvFileName + "\" of \"" + item.shopItemId +
                                 "\" gives no rows; the upgrade has no levels");
                continue;
            }
            for (const CsvRow& row : rows) {
                std::string problem;
                if (std::optional<UpgradeLevel> level = LevelOfRow(row, problem)) {
                    // Levels keep the order of the rows, and a skipped row closes the gap: with
                    // level 2 skipped from 0, 1, 2, 3, level 3 sits at index 2. An index is
                    // therefore not a level number.
                    item.upgradeLevels.push_back(*level);
                } else {
                    engine::LogError("ShopItemDatabase: " + item.csvFileName + " line " + std::to_string(row.line) +
                                     " skipped: " + problem);
                }
            }
        }
    }
}

// The pointer refers to an element of poiItems and lasts only until that vector is resized or
// replaced.
PoiItems* ShopItemDatabase::GetItemsByPoiId(const std::string& pId) {
    for (PoiItems& poi : poiItems)
        if (poi.poiId == pId) return &poi;
    return nullptr;
}

// A failed check leaves only the call for that item, so the items after it are still applied.
void ShopItemDatabase::RefreshFromUpgrades() {
    for (const PoiItems& poi : poiItems)
        for (const UpgradeItem& item : poi.items) ApplyUpgradeFromAll(&item);
}

void ShopItemDatabase::ApplyUpgradeFromAll(const UpgradeItem* upgradeItem) {
    if (upgradeItem == nullptr) {
        engine::LogWarning("upgradeItem is null! Probably does not exist in the PlayerProfile attributes");
        return;
    }
    QELGameManager* gm = QELGameManager::Instance();
    PlayerControllerBase* player = gm != nullptr ? gm->pcBase.get() : nullptr;
    // A missing game manager also ends here, since it leaves player null; the use of gm at the end
    // relies on this.
    ENSURE_OR_RETURN(player, "PC BASE IS NULL!!!");
    const PlayerProfile* profile = PlayerProfile::Instance();
    ENSURE_OR_RETURN(profile, "ShopItemDatabase: no profile to read bought levels from");

    const std::string& id = upgradeItem->shopItemId;
    // Not bought yet: level 0, the value before any purchase.
    int bought = 0;
    if (const AttributeData* entry = FindAttribute(*profile, id)) {
        const std::optional<int> level = ParseIntText(entry->value);
        // Unreadable text does not fall back to level 0, so the player keeps the multiplier
        // already in force.
        ENSURE_OR_RETURN(level.has_value(), "ShopItemDatabase: the bought level of \"" + id + "\" is \"" +
                                                entry->value + "\", not a whole number; not applied");
        bought = *level;
    }
    const UpgradeLevel* level = upgradeItem->FindLevel(bought);
    ENSURE_OR_RETURN(level != nullptr, "ShopItemDatabase: \"" + id + "\" has no level " + std::to_string(bought) +
                                           " in \"" + upgradeItem->csvFileName + "\"; not applied");

    // Each player has its own three ids; the other player's ids are passed over.
    const bool ship = player->pcType == PlayerControllerType::Boat;
    const std::string speedId = ship ? kShipSpeedIncrease : kMovementSpeedIncrease;
    const std::string damageId = ship ? kShipDamage : kDamage;
    const std::string regenId = ship ? kShipHealthRegen : kPlayerHealthRegen;
    if (id == speedId) {
        // Assigned rather than multiplied in, here and for damage and regeneration, so applying
        // the same level again changes nothing.
        player->movementMultiplier = level->value;
    } else if (id == damageId) {
        // The lambda confines the early return of ENSURE_OR_RETURN to itself, so a missing
        // component does not skip the wallet update below.
        const auto apply = [&] {
            PlayerDamage* damage = player->playerDamage.get();
            ENSURE_OR_RETURN(damage, "ShopItemDatabase: the player has no PlayerDamage for \"" + id + "\"");
            damage->damageBonusFromShop = level->value;
        };
        apply();
    } else if (id == regenId) {
        const auto apply = [&] {
            PlayerHealth* health = player->playerHealth.get();
            ENSURE_OR_RETURN(health, "ShopItemDatabase: the player has no PlayerHealth for \"" + id + "\"");
            health->regenMultiplier = level->value;
        };
        apply();
    }
    // Reached for every id that passed the checks, even one that matches none of the three above,
    // so a full refresh updates the wallet once per such item.
    if (PlayerCarryMultiple* wallet = gm->playerCarryMultiple.get()) wallet->UpdateCarryableAmount();
}
