#pragma once
// The achievements: the play code reports progress by achievement id. The table, the tiers and
// the rewards come with the achievements' work; so far a report is logged.

#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneSingleton.h"

class AchievementManager : public engine::SceneSingleton<AchievementManager> {
    ENGINE_COMPONENT(AchievementManager, engine::SceneSingleton<AchievementManager>)
public:
    template <class V> void Fields(V&) {}

    // `amount` more of the achievement `id` ("travelDistance", "chopWood", ...).
    void AddProgressToAchievement(const std::string& id, int amount);
};
