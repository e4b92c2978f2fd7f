#pragma once
// A one-shot countdown run on the game clock. A feature keeps a template on its own object,
// starts a copy of it (FromTemplate, then TaskManager::StartNewTask) and keeps the copy to kill
// it later; when the time is up the task calls the method named in it on its owner object,
// passing itself. Tasks live in memory only: a scene change discards them with the task manager.

#include <memory>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RefCodec.h"
#include "game/core/clock/GameTaskType.h"

// Receivers of the completion call declare the method with one parameter,
// std::shared_ptr<GameTask>: the very task that completed (the one the feature kept).
class GameTask : public std::enable_shared_from_this<GameTask> {
public:
    std::string taskId;  // name of the task, for lookups and log lines
    GameTaskType type = GameTaskType::OnEnterTrigger;
    bool autoComplete = false;     // call the owner when the time is up
    bool isCompleted = false;      // the time is up; set once, by Complete
    bool completedByUser = false;  // a user action finished the task (nothing sets it yet)
    double timeToComplete = 30;    // seconds to run; a task with 0 or less never runs
    double rewardPerPeriod = 0;    // not used by one-shot tasks
    double currentTaskTime = 0;    // seconds run so far (sum of clock ticks)
    engine::DateTime utcStartTime;  // not used
    engine::DateTime utcEndTime;    // not used
    // Owner whose method is called at completion; empty once the owner is destroyed, and then
    // the completion calls nothing.
    engine::Ref<engine::GameObject> callbackObjectOnCompletion;
    std::string callbackMethodOnCompletion;  // method called by name on the owner ("OnCompleteTask")
    float valueOnComplete = 10;  // a value for the owner
    float taskCost = 250;        // a value for the owner
    std::string customData;      // not used

    // A fresh task copied from a template the way every feature starts one: id, type,
    // auto-complete flag, time, owner, method, value and cost.
    static std::shared_ptr<GameTask> FromTemplate(const GameTask& tpl);

    // One clock tick of `tickInterval` seconds; completes the task when its time is up.
    void Do(double tickInterval);
    // The time is up: marks the task completed and, when it completes by itself, calls the owner.
    void Complete();

    template <class V>
    void Fields(V& v) {
        v("taskId", taskId);
        v("type", type);
        v("autoComplete", autoComplete);
        v("isCompleted", isCompleted);
        v("completedByUser", completedByUser);
        v("timeToComplete", timeToComplete);
        v("rewardPerPeriod", rewardPerPeriod);
        v("currentTaskTime", currentTaskTime);
        v("utcStartTime", utcStartTime);
        v("utcEndTime", utcEndTime);
        v("callbackObjectOnCompletion", callbackObjectOnCompletion);
        v("callbackMethodOnCompletion", callbackMethodOnCompletion);
        v("valueOnComplete", valueOnComplete);
        v("taskCost", taskCost);
        v("customData", customData);
    }
};
