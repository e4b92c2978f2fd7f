#pragma once
// The scene's quest manager. Quests come with the progression work.

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

class MissionManager : public engine::Behaviour {
    ENGINE_COMPONENT(MissionManager, engine::Behaviour)

    static MissionManager* Instance();  // the scene's manager, or null
    template <class V> void Fields(V&) {}
    void InitDelayed();  // logs until the quest work fills it in
};
