#pragma once
// One of a spawn area's two bounds (aggro, leash). Trigger handling comes with the NPC work.

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

class NpcAreaTrigger : public engine::Behaviour {
    ENGINE_COMPONENT(NpcAreaTrigger, engine::Behaviour)

    bool isPlayerInTrigger = false;

    template <class V> void Fields(V& v) { v("isPlayerInTrigger", isPlayerInTrigger); }
};
