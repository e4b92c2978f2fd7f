#pragma once
// The double-coins boost: while its task runs, killed enemies drop twice the cash. What the HUD
// reads and presses is here; the task and the doubled drops come with the boosts' own work.

#include <memory>

#include "engine/Engine.h"
#include "engine/core/SharedRecordCodec.h"
#include "game/core/GameTask.h"

class DoubleCoins : public engine::SceneSingleton<DoubleCoins> {
    ENGINE_COMPONENT(DoubleCoins, engine::SceneSingleton<DoubleCoins>)
public:
    float coinsMultiplier = 1.0f;              // 2 while the boost runs, else 1
    bool isActive = false;                     // the boost is running (activeGameTask set)
    std::shared_ptr<GameTask> activeGameTask;  // the running task; null before the first activation
    GameTask templateGameTask;                 // duration and completion method (content)

    template <class V> void Fields(V& v) {
        v("coinsMultiplier", coinsMultiplier);
        v("isActive", isActive);
        v("activeGameTask", activeGameTask);
        v("templateGameTask", templateGameTask);
    }

    // The HUD's double-coins button. Logs until the boost exists.
    void TurnOn();
};
