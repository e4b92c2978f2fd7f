#pragma once
// The scene's task manager: runs every timed task on the game clock (one RunActiveTasks per
// ClockTick of TimeManager) and keeps the persistent tasks saved under "persistentTaskData".
//
// Content. The manager's object in a scene lists the persistent-task templates under
// gameTasks.persistent, each a PeristentGameTask with its fields (a template that should act
// on its periods carries "processPeriod": false; "isActive": true makes the first run start it):
//
//     { "type": "TaskManager", "fields": { "gameTasks": { "persistent": [
//         { "taskId": "stash_wood", "areaId": "Area1", "poiId": "LumberMill", "type": 5,
//           "updatePeriod": 30, "rewardPerPeriod": 5, "isActive": false, "processPeriod": false },
//         { "taskId": "activeChest", "type": 4, "updatePeriod": 60, "processPeriod": false } ] } } }
//
// One-shot templates are not listed here: each feature keeps a GameTask template in its own
// component's fields (for instance a POI's "enterTask"), owner and method included, and starts a
// copy of it (GameTask::FromTemplate, then StartNewTask):
//
//     "enterTask": { "taskId": "visit_Bank", "type": 0, "autoComplete": true,
//                    "timeToComplete": 1.5, "callbackObjectOnCompletion": <id of the POI object>,
//                    "callbackMethodOnCompletion": "OnCompleteTask", "valueOnComplete": 10 }

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneSingleton.h"
#include "game/core/clock/GameTasks.h"
#include "game/core/records/StorageKeys.h"

class TaskManager : public engine::SceneSingleton<TaskManager> {
    ENGINE_COMPONENT(TaskManager, engine::SceneSingleton<TaskManager>)
public:

    GameTasks gameTasks;
    std::string testTaskToActivate;  // task id for the developer activation (TestActivate)

    // Logs the start and runs the task from the next tick on.
    void StartNewTask(const std::shared_ptr<GameTask>& task);
    void StartTask(const std::shared_ptr<GameTask>& task);
    // Logs a kill line and removes the task: it runs and calls nothing any more.
    void KillTask(const std::shared_ptr<GameTask>& task);
    void FinishTask(const std::shared_ptr<GameTask>& task);
    // The first running or completed one-shot task with that id, or null.
    std::shared_ptr<GameTask> GetGameTaskById(const std::string& taskId) const;
    // The running persistent task with that id, or null.
    std::shared_ptr<PeristentGameTask> GetPersistentTaskById(const std::string& taskId) const;

    // One ClockTick of every task.
    void RunActiveTasks();
    // Switches the persistent task of template `_taskId` on (at most once in the running list)
    // and reloads the running list from the store. Pays no offline catch-up.
    void ActivateTask(const std::string& _taskId);
    // Scene set-up: loads the persistent tasks and pays this scene's offline catch-up.
    void InitTasks();
    // Loads the persistent tasks; pays the offline catch-up the first time it runs in this
    // scene after the clock started, never again.
    void SyncPersistentTasks();
    void LoadPersistentTaskData();
    void SavePersistentTaskData(const std::vector<std::shared_ptr<PeristentGameTask>>& tasksToSave);

    // Developer aids.
    void TestActivate();
    void StartTestTask();
    void OnCompleteTestTask(std::shared_ptr<GameTask> gt);

    template <class V>
    void Fields(V& v) {
        v("gameTasks", gameTasks);
        v("testTaskToActivate", testTaskToActivate);
    }

    static void Bind(engine::ComponentBinding<TaskManager>& b) {
        b.Method("TestActivate", &TaskManager::TestActivate);
        b.Method("StartTestTask", &TaskManager::StartTestTask);
        b.Method("OnCompleteTestTask", &TaskManager::OnCompleteTestTask);
    }

    static constexpr const char* kPersistentTaskKey = StorageKeys::kPersistentTasks;

private:
    void PayOfflineCatchUp();

    // Set once this scene's offline seconds have been paid to the stashes (or found too few):
    // later loads of the list, from an activation or a second InitTasks, pay nothing.
    bool offlineCatchUpDone_ = false;
};
