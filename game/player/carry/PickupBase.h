#pragma once
// A collectible lying in the world: cash dropped by a dead enemy, a key from a boss chest, the
// cash of a looping POI. When a player's collider enters its trigger it waits 0.3 s (unscaled),
// asks the wallet whether the player may carry more of its currency, adds its amount, and flies
// into the player, shrinking, until it is close enough to vanish (destroyed 1 s later).
//
//   lying (isPickedUp false) -> waiting 0.3 s (isPickedUp true) -> back to lying (refused by the
//   carry cap, or the player is gone) or flying (the amount is already in the wallet) -> hidden
//   -> destroyed 1 s later.
//
// A collected pickup never gives its amount twice: touches during the wait or the flight are
// ignored. A refused one stays where it is, glow and all, and the next touch tries again.

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/RefCodec.h"
#include "engine/scene/Transform.h"
#include "game/player/carry/CarryableType.h"

class PlayerCarryMultiple;
class PlayerControllerBase;

class PickupBase : public engine::Behaviour {
    ENGINE_COMPONENT(PickupBase, engine::Behaviour)
public:
    static constexpr double kCollectDelay = 0.3;   // seconds of unscaled time from the touch to the collection
    static constexpr float kDestroyDelay = 1.0f;   // seconds (scaled) from vanishing to being destroyed

    CarryableType pickupCarryableType = CarryableType::Cash;  // the currency it gives (template data)
    bool isVisualOnly = false;        // a decoration: no glow, no collection, no flight
    bool shouldGoToInventory = true;  // add the amount to the wallet on collection
    int amountToGive = 10;            // the amount; spawners overwrite it
    bool isPickedUp = false;          // true from the touch: collection waiting or done
    std::string saveKeyPickup;        // template data; nothing reads it
    // The player it flies to: empty while lying or waiting, set on collection.
    engine::Ref<engine::Transform> pickedUpByTransform;
    glm::vec3 moveToTargetOffset{0.0f};  // added to the player's position as the flight's goal
    float moveToTargetSpeed = 0.0f;      // interpolation factor of the flight per second; 0 never arrives
    float distanceAtWhichItsConsideredPickedUp = 0.0f;  // closer than this to the goal it vanishes
    engine::Ref<engine::GameObject> fxInstance;          // the loot glow made for it; empty for a decoration

    template <class V> void Fields(V& v) {
        v("pickupCarryableType", pickupCarryableType);
        v("isVisualOnly", isVisualOnly);
        v("shouldGoToInventory", shouldGoToInventory);
        v("amountToGive", amountToGive);
        v("isPickedUp", isPickedUp);
        v("saveKeyPickup", saveKeyPickup);
        v("pickedUpByTransform", pickedUpByTransform);
        v("moveToTargetOffset", moveToTargetOffset);
        v("moveToTargetSpeed", moveToTargetSpeed);
        v("distanceAtWhichItsConsideredPickedUp", distanceAtWhichItsConsideredPickedUp);
        v("fxInstance", fxInstance);
    }

    // Creation step: the loot glow (green for cash) as a child, unless a decoration.
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void Update() override;

    // True once it has reached the player and is hidden, waiting to be destroyed.
    bool hasVanished() const { return vanished_; }

private:
    // The collection, 0.3 s after the touch.
    void Collect();
    void Vanish();

    engine::Ref<PlayerCarryMultiple> wallet_;         // the scene's wallet at the touch
    engine::Ref<PlayerControllerBase> touchedBy_;     // the controller that touched it
    bool collected_ = false;  // the collection went through: it flies from now on
    bool vanished_ = false;   // hidden at the player, destroyed kDestroyDelay later
};

// The component of the cash templates: a pickup with nothing added.
class CashPickup : public PickupBase {
    ENGINE_COMPONENT(CashPickup, PickupBase)
public:
    template <class V> void Fields(V& v) { PickupBase::Fields(v); }
};
