#pragma once
// The upgrades the shop POIs sell, with the per-level cost and value read from each upgrade's
// table. The bought level of an upgrade is the profile attribute keyed by its shopItemId.

#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RefCodec.h"

// One level of an upgrade: one row of its table.
struct UpgradeLevel {
    int level = 0;        // 0 is the value before any purchase; purchasable levels are 1 upward
    int cost = 0;         // cash price of buying this level
    float value = 0.0f;   // the level's effect: the table's thousandths / 1000 (1250 -> 1.25); a plain factor
    // Not from the table (false after loading): a shop-row build sets it when the player's cash
    // is below the cost, so the row offers the level for a rewarded ad.
    bool isRv = false;

    template <class V> void Fields(V& v) {
        v("level", level);
        v("cost", cost);
        v("value", value);
        v("isRv", isRv);
    }
    bool operator==(const UpgradeLevel&) const = default;
};

// One upgrade of a shop (content, but for its levels).
struct UpgradeItem {
    std::string displayName;  // shown on the shop row
    std::string shopItemId;   // the upgrade's id, also the profile attribute holding its bought level
    int maxLimitLevel = 0;    // content only; the rows show MAX when the table has no next level
    std::string itemImage;    // sprite of the shop row
    std::string csvFileName;  // text asset of the level table ("tables/UpgradeDamage")
    // Filled from the table when the database starts, rows in file order; empty when the table
    // is missing or has no usable row.
    std::vector<UpgradeLevel> upgradeLevels;

    template <class V> void Fields(V& v) {
        v("displayName", displayName);
        v("shopItemId", shopItemId);
        v("maxLimitLevel", maxLimitLevel);
        v("itemImage", itemImage);
        v("csvFileName", csvFileName);
        v("upgradeLevels", upgradeLevels);
    }

    // The first level entry of that level, or null.
    const UpgradeLevel* FindLevel(int level) const {
        for (const UpgradeLevel& entry : upgradeLevels)
            if (entry.level == level) return &entry;
        return nullptr;
    }
};

// The upgrades one shop POI sells.
struct PoiItems {
    std::string poiId;               // the uniquePoiId of the shop POI
    std::vector<UpgradeItem> items;  // in the order the shop shows them

    template <class V> void Fields(V& v) {
        v("poiId", poiId);
        v("items", items);
    }
};

// Objects shown on the hero from an upgrade level on (the hero's item holder keeps one list for
// movement upgrades and one for weapon upgrades).
struct VisualUpgrade {
    int level = 0;
    std::vector<engine::Ref<engine::GameObject>> gameObjectsToEnable;

    template <class V> void Fields(V& v) {
        v("level", level);
        v("gameObjectsToEnable", gameObjectsToEnable);
    }
};
