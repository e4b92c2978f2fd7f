#pragma once
// The scene's NPC manager. Spawning and the NPC level table come with the NPC work.

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

class NPCManager : public engine::Behaviour {
    ENGINE_COMPONENT(NPCManager, engine::Behaviour)

    static NPCManager* Instance();  // the scene's manager, or null
    template <class V> void Fields(V&) {}
    void Init();  // logs until the NPC work fills it in
};
