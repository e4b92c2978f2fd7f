#pragma once
// A weapon's front trigger: collects the NPCs in front of the player and runs the weapon's attack
// clock. When the clock is full, a living NPC is listed and no finger is down, it asks the active
// controller to pick its targets (ThereIsNPCInPlayerRange). Only the active weapon's trigger has
// its collider on (PlayerDamage.SetUpWeaponByType); the other triggers' clocks still run.
//
// The clock: every frame it gains the frame time × PowerMode.rangedMultiplier. While a living NPC
// is listed it keeps growing until it fires (so after a finger lift the attack comes at once);
// with nobody alive in front it gains twice as fast and stops at eachX, so it is full when the
// next enemy arrives.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/RefCodec.h"

#include "game/npc/NPC.h"

class InfrontOfPlayerTrigger : public engine::Behaviour {
    ENGINE_COMPONENT(InfrontOfPlayerTrigger, engine::Behaviour)
public:
    engine::Ref<engine::Collider> collider;       // its own trigger collider, taken when it starts
    std::vector<engine::Ref<NPC>> npcInTrigger;    // the NPCs inside, in the order they came in
    float eachX = 0.0f;                            // the attack interval, seconds (set at weapon set-up)
    float elapsed = 0.0f;                          // the attack clock, seconds

    template <class V> void Fields(V& v) {
        v("collider", collider);
        v("npcInTrigger", npcInTrigger);
        v("eachX", eachX);
        v("elapsed", elapsed);
    }

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // Drops the entries whose NPC no longer exists.
    void RemoveMissing();
    // At least one listed NPC exists and at least one is alive.
    bool HasLivingNpc() const;
    // A listed NPC that can be interacted with.
    bool HasInteractableNpc() const;
};
