#pragma once
// The skin offers of the scene (content). The player's damage and health read the bonus
// multipliers of the equipped skins from here. The skin shop's screens come with the skin shop's
// work; this holds what the damage and health read.

#include <string>
#include <vector>

#include "engine/Engine.h"

// One skin offer.
struct PlayerShopItem {
    std::string skinId;                  // the skin's id (the profile's activeHumanSkin / activeShipSkin)
    float bonusPowerMultiplier = 1.0f;   // damage multiplier while equipped; 1 = none
    float bonusHealthMultiplier = 1.0f;  // health multiplier while equipped; 1 = none

    template <class V> void Fields(V& v) {
        v("skinId", skinId);
        v("bonusPowerMultiplier", bonusPowerMultiplier);
        v("bonusHealthMultiplier", bonusHealthMultiplier);
    }
};

class PlayerShopManager : public engine::SceneSingleton<PlayerShopManager> {
    ENGINE_COMPONENT(PlayerShopManager, engine::SceneSingleton<PlayerShopManager>)
public:
    std::vector<PlayerShopItem> playerShopItems;  // every skin the profile can carry has one (content)

    template <class V> void Fields(V& v) { v("playerShopItems", playerShopItems); }

    // The first offer with that id, or null.
    const PlayerShopItem* GetPlayerShopItemBySkinId(const std::string& skinId) const {
        for (const PlayerShopItem& item : playerShopItems)
            if (item.skinId == skinId) return &item;
        return nullptr;
    }
};
