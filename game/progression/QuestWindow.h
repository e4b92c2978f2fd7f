#pragma once
// The quest window. Its rows and claims come with the quest window's work; the HUD's quests
// button opens it with the quest manager's active quests.

#include "engine/Engine.h"

class QuestWindow : public engine::Behaviour {
    ENGINE_COMPONENT(QuestWindow, engine::Behaviour)
public:
    template <class V> void Fields(V&) {}

    void Init();  // logs until the window exists
};
