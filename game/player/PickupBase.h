#pragma once
// A pickup thrown into the world (cash, keys, a boss's chest). Collection comes with the
// pickups' work; the chest pickup (game/progression/ChestPickup) runs its own on these members.

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RefCodec.h"
#include "engine/scene/Transform.h"

class PickupBase : public engine::Behaviour {
    ENGINE_COMPONENT(PickupBase, engine::Behaviour)
public:
    bool isVisualOnly = false;  // a decoration: no glow, no collection, no flight
    bool shouldGoToInventory = false;
    int amountToGive = 1;
    bool isPickedUp = false;    // collection in progress or done
    engine::Ref<engine::Transform> pickedUpByTransform;  // the player it flies to, set on collection; empty before
    glm::vec3 moveToTargetOffset{0.0f};   // added to the player's position as the flight's goal
    float moveToTargetSpeed = 0;          // interpolation speed of the flight, per second (0 never arrives)
    float distanceAtWhichItsConsideredPickedUp = 0;  // distance to the goal at which it has arrived
    engine::Ref<engine::GameObject> fxInstance;      // the loot glow made for it; empty when none

    template <class V> void Fields(V& v) {
        v("isVisualOnly", isVisualOnly);
        v("shouldGoToInventory", shouldGoToInventory);
        v("amountToGive", amountToGive);
        v("isPickedUp", isPickedUp);
        v("pickedUpByTransform", pickedUpByTransform);
        v("moveToTargetOffset", moveToTargetOffset);
        v("moveToTargetSpeed", moveToTargetSpeed);
        v("distanceAtWhichItsConsideredPickedUp", distanceAtWhichItsConsideredPickedUp);
        v("fxInstance", fxInstance);
    }
};
