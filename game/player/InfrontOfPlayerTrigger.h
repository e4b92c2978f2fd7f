#pragma once
// The active weapon's front trigger: the NPCs in front of the player. Filled in with the weapons.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/RefCodec.h"

class NPC;

class InfrontOfPlayerTrigger : public engine::Behaviour {
    ENGINE_COMPONENT(InfrontOfPlayerTrigger, engine::Behaviour)

    std::vector<engine::Ref<NPC>> npcInTrigger;  // nearest first once the weapons sort it

    template <class V> void Fields(V&) {}
};
