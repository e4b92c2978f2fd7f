#pragma once
// The upgrade database: the shop POIs' upgrades with their level tables, and the bought levels
// applied to the live hero or ship. The tables and the applying come with the upgrade database's
// work; so far a refresh is logged.

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneSingleton.h"

class ShopItemDatabase : public engine::SceneSingleton<ShopItemDatabase> {
    ENGINE_COMPONENT(ShopItemDatabase, engine::SceneSingleton<ShopItemDatabase>)
public:
    template <class V> void Fields(V&) {}

    // Applies every bought upgrade to the live player.
    void RefreshFromUpgrades();
};
