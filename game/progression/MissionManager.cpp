#include "game/progression/MissionManager.h"

#include "engine/core/Log.h"
#include "game/core/Singletons.h"

namespace {
engine::Ref<MissionManager> s_instance;
}

MissionManager* MissionManager::Instance() { return SceneSingleton(s_instance); }
void MissionManager::InitDelayed() { engine::Log("MissionManager:InitDelayed"); }
