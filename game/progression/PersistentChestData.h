#pragma once
// One entry of the chest catalogue (content on the chest manager): the variants one chest
// inventory id unlocks as, one per rarity name, and the chest model the page shows for it.
// Every entry holds a variant for "common", "rare" and "epic"; a slot's chestTierId names one.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RefCodec.h"
#include "game/progression/PersistentChest.h"

class PersistentChestData {
public:
    std::string inventoryId;                  // "chest_T0" .. "chest_T3"
    engine::Ref<engine::GameObject> chestRend;  // the model on the page (an Animator with the bool "Reset" and the state "LootChest"); may be empty
    std::vector<PersistentChest> chests;      // the variants, by chestId

    // The variant named `chestId`, or null.
    const PersistentChest* Variant(const std::string& chestId) const {
        for (const PersistentChest& c : chests)
            if (c.chestId == chestId) return &c;
        return nullptr;
    }
    PersistentChest* Variant(const std::string& chestId) {
        for (PersistentChest& c : chests)
            if (c.chestId == chestId) return &c;
        return nullptr;
    }

    template <class V>
    void Fields(V& v) {
        v("inventoryId", inventoryId);
        v("chestRend", chestRend);
        v("chests", chests);
    }
};
