#pragma once
// The scene's NPC manager. Spawning and the NPC level table come with the NPC work.

#include "engine/scene/SceneSingleton.h"
#include "engine/scene/ComponentRegistry.h"

class NPCManager : public engine::SceneSingleton<NPCManager> {
    ENGINE_COMPONENT(NPCManager, engine::SceneSingleton<NPCManager>)
public:
    template <class V> void Fields(V&) {}
    void Init();  // logs until the NPC work fills it in
};
