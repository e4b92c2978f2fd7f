#pragma once
// The scene's wallet: the gateway through which play adds the five currencies. The amounts live
// in the profile's inventory only. So far it adds and writes; spending, carry caps, exchanges and
// the currency effects come with the wallet's work.

#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "game/player/CarryableType.h"

class PlayerCarryMultiple : public engine::Behaviour {
    ENGINE_COMPONENT(PlayerCarryMultiple, engine::Behaviour)

    template <class V> void Fields(V&) {}

    // Adds `amount` of `ct` to the inventory (Chest writes nothing) and refreshes the HUD
    // counters. `worldLocation` may be empty (the icons then rise from the player).
    void AddItem(CarryableType ct, int amount, engine::Transform* worldLocation);
    // Refreshes the HUD currency counters only.
    void UpdateCarryableAmount();
    // The raw write: the inventory entry `saveKey` (created with "0") grows by `addAmount`; the
    // profile is saved.
    void SaveToInventory(int addAmount, const std::string& saveKey);
};
