/*
 * Keeps the running one-shot and persistent tasks, advances them one clock tick per RunActiveTasks
 * call and moves the persistent ones to and from the saved data. One-shot tasks enter through
 * StartNewTask and stay listed after completion until FinishTask or KillTask removes them.
 * InitTasks loads the persistent tasks and then pays their stashes for the time the app was
 * closed, which needs a TimeManager that has already started.
 */
#include "game/core/clock/TaskManager.h"

#include <algorithm>
#include <cmath>
#include <climits>

#include "engine/core/Log.h"
#include "engine/core/Precondition.h"
#include "engine/core/Services.h"
#include "engine/time/Random.h"
#include "game/core/clock/TimeManager.h"
#include "game/core/profile/PlayerProfile.h"
#include "game/core/records/DataManager.h"
#include "game/core/records/PersistentResourceManager.h"

namespace {

const char* const kKillMessages[] = {"Headshot!", "Fatality!", "Baaaaaam!", "Quobb left the house", "Monster kill!"};

template <class T>
bool Contains(const std::vector<std::shared_ptr<T>>& list, const std::shared_ptr<T>& item) {
    // Compares pointers, so two tasks with the same taskId remain distinct.
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

void TaskManager::StartNewTask(const std::shared_ptr<GameTask>& task) {
    ENSURE_OR_RETURN(task, "TaskManager.StartNewTask: no task given");
    std::string at;
    if (TimeManager* clock = TimeManager::Instance()) at = clock->GetCurrentTime().ToIsoString();
    engine::Log(task->callbackMethodOnCompletion + " = <color=yellow> TASK STARTED </color> at " + at);
    StartTask(task);
}

// A task added from a completion call is missing from the current tick's snapshot and first runs
// on the next tick.
void TaskManager::StartTask(const std::shared_ptr<GameTask>& task) {
    if (!task) return;
    gameTasks.active.push_back(task);
}

// The owner is not called and isCompleted keeps its value; the task just leaves the list.
void TaskManager::KillTask(const std::shared_ptr<GameTask>& task) {
    const int pick = engine::Services::RandomSource().Range(0, static_cast<int>(std::size(kKillMessages)));
    engine::Log(std::string("<color=red>") + kKillMessages[pick] + "</color> Task killed!");
    FinishTask(task);
}

void TaskManager::FinishTask(const std::shared_ptr<GameTask>& task) {
    auto& active = gameTasks.active;
    active.erase(std::remove(active.begin(), active.end(), task), active.end());
}

// Returns the first match in start order, which may be a completed task that nobody has removed
// yet.
std::shared_ptr<GameTask> TaskManager::GetGameTaskById(const std::string& taskId) const {
    for (const auto& task : gameTasks.active)
        if (task->taskId == taskId) return task;
    return nullptr;
}

std::shared_ptr<PeristentGameTask> TaskManager::GetPersistentTaskById(const std::string& taskId) const {
    for (const auto& task : gameTasks.activePersistent)
        if (task->taskId == taskId) return task;
    return nullptr;
}

void TaskManager::RunActiveTasks() {
    const TimeManager* clock = TimeManager::Instance();
    const double tick = clock ? clock->tickInterval : TimeManager::kDefaultTickInterval;

    // Snapshots: a completion call may start or kill tasks. A task killed during this tick is
    // no longer in the list and does not run (it must not call its owner after the kill).
    const auto oneShots = gameTasks.active;
    for (const auto& task : oneShots) {
        // This check is what keeps a task with 0 s from running: GameTask::Do would count 0 as
        // reached on the first tick.
        if (task->timeToComplete <= 0 || task->isCompleted) continue;
        if (!Contains(gameTasks.active, task)) continue;
        task->Do(tick);
    }
    // Taken after the one-shot tasks ran, so a persistent task activated by a completion call
    // already runs in this tick.
    const auto persistent = gameTasks.activePersistent;
    for (const auto& task : persistent) {
        if (!task->isActive) continue;
        // ActivateTask replaces every entry of the list. If that happens during this loop, the old
        // copies still in the snapshot are skipped here and their replacements start on the next
        // tick.
        if (!Contains(gameTasks.activePersistent, task)) continue;
        task->Do();
    }
}

void TaskManager::ActivateTask(const std::string& _taskId) {
    PeristentGameTask* tpl = nullptr;
    for (auto& t : gameTasks.persistent)
        if (t.taskId == _taskId) {
            tpl = &t;
            break;
        }
    if (!tpl) return;
    tpl->isActive = true;
    if (!GetPersistentTaskById(_taskId)) gameTasks.activePersistent.push_back(std::make_shared<PeristentGameTask>(*tpl));
    // Must come before the reload, which clears the list and rebuilds it from the saved data; an
    // unsaved new task would be lost.
    SavePersistentTaskData(gameTasks.activePersistent);
    // The running task becomes a fresh copy read back from the saved text. Only the reload: the
    // offline catch-up was paid (or not) at the scene's set-up and is not paid a second time.
    LoadPersistentTaskData();
}

void TaskManager::InitTasks() {
    engine::Log("InitTasks");
    SyncPersistentTasks();
}

void TaskManager::SyncPersistentTasks() {
    LoadPersistentTaskData();
    PayOfflineCatchUp();
}

// Pays whole periods only. With 7200 s away and offlineTimeRatio 2, q is 3600; a task with
// updatePeriod 30 and rewardPerPeriod 2.9 gets 120 periods of 2, so 240. taskTimeMultiplier plays
// no part, and currentTaskTime stays as loaded.
void TaskManager::PayOfflineCatchUp() {
    if (offlineCatchUpDone_) return;
    const TimeManager* clock = TimeManager::Instance();
    // Leaves before the flag is set, so a later SyncPersistentTasks can still pay.
    if (!clock || !clock->HasStarted()) return;  // the offline seconds are not measured yet
    // Set ahead of the remaining checks: an absence too short to pay also uses up the catch-up.
    offlineCatchUpDone_ = true;
    ENSURE_OR_RETURN(clock->offlineTimeRatio > 0, "TimeManager.offlineTimeRatio must be above 0; no offline catch-up");
    const double q = clock->timeSinceLastAppRun / clock->offlineTimeRatio;
    if (q < 10) return;

    PlayerProfile* profile = PlayerProfile::Instance();
    PersistentResourceManager* stashes = PersistentResourceManager::Instance();
    for (const auto& task : gameTasks.activePersistent) {
        if (profile)
            for (const auto& key : task->affectingAttributes) profile->GetAttributesAttributeDataByKey(key);
        if (task->type != GameTaskType::PassiveResource) continue;
        if (task->updatePeriod <= 0) continue;
        const double periods = std::floor(q / task->updatePeriod);
        const double amount = std::trunc(task->rewardPerPeriod) * periods;
        if (amount == 0) continue;
        if (!stashes) {
            engine::LogError("TaskManager: no PersistentResourceManager in the scene for the catch-up of " + task->taskId);
            continue;
        }
        // The stash clamps to its cap; clamp here so the amount fits the stash's integer.
        stashes->UpdateResource(task->taskId, static_cast<int>(std::clamp(amount, double(INT_MIN), double(INT_MAX))));
    }
    SavePersistentTaskData(gameTasks.activePersistent);
}

void TaskManager::LoadPersistentTaskData() {
    gameTasks.activePersistent.clear();
    // A loaded list wins over the templates, so changed template values do not reach tasks that
    // were already saved.
    if (auto stored = DataManager::LoadData<std::vector<PeristentGameTask>>(kPersistentTaskKey)) {
        for (auto& task : *stored) gameTasks.activePersistent.push_back(std::make_shared<PeristentGameTask>(std::move(task)));
        return;
    }
    // First run: every active template starts as a copy of the whole template, so its period,
    // POI, reward, speed and processPeriod flag are the ones the content gives.
    for (const auto& tpl : gameTasks.persistent)
        if (tpl.isActive) gameTasks.activePersistent.push_back(std::make_shared<PeristentGameTask>(tpl));
    SavePersistentTaskData(gameTasks.activePersistent);
}

void TaskManager::SavePersistentTaskData(const std::vector<std::shared_ptr<PeristentGameTask>>& tasksToSave) {
    // Saved as plain records, the same type LoadPersistentTaskData reads back; null entries are
    // dropped.
    std::vector<PeristentGameTask> list;
    list.reserve(tasksToSave.size());
    for (const auto& task : tasksToSave)
        if (task) list.push_back(*task);
    DataManager::SaveData(list, kPersistentTaskKey);
}

void TaskManager::TestActivate() { ActivateTask(testTaskToActivate); }

void TaskManager::StartTestTask() {
    auto task = std::make_shared<GameTask>();
    task->taskId = "test";
    task->timeToComplete = 5;
    // Without this flag Complete would only log and wait for the user, and OnCompleteTestTask
    // would not be called.
    task->autoComplete = true;
    task->callbackObjectOnCompletion = &gameObject();
    task->callbackMethodOnCompletion = "OnCompleteTestTask";
    task->valueOnComplete = 1;
    task->taskCost = 10;
    StartNewTask(task);
}

void TaskManager::OnCompleteTestTask(std::shared_ptr<GameTask> gt) {
    if (!gt) return;
    engine::Log("Task ID " + gt->taskId + " completed!");
    // Completed tasks do not leave the list by themselves. Removing one inside its own completion
    // call is fine because RunActiveTasks loops over a snapshot.
    FinishTask(gt);
}
