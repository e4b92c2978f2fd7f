#pragma once
// A developer aid: a slider on the same object that shows how far the one-shot task named
// `thisTaskId` has run (0 to its time to complete), and a button that kills it.

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/ui/Slider.h"
#include "game/core/clock/GameTask.h"

class TestTaskSlider : public engine::Behaviour {
    ENGINE_COMPONENT(TestTaskSlider, engine::Behaviour)
public:
    std::string thisTaskId = "test";
    // The running task of that id, refreshed every frame; null while none runs.
    std::shared_ptr<GameTask> activeTask;

    template <class V> void Fields(V& v) { v("thisTaskId", thisTaskId); }
    static void Bind(engine::ComponentBinding<TestTaskSlider>& b) {
        b.Method("KillTask", &TestTaskSlider::KillTask);
    }

    void Start() override;
    void Update() override;
    // Keeps gt; the slider runs from 0 to gt's timeToComplete and shows its currentTaskTime.
    void Init(const std::shared_ptr<GameTask>& gt);
    // Kills the kept task (nothing when none is kept).
    void KillTask();

private:
    engine::Ref<engine::Slider> slider_;  // the object's own slider, taken at start
};
