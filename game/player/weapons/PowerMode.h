#pragma once
// The power-mode boost: while its task runs the player hits harder and faster and has twice the
// health. What the HUD reads and presses is here; the ad, the task and the multipliers' effects
// come with the boosts' own work.

#include <memory>

#include "engine/Engine.h"
#include "engine/core/SharedRecordCodec.h"
#include "game/core/clock/GameTask.h"

class PowerMode : public engine::SceneSingleton<PowerMode> {
    ENGINE_COMPONENT(PowerMode, engine::SceneSingleton<PowerMode>)
public:
    bool isActive = false;                       // the boost is running (activeGameTask set)
    // Read by the damage formula and the attack clocks: 1 while the boost is off.
    float rangedMultiplier = 1.0f;
    // Scales the maximum health and the regeneration; 1 while the boost is off. Scenes author 1.
    float hpMultiplier = 1.0f;
    std::shared_ptr<GameTask> activeGameTask;    // the running task; null before the first activation
    GameTask templateGameTask;                   // duration and completion method (content)

    template <class V> void Fields(V& v) {
        v("isActive", isActive);
        v("rangedMultiplier", rangedMultiplier);
        v("hpMultiplier", hpMultiplier);
        v("activeGameTask", activeGameTask);
        v("templateGameTask", templateGameTask);
    }

    // The HUD's power button. Logs until the boost exists.
    void TurnOn();

    // The scene's rangedMultiplier; 1 in a scene without the boost.
    static float RangedMultiplier() {
        const PowerMode* power = Instance();
        return power != nullptr ? power->rangedMultiplier : 1.0f;
    }
};
