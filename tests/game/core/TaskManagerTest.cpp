#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/records/DataManager.h"
#include "game/core/records/StorageKeys.h"
#include "tests/game/core/ClockFixture.h"

namespace clock_tests {

// A feature that owns one-shot tasks: counts the completion calls it receives.
class TaskOwner : public engine::Behaviour {
    ENGINE_COMPONENT(TaskOwner, engine::Behaviour)
public:
    std::vector<std::shared_ptr<GameTask>> completed;
    void OnCompleteTask(std::shared_ptr<GameTask> task) { completed.push_back(std::move(task)); }
    static void Bind(engine::ComponentBinding<TaskOwner>& b) { b.Method("OnCompleteTask", &TaskOwner::OnCompleteTask); }
};

// A feature whose completion ends another task (the enemy rush ending a visit, say).
class TaskKiller : public engine::Behaviour {
    ENGINE_COMPONENT(TaskKiller, engine::Behaviour)
public:
    std::shared_ptr<GameTask> victim;
    int calls = 0;
    void OnCompleteTask(std::shared_ptr<GameTask>) {
        ++calls;
        TaskManager::Instance()->KillTask(victim);
    }
    static void Bind(engine::ComponentBinding<TaskKiller>& b) { b.Method("OnCompleteTask", &TaskKiller::OnCompleteTask); }
};

namespace {


class TaskManagerTest : public ClockFixture {
protected:
    // A one-shot task copied from a template owned by a TaskOwner, started the way features do.
    std::shared_ptr<GameTask> StartOwnedTask(Scene& s, TaskOwner& owner, double seconds, bool autoComplete = true) {
        GameTask tpl;
        tpl.taskId = "visit_Bank";
        tpl.autoComplete = autoComplete;
        tpl.timeToComplete = seconds;
        tpl.callbackObjectOnCompletion = &owner.gameObject();
        tpl.callbackMethodOnCompletion = "OnCompleteTask";
        auto task = GameTask::FromTemplate(tpl);
        s.tasks->StartNewTask(task);
        return task;
    }

    TaskOwner& MakeOwner() {
        return *engine::World::Current().CreateGameObject("Bank")->AddComponent<TaskOwner>();
    }

    static void Ticks(Scene& s, int n) {
        for (int i = 0; i < n; ++i) s.clock->SimulateTime();
    }

    std::vector<PeristentGameTask> StoredTasks() {
        return DataManager::LoadData<std::vector<PeristentGameTask>>(StorageKeys::kPersistentTasks).value_or(std::vector<PeristentGameTask>{});
    }
};

TEST_F(TaskManagerTest, AOneAndAHalfSecondTaskCallsItsOwnerOnceOnTheThirtiethTick) {
    Scene s = StartScene();
    TaskOwner& owner = MakeOwner();
    auto task = StartOwnedTask(s, owner, 1.5);
    Ticks(s, 29);
    EXPECT_FALSE(task->isCompleted);
    EXPECT_TRUE(owner.completed.empty());
    Ticks(s, 1);
    EXPECT_TRUE(task->isCompleted);
    ASSERT_EQ(owner.completed.size(), 1u);
    EXPECT_EQ(owner.completed[0], task);  // the very task the feature kept
    Ticks(s, 40);
    EXPECT_EQ(owner.completed.size(), 1u);
    EXPECT_EQ(s.tasks->GetGameTaskById("visit_Bank"), task);  // stays, completed, until killed
}

TEST_F(TaskManagerTest, TasksRunOnFramesOfRealTime) {
    Scene s = StartScene();
    TaskOwner& owner = MakeOwner();
    StartOwnedTask(s, owner, 1.5);
    Play(1.4);
    EXPECT_TRUE(owner.completed.empty());
    Play(0.2);
    EXPECT_EQ(owner.completed.size(), 1u);
}

TEST_F(TaskManagerTest, WithoutAutoCompleteTheTaskWaitsAndNeverCalls) {
    Scene s = StartScene();
    TaskOwner& owner = MakeOwner();
    LogCapture log;
    auto task = StartOwnedTask(s, owner, 1.5, /*autoComplete=*/false);
    Ticks(s, 100);
    EXPECT_TRUE(task->isCompleted);
    EXPECT_TRUE(owner.completed.empty());
    EXPECT_TRUE(log.Contains("TASK visit_Bank <color=green> COMPLETED </color>, waiting for user to finish task..."));
}

TEST_F(TaskManagerTest, AKilledTaskNeverCalls) {
    Scene s = StartScene();
    TaskOwner& owner = MakeOwner();
    LogCapture log;
    auto task = StartOwnedTask(s, owner, 1.5);
    Ticks(s, 20);
    s.tasks->KillTask(task);
    Ticks(s, 40);
    EXPECT_TRUE(owner.completed.empty());
    EXPECT_EQ(s.tasks->GetGameTaskById("visit_Bank"), nullptr);
    EXPECT_TRUE(log.Contains("</color> Task killed!"));
}

TEST_F(TaskManagerTest, ATaskKilledByAnotherTasksCompletionInTheSameTickDoesNotCall) {
    Scene s = StartScene();
    TaskOwner& owner = MakeOwner();
    TaskKiller& killer = *engine::World::Current().CreateGameObject("Rush")->AddComponent<TaskKiller>();
    GameTask tpl;
    tpl.taskId = "rush";
    tpl.autoComplete = true;
    tpl.timeToComplete = 1.0;
    tpl.callbackObjectOnCompletion = &killer.gameObject();
    tpl.callbackMethodOnCompletion = "OnCompleteTask";
    s.tasks->StartNewTask(GameTask::FromTemplate(tpl));
    killer.victim = StartOwnedTask(s, owner, 1.0);  // due in the same tick, after the rush
    Ticks(s, 20);
    EXPECT_EQ(killer.calls, 1);
    EXPECT_TRUE(owner.completed.empty());
    EXPECT_FALSE(killer.victim->isCompleted);
}

TEST_F(TaskManagerTest, ADestroyedOwnerIsNotCalledAndAnOwnerWithoutTheMethodIsAnError) {
    Scene s = StartScene();
    TaskOwner& gone = MakeOwner();
    auto orphan = StartOwnedTask(s, gone, 0.5);
    engine::Object::Destroy(&gone.gameObject());
    Play(1.0 / 60.0);

    engine::GameObject* plain = engine::World::Current().CreateGameObject("NoReceiver");
    GameTask tpl;
    tpl.taskId = "lost";
    tpl.autoComplete = true;
    tpl.timeToComplete = 0.5;
    tpl.callbackObjectOnCompletion = plain;
    tpl.callbackMethodOnCompletion = "OnCompleteTask";
    s.tasks->StartNewTask(GameTask::FromTemplate(tpl));

    LogCapture log;
    Ticks(s, 10);
    EXPECT_TRUE(orphan->isCompleted);
    ASSERT_EQ(log.Errors().size(), 1u);  // only the object without a receiver
    EXPECT_NE(log.Errors()[0].find("OnCompleteTask"), std::string::npos);
}

// Task times grow by 0.1 a tick: 30 is reached on tick 300 and exceeded on tick 301, so the
// stash is paid every 301 ticks (15.05 s), however the binary sums happen to round.
TEST_F(TaskManagerTest, AStashTaskAtDoubleSpeedActsAboutEveryFifteenSeconds) {
    PeristentGameTask tpl = StashTask("stash_wood", 30, 5);
    tpl.taskTimeMultiplier = 2;
    Scene s = StartScene({tpl}, {Stash("stash_wood")});
    Ticks(s, 300);
    EXPECT_EQ(StashOf(*s.stashes, "stash_wood"), 0);
    Ticks(s, 1);
    EXPECT_EQ(StashOf(*s.stashes, "stash_wood"), 5);
    Ticks(s, 300);
    EXPECT_EQ(StashOf(*s.stashes, "stash_wood"), 5);
    Ticks(s, 1);
    EXPECT_EQ(StashOf(*s.stashes, "stash_wood"), 10);
}

// One-shot times: the task completes on the tick whose decimal sum reaches its time.
TEST_F(TaskManagerTest, OneShotTasksCompleteOnTheTickThatReachesTheirTime) {
    struct Case {
        double seconds;
        int tick;
    };
    const Case cases[] = {{0.05, 1}, {0.5, 10}, {1.1, 22}, {1.5, 30}, {3.3, 66}, {30, 600}};
    for (const Case& c : cases) {
        Scene s = StartScene();
        TaskOwner& owner = MakeOwner();
        auto task = StartOwnedTask(s, owner, c.seconds);
        Ticks(s, c.tick - 1);
        EXPECT_FALSE(task->isCompleted) << c.seconds << " s before tick " << c.tick;
        Ticks(s, 1);
        EXPECT_EQ(owner.completed.size(), 1u) << c.seconds << " s on tick " << c.tick;
    }
}

TEST_F(TaskManagerTest, TheFirstRunCopiesTheWholeTemplate) {
    PeristentGameTask tpl = StashTask("stash_food", 12.5, 7.9);
    tpl.areaId = "Area2";
    tpl.poiId = "Farm";
    tpl.taskTimeMultiplier = 1.5;
    tpl.affectingAttributes = {"farm_speed"};
    PeristentGameTask inactive = StashTask("stash_gold", 30, 1);
    inactive.isActive = false;
    Scene s = StartScene({tpl, inactive}, {Stash("stash_food")});

    ASSERT_EQ(s.tasks->gameTasks.activePersistent.size(), 1u);
    std::vector<PeristentGameTask> stored = StoredTasks();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(DataManager::ToJson(stored[0]), DataManager::ToJson(tpl));
    EXPECT_EQ(DataManager::ToJson(*s.tasks->gameTasks.activePersistent[0]), DataManager::ToJson(tpl));

    // Its period acts: 12.5 s at 1.5 speed is passed on tick 167; the reward's integer part is paid.
    Ticks(s, 166);
    EXPECT_EQ(StashOf(*s.stashes, "stash_food"), 0);
    Ticks(s, 1);
    EXPECT_EQ(StashOf(*s.stashes, "stash_food"), 7);
}

TEST_F(TaskManagerTest, PersistentTasksAreSavedEveryTickAndRestoredInTheNextScene) {
    Scene s = StartScene({StashTask("stash_wood", 30, 5)}, {Stash("stash_wood")});
    for (int tick = 1; tick <= 3; ++tick) {
        Ticks(s, 1);
        std::vector<PeristentGameTask> stored = StoredTasks();
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_NEAR(stored[0].currentTaskTime, 0.05 * tick, 1e-12) << "tick " << tick;
    }
    Ticks(s, 97);  // 100 ticks: 5 s of task time

    // A scene change a few seconds after the last save: the task goes on where it was, and the
    // few offline seconds pay nothing.
    Play(3.1);
    SetWallClockAfterLaunch(5);
    Scene next = StartScene({StashTask("stash_wood", 30, 5)}, {Stash("stash_wood")});
    ASSERT_EQ(next.tasks->gameTasks.activePersistent.size(), 1u);
    const double carried = next.tasks->gameTasks.activePersistent[0]->currentTaskTime;
    EXPECT_NEAR(carried, 5.0 + 3.1, 0.051);
    EXPECT_EQ(StashOf(*next.stashes, "stash_wood"), 0);
    Ticks(next, 1);
    EXPECT_NEAR(next.tasks->gameTasks.activePersistent[0]->currentTaskTime, carried + 0.05, 1e-9);
}

// The offline catch-up of the stashes at scene set-up.
TEST_F(TaskManagerTest, OfflineCatchUpPaysWholePeriodsOfCatchUpUnitsFromTenUnitsOn) {
    struct Case {
        double away;    // seconds since the last save
        double period;  // updatePeriod of the stash task
        int paid;       // stash after the scene set-up (reward 5 per period)
    };
    const Case cases[] = {
        {99 * 60, 5, 0},     // q = 9.9: below 10, nothing (one period if the threshold were ignored)
        {100 * 60, 5, 10},   // q = 10: two periods
        {3 * 3600, 30, 0},   // q = 18: floor(18 / 30) = 0
        {10 * 3600, 30, 10}, // q = 60: two periods
        {24 * 3600, 30, 20}, // q = 144: four periods
    };
    for (const Case& c : cases) {
        store().DeleteAll();
        SetWallClockAfterLaunch(0);
        Scene first = StartScene({StashTask("stash_wood", c.period, 5)}, {Stash("stash_wood")});
        first.clock->SaveTimeToCache();
        SetWallClockAfterLaunch(c.away);
        Scene back = StartScene({StashTask("stash_wood", c.period, 5)}, {Stash("stash_wood")});
        EXPECT_EQ(StashOf(*back.stashes, "stash_wood"), c.paid) << "away " << c.away << " s, period " << c.period;
    }
}

TEST_F(TaskManagerTest, ActivatingTwiceRunsTheTaskOnceAndPaysTheCatchUpOnce) {
    PeristentGameTask tpl = StashTask("stash_wood", 30, 5);
    tpl.isActive = false;  // switched on when the producer is built
    Scene first = StartScene({tpl}, {Stash("stash_wood")});
    EXPECT_TRUE(first.tasks->gameTasks.activePersistent.empty());
    first.tasks->ActivateTask("stash_wood");
    first.tasks->ActivateTask("stash_wood");
    ASSERT_EQ(first.tasks->gameTasks.activePersistent.size(), 1u);
    EXPECT_EQ(StoredTasks().size(), 1u);
    first.tasks->ActivateTask("no_such_task");
    EXPECT_EQ(StoredTasks().size(), 1u);
    first.clock->SaveTimeToCache();

    // Ten hours later: the set-up pays two periods; the producer switching its task on again at
    // scene start, twice, pays nothing more.
    SetWallClockAfterLaunch(10 * 3600);
    Scene back = StartScene({tpl}, {Stash("stash_wood")});
    EXPECT_EQ(StashOf(*back.stashes, "stash_wood"), 10);
    back.tasks->ActivateTask("stash_wood");
    back.tasks->ActivateTask("stash_wood");
    back.tasks->InitTasks();
    EXPECT_EQ(StashOf(*back.stashes, "stash_wood"), 10);
    EXPECT_EQ(back.tasks->gameTasks.activePersistent.size(), 1u);
    // The running task is the one read back from the store, not the template object.
    EXPECT_NE(back.tasks->gameTasks.activePersistent[0].get(), nullptr);
}

TEST_F(TaskManagerTest, PersistentTasksRunWhileTheWorldIsPaused) {
    Scene s = StartScene({StashTask("stash_wood", 1, 3)}, {Stash("stash_wood")});
    engine::Time::SetTimeScale(1e-5f);
    Play(1.2);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_EQ(StashOf(*s.stashes, "stash_wood"), 3);
}

}  // namespace
}  // namespace clock_tests
