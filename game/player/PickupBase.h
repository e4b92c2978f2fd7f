#pragma once
// A pickup thrown into the world (cash, keys). Collection comes with the pickups' work.

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/player/CarryableType.h"

class PickupBase : public engine::Behaviour {
    ENGINE_COMPONENT(PickupBase, engine::Behaviour)

    CarryableType pickupCarryableType = CarryableType::Cash;  // the currency it gives (template data)
    bool shouldGoToInventory = false;
    int amountToGive = 1;

    template <class V> void Fields(V& v) {
        v("pickupCarryableType", pickupCarryableType);
        v("shouldGoToInventory", shouldGoToInventory);
        v("amountToGive", amountToGive);
    }
};
