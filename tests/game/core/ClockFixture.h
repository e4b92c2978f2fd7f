#pragma once
// A gameplay scene built in code for the clock and task tests: an in-memory store, a set wall
// clock, a world whose frames drive the scheduler, and one object holding the clock, the task
// manager and the stash manager, started the way the profile's set-up starts them.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/scene/World.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/time/WallClock.h"
#include "engine/tween/Scheduler.h"
#include "game/core/clock/TaskManager.h"
#include "game/core/clock/TimeManager.h"
#include "game/core/records/PersistentResourceManager.h"
#include "tests/support/LogCapture.h"

namespace clock_tests {

using testing_support::LogCapture;

// 2026-03-14T09:00:00Z: the launch the tests start from.
inline engine::DateTime LaunchTime() { return *engine::DateTime::FromParts(2026, 3, 14, 9, 0, 0); }

class ClockFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Services::SetStore(store_.get());
        engine::Services::SetClock(&wallClock_);
    }

    void TearDown() override { world_.reset(); }

    engine::PreferenceStore& store() { return *store_; }

    // A fresh world (the previous scene, clock and timers included, is gone).
    engine::World& NewWorld() {
        world_.reset();
        world_.emplace();
        return *world_;
    }

    struct Scene {
        engine::GameObject* object = nullptr;
        TimeManager* clock = nullptr;
        TaskManager* tasks = nullptr;
        PersistentResourceManager* stashes = nullptr;
    };

    // A new scene with the game object that holds the clock, the task manager (with these
    // persistent templates) and the stash manager (with these seeds); then the set-up order of
    // the profile: clock start, stashes, persistent tasks.
    Scene StartScene(std::vector<PeristentGameTask> templates = {},
                     std::vector<PersistentResourceConfig> seeds = {}) {
        engine::World& world = NewWorld();
        Scene s;
        s.object = world.CreateGameObject("GameClock");
        s.clock = s.object->AddComponent<TimeManager>();
        s.tasks = s.object->AddComponent<TaskManager>();
        s.stashes = s.object->AddComponent<PersistentResourceManager>();
        s.tasks->gameTasks.persistent = std::move(templates);
        s.stashes->resourceConfigs = std::move(seeds);
        s.clock->TimeStart();
        s.stashes->LoadData();
        s.tasks->InitTasks();
        return s;
    }

    // Frames of real time `seconds` long in steps of dt.
    void Play(double seconds, double dt = 1.0 / 60.0) {
        const long frames = std::lround(seconds / dt);
        for (long i = 0; i < frames; ++i) world_->Step(dt);
    }

    // The wall clock `seconds` after the launch time.
    void SetWallClockAfterLaunch(double seconds) { wallClock_.Set(LaunchTime().AddSeconds(seconds)); }

    static PersistentResourceConfig Stash(const std::string& taskId, int cap = 1000) {
        PersistentResourceConfig c;
        c.taskId = taskId;
        c.poiId = taskId + "_poi";
        c.stashMaxLimitAtLevel = cap;
        return c;
    }

    static PeristentGameTask StashTask(const std::string& taskId, double period, double reward) {
        PeristentGameTask t;
        t.taskId = taskId;
        t.poiId = taskId + "_poi";
        t.type = GameTaskType::PassiveResource;
        t.updatePeriod = period;
        t.rewardPerPeriod = reward;
        t.processPeriod = false;
        return t;
    }

    static int StashOf(const PersistentResourceManager& m, const std::string& taskId) {
        for (const auto& c : m.resourceConfigs)
            if (c.taskId == taskId) return c.currentStash;
        ADD_FAILURE() << "no stash " << taskId;
        return -1;
    }

private:
    // First, so that every setting goes back after the world and the store are gone.
    engine::Services::Scope services_;
    engine::FixedWallClock wallClock_{LaunchTime()};
    std::unique_ptr<engine::PreferenceStore> store_ = engine::PreferenceStore::InMemory();
    std::optional<engine::World> world_;
};

}  // namespace clock_tests
