#pragma once
// The upgrade database of the scene: per shop POI, the upgrades it sells, each with its level
// table. It reads the tables when it starts and applies the bought levels to the live hero or
// ship: speed to the controller's movementMultiplier, damage to PlayerDamage.damageBonusFromShop,
// regeneration to PlayerHealth.regenMultiplier. An upgrade not bought yet counts as level 0
// (value 1 in every table), so a multiplier never reads 0.

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/core/records/UpgradeItem.h"

class ShopItemDatabase : public engine::SceneSingleton<ShopItemDatabase> {
    ENGINE_COMPONENT(ShopItemDatabase, engine::SceneSingleton<ShopItemDatabase>)
public:
    std::vector<PoiItems> poiItems;  // content

    template <class V> void Fields(V& v) { v("poiItems", poiItems); }
    static void Bind(engine::ComponentBinding<ShopItemDatabase>& b) {
        b.Method("LoadFromCSV", &ShopItemDatabase::LoadFromCSV);
        b.Method("RefreshFromUpgrades", &ShopItemDatabase::RefreshFromUpgrades);
    }

    // The upgrade ids applied here, with the player they belong to.
    static constexpr const char* kMovementSpeedIncrease = "movementSpeedIncrease";  // hero
    static constexpr const char* kDamage = "damage";                                // hero
    static constexpr const char* kPlayerHealthRegen = "playerHealthRegen";          // hero
    static constexpr const char* kShipSpeedIncrease = "shipSpeedIncrease";          // ship
    static constexpr const char* kShipDamage = "shipDamage";                        // ship
    static constexpr const char* kShipHealthRegen = "shipHealthRegen";              // ship

    void Start() override { LoadFromCSV(); }

    // Refills every item's upgradeLevels from its table. A missing table leaves the item without
    // levels and a row without a whole "level" and "cost" or a numeric "value" is left out, each
    // with an error naming the table (and line).
    void LoadFromCSV();
    // The entry of that shop POI, or null.
    PoiItems* GetItemsByPoiId(const std::string& pId);
    // ApplyUpgradeFromAll for every item of every POI, in list order. Called when the player
    // object starts and after a skin is chosen.
    void RefreshFromUpgrades();
    // Applies the item's bought level to the live player (an id of the other player is passed
    // over). Nothing without an item or a player; an item whose bought level is not a whole
    // number or has no row in its table is left as it is, with an error.
    void ApplyUpgradeFromAll(const UpgradeItem* upgradeItem);
};
