#include "game/core/clock/GameTask.h"

#include "engine/core/Log.h"
#include "engine/core/Precondition.h"
#include "engine/time/TimeTolerance.h"

std::shared_ptr<GameTask> GameTask::FromTemplate(const GameTask& tpl) {
    auto task = std::make_shared<GameTask>();
    task->taskId = tpl.taskId;
    task->type = tpl.type;
    task->autoComplete = tpl.autoComplete;
    task->timeToComplete = tpl.timeToComplete;
    task->callbackObjectOnCompletion = tpl.callbackObjectOnCompletion;
    task->callbackMethodOnCompletion = tpl.callbackMethodOnCompletion;
    task->valueOnComplete = tpl.valueOnComplete;
    task->taskCost = tpl.taskCost;
    return task;
}

void GameTask::Do(double tickInterval) {
    currentTaskTime += tickInterval;
    // Sums of 0.05 land a hair off the decimal value (ten ticks make 0.49999999999999994), so a
    // time within the engine's due margin of the goal counts as reached: 0.5 s is the 10th tick.
    if (timeToComplete >= 0 && currentTaskTime >= timeToComplete - engine::kDueTolerance) Complete();
}

void GameTask::Complete() {
    isCompleted = true;
    if (!autoComplete && !completedByUser) {
        engine::Log("TASK " + taskId + " <color=green> COMPLETED </color>, waiting for user to finish task...");
        return;
    }
    engine::Log("TASK " + taskId + " <color=green> COMPLETED </color>, invoking callback...");
    // A destroyed owner is an empty handle: nothing to call, the task just stays completed.
    engine::GameObject* owner = callbackObjectOnCompletion.get();
    if (!owner) return;
    // Receivers take the task as std::shared_ptr<GameTask>; an owner with no receiver of that
    // name is reported by SendMessage.
    std::shared_ptr<GameTask> self = weak_from_this().lock();
    ENSURE_OR_RETURN(self, "TASK " + taskId + " completed outside the task manager; its owner is not called");
    owner->SendMessage(callbackMethodOnCompletion, self);
}
