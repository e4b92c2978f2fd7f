/*
 * Logs that the mission manager's delayed set-up ran, changing no state.
 */
#include "game/progression/MissionManager.h"

#include "engine/core/Log.h"

void MissionManager::InitDelayed() { engine::Log("MissionManager:InitDelayed"); }
