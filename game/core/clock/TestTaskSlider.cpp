/*
 * Polls the task manager every frame for the task named by thisTaskId and mirrors its progress on
 * the slider, so a task started or removed elsewhere shows up without any notification.
 */
#include "game/core/clock/TestTaskSlider.h"

#include "engine/core/Precondition.h"
#include "game/core/clock/TaskManager.h"

void TestTaskSlider::Start() {
    slider_ = gameObject().GetComponent<engine::Slider>();
    ENSURE_OR_RETURN(slider_, "TestTaskSlider on \"" + name() + "\": no Slider to show the task on");
}

void TestTaskSlider::Update() {
    const TaskManager* tasks = TaskManager::Instance();
    std::shared_ptr<GameTask> running = tasks != nullptr ? tasks->GetGameTaskById(thisTaskId) : nullptr;
    if (running) {
        Init(running);
        return;
    }
    // Dropping the kept task here turns a later KillTask into a no-op.
    activeTask.reset();
    if (engine::Slider* slider = slider_.get()) slider->SetValue(0.0f);
}

void TestTaskSlider::Init(const std::shared_ptr<GameTask>& gt) {
    activeTask = gt;
    engine::Slider* slider = slider_.get();
    if (slider == nullptr || !gt) return;
    // A task of 1.5 seconds that has run 0.75 fills half the bar.
    slider->SetRange(0.0f, static_cast<float>(gt->timeToComplete));
    slider->SetValue(static_cast<float>(gt->currentTaskTime));
}

void TestTaskSlider::KillTask() {
    TaskManager* tasks = TaskManager::Instance();
    ENSURE_OR_RETURN(tasks, "TestTaskSlider: no TaskManager to kill the task in");
    if (!activeTask) return;
    tasks->KillTask(activeTask);
    // Cleared at once, so a second call before the next Update kills nothing.
    activeTask.reset();
}
