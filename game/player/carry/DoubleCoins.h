#pragma once
// The double-coins boost: while its task runs, killed enemies drop twice the cash (an enemy's
// drop takes the whole part of coinsMultiplier as a factor). The HUD's double-coins button
// offers it for a rewarded ad ("RV_DoubleCoins"); the ad's reward is Activate. The task, copied
// from templateGameTask, calls OnCompleteTask by name on this object when its time is up.
//
// A scene change ends a running boost without Deactivate; the next scene's starts inactive.

#include <memory>

#include "engine/Engine.h"
#include "engine/core/SharedRecordCodec.h"
#include "game/core/clock/GameTask.h"

class DoubleCoins : public engine::SceneSingleton<DoubleCoins> {
    ENGINE_COMPONENT(DoubleCoins, engine::SceneSingleton<DoubleCoins>)
public:
    float coinsMultiplier = 1.0f;              // 2 while the boost runs, else 1
    bool isActive = false;                     // the boost is running (activeGameTask set)
    std::shared_ptr<GameTask> activeGameTask;  // the running (or last) task; null before the first activation
    GameTask templateGameTask;                 // duration and completion method (content)

    template <class V> void Fields(V& v) {
        v("coinsMultiplier", coinsMultiplier);
        v("isActive", isActive);
        v("activeGameTask", activeGameTask);
        v("templateGameTask", templateGameTask);
    }
    static void Bind(engine::ComponentBinding<DoubleCoins>& b) {
        b.Method("OnCompleteTask", &DoubleCoins::OnCompleteTask);
        b.Method("Activate", &DoubleCoins::Activate);
        b.Method("Deactivate", &DoubleCoins::Deactivate);
    }

    // The HUD's double-coins button: nothing while the boost runs; otherwise lifts the ad
    // interval (canShowAd) and asks for a rewarded ad whose reward is Activate. No ad ready, no
    // boost; the initiated-ad report is sent either way.
    void TurnOn();
    // Starts the boost: a copy of the template task runs, the multiplier is 2, the HUD shows the
    // active button.
    void Activate();
    // Ends it: multiplier 1, the HUD shows the inactive button. The finished task stays in the
    // task list.
    void Deactivate();
    void OnCompleteTask();
};
