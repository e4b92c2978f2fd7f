/*
 * Writes each progress report, with its id and amount, to the log and stores nothing.
 */
#include "game/progression/AchievementManager.h"

#include "engine/core/Log.h"

void AchievementManager::AddProgressToAchievement(const std::string& id, int amount) {
    engine::Log("AchievementManager: AddProgressToAchievement " + id + " " + std::to_string(amount));
}
