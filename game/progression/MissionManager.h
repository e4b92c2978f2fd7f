#pragma once
// The scene's quest manager. Quests come with the progression work.

#include "engine/scene/SceneSingleton.h"
#include "engine/scene/ComponentRegistry.h"

class MissionManager : public engine::SceneSingleton<MissionManager> {
    ENGINE_COMPONENT(MissionManager, engine::SceneSingleton<MissionManager>)
public:
    template <class V> void Fields(V&) {}
    void InitDelayed();  // logs until the quest work fills it in
};
