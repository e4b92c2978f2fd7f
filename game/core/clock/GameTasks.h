#pragma once
// The task manager's three lists. Running tasks are shared with whoever started them (a feature
// keeps its one-shot task to kill it; the idle producer finds its persistent task to set the
// speed), so removing one from a list never leaves its holder with a dangling task.

#include <memory>
#include <vector>

#include "engine/core/SharedRecordCodec.h"
#include "game/core/clock/GameTask.h"
#include "game/core/clock/PeristentGameTask.h"

class GameTasks {
public:
    // Running and completed one-shot tasks, in start order; a completed task stays until its
    // owner kills it. Never holds an empty pointer.
    std::vector<std::shared_ptr<GameTask>> active;
    // The running persistent tasks, at most one per taskId; saved on every tick.
    std::vector<std::shared_ptr<PeristentGameTask>> activePersistent;
    // The persistent-task templates (content); the first run copies the active ones.
    std::vector<PeristentGameTask> persistent;

    template <class V>
    void Fields(V& v) {
        v("active", active);
        v("activePersistent", activePersistent);
        v("persistent", persistent);
    }
};
