#pragma once
// A periodic task that survives app launches: passive production, the active chest's countdown,
// the re-enabling of a sea ad chest. The running ones are kept by TaskManager, saved as one JSON
// list under "persistentTaskData" on every clock tick and restored at every scene set-up.
//
// Task times are seconds of clock ticks and are kept in double, so a period of 30 s at 0.05 s a
// tick ends on the tick the sum says it does.

#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "game/core/clock/GameTaskType.h"

class PeristentGameTask {
public:
    bool isActive = true;  // runs on every tick while set; never cleared again by the game
    // Set while the task is acting on a period; a period's action starts only while it is
    // clear. A ChestTimer task keeps it set after its first period (its save happens once).
    // New records start with it set: templates that should act carry it clear in content.
    bool processPeriod = true;
    std::string taskId;  // identity: the stash's taskId, or the uniquePoiId of a ChestReEnable chest
    std::string areaId;
    std::string poiId;   // the idle producer finds its task by this id to set the speed
    std::vector<std::string> affectingAttributes;  // profile attribute keys touched at the catch-up
    GameTaskType type = GameTaskType::OnEnterTrigger;
    double updatePeriod = 30;       // seconds of task time per period, > 0 to ever act
    double currentTaskTime = 0;     // task time since the last period
    double rewardPerPeriod = 0;     // added to the stash per period (its integer part)
    double taskTimeMultiplier = 1;  // task time grows by tickInterval × this per tick
    engine::DateTime utcStartTime;  // saved, not used
    engine::DateTime utcEndTime;    // saved, not used
    float valueOnComplete = 10;     // saved, not used
    float taskCost = 250;           // saved, not used

    // One clock tick: grows the task time, saves the running list, runs the chest countdown of a
    // ChestTimer task, and acts when a period has passed.
    void Do();
    // A period has passed: the action of this task's type.
    void UpdateTask();

    template <class V>
    void Fields(V& v) {
        v("isActive", isActive);
        v("processPeriod", processPeriod);
        v("taskId", taskId);
        v("areaId", areaId);
        v("poiId", poiId);
        v("affectingAttributes", affectingAttributes);
        v("type", type);
        v("updatePeriod", updatePeriod);
        v("currentTaskTime", currentTaskTime);
        v("rewardPerPeriod", rewardPerPeriod);
        v("taskTimeMultiplier", taskTimeMultiplier);
        v("utcStartTime", utcStartTime);
        v("utcEndTime", utcEndTime);
        v("valueOnComplete", valueOnComplete);
        v("taskCost", taskCost);
    }
};
