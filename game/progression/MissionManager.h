#pragma once
// The scene's quest manager. Quests come with the progression work.

#include "engine/scene/SceneSingleton.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/RefCodec.h"
#include "engine/ui/CanvasGroup.h"
#include "game/progression/QuestWindow.h"

class MissionManager : public engine::SceneSingleton<MissionManager> {
    ENGINE_COMPONENT(MissionManager, engine::SceneSingleton<MissionManager>)
public:
    engine::Ref<engine::CanvasGroup> missionCanvasGroup;  // the HUD's mission bar; shown on the gameplay view only
    engine::Ref<QuestWindow> qw;                          // the quest window; empty: the quests button does nothing

    template <class V> void Fields(V& v) {
        v("missionCanvasGroup", missionCanvasGroup);
        v("qw", qw);
    }
    void InitDelayed();  // logs until the quest work fills it in
};
