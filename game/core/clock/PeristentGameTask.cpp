#include "game/core/clock/PeristentGameTask.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/time/TimeTolerance.h"
#include "game/core/clock/TaskManager.h"
#include "game/core/clock/TimeManager.h"
#include "game/core/manager/QELGameManager.h"
#include "game/core/records/PersistentResourceManager.h"
#include "game/poi/ChestRVPoi.h"
#include "game/progression/ChestManager.h"

void PeristentGameTask::Do() {
    const TimeManager* clock = TimeManager::Instance();
    const double tick = clock ? clock->tickInterval : TimeManager::kDefaultTickInterval;
    currentTaskTime += tick * taskTimeMultiplier;
    if (type == GameTaskType::ChestTimer)
        if (ChestManager* chests = ChestManager::Instance()) chests->UpdateChestUnlock(static_cast<float>(tick));
    // "Exceeds" as the decimal sums say, whichever way the binary sum rounds: a time within the
    // engine's due margin of the period is still the period, not past it.
    if (currentTaskTime > updatePeriod + engine::kDueTolerance && !processPeriod) {
        processPeriod = true;
        UpdateTask();
    }
    // Saved after the period's action, so the saved list never holds a period already paid.
    if (TaskManager* tasks = TaskManager::Instance()) tasks->SavePersistentTaskData(tasks->gameTasks.activePersistent);
}

void PeristentGameTask::UpdateTask() {
    switch (type) {
    case GameTaskType::PassiveResource:
        if (PersistentResourceManager* stashes = PersistentResourceManager::Instance())
            stashes->UpdateResource(taskId, static_cast<int>(std::trunc(rewardPerPeriod)));
        else
            engine::LogError("PeristentGameTask " + taskId + ": no PersistentResourceManager in the scene");
        currentTaskTime = 0;
        processPeriod = false;
        break;
    case GameTaskType::ChestReEnable: {
        // Only on the open sea; elsewhere the time keeps growing, so the chest shows at the first
        // period end on the sea.
        QELGameManager* game = QELGameManager::Instance();
        if (game && game->activeArea == Area::OpenSeaWater) {
            for (const auto& chest : game->chestPois)
                if (ChestRVPoi* poi = chest.get(); poi && poi->uniquePoiId == taskId) poi->gameObject().SetActive(true);
            currentTaskTime = 0;
        }
        processPeriod = false;
        break;
    }
    case GameTaskType::ChestTimer:
        // processPeriod stays set: the chest's unlock data is saved at the first period end only;
        // the countdown itself runs on every tick (Do).
        if (ChestManager* chests = ChestManager::Instance()) chests->UpdateChestUnlockData();
        break;
    default:
        processPeriod = false;
        break;
    }
}
