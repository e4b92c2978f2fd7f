#pragma once
// The culling sensor on an enemy's shell: it switches a humanoid enemy off while the player is
// more than kCullDistance away and on again once the player comes back within it (polled every
// 0.5 s of scaled time). Ships are never culled, and the NPC's own guard leaves allies and
// peasants alone. A newly spawned enemy is switched off 0.8 s after it starts and woken by the
// next poll that finds the player near.
//
// With useDistance false the sensor's own trigger decides instead: the player entering it
// switches the owner on, leaving it switches the owner off.

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/RefCodec.h"
#include "game/npc/NPCBase.h"

class NpcActivationTrigger : public engine::Behaviour {
    ENGINE_COMPONENT(NpcActivationTrigger, engine::Behaviour)
public:
    static constexpr float kCullDistance = 50.0f;
    static constexpr const char* kPoll = "CustomUpdate";

    engine::Ref<NPCBase> npcBase;  // the owner (content)
    float distance = 0.0f;         // the last measured distance to the active player
    bool useDistance = true;       // distance culling; false: the trigger's own contact decides

    template <class V> void Fields(V& v) {
        v("npcBase", npcBase);
        v("distance", distance);
        v("useDistance", useDistance);
    }
    static void Bind(engine::ComponentBinding<NpcActivationTrigger>& b) {
        b.Method(kPoll, &NpcActivationTrigger::CustomUpdate);
    }

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // One distance check (see above).
    void CustomUpdate();
};
