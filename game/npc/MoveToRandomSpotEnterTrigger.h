#pragma once
// The wander marker: a small trigger on the NPC shell that GoToSpecifiedTransform moves to the
// NPC's walk destination. When the NPC's own collider (on the layer "MoveToRandomSpotTrigger")
// touches the marker it owns while the NPC is not chasing, the NPC has arrived
// (NPC::OnReachedTriggerTarget). It sits beside the NPC object under the shell's root, so it stays
// where it is put while the NPC walks to it.

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

class NPC;

class MoveToRandomSpotEnterTrigger : public engine::Behaviour {
    ENGINE_COMPONENT(MoveToRandomSpotEnterTrigger, engine::Behaviour)
public:
    static constexpr const char* kLayer = "MoveToRandomSpotTrigger";

    // The NPC of the current walk: set by GoToSpecifiedTransform, cleared on arrival; empty
    // between walks. Run-time state, not content.
    engine::Ref<NPC> npc;

    void OnTriggerEnter(engine::Collider& other) override;
};
