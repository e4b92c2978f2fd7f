// The frame loop: the order of the nine phases, and the fixed physics step.

#include "EngineTestSupport.h"

namespace enginetest {
namespace {

using engine::FramePhase;
using engine::GameObject;
using ::testing::ElementsAre;

// Writes one line per hook and per kind of deferred work, for the order of a frame.
class FrameProbe : public engine::Behaviour {
    ENGINE_COMPONENT(FrameProbe, engine::Behaviour)
public:
    float fixedDelta = -1.0f;
    float fixedUnscaledDelta = -1.0f;
    int fixedUpdates = 0;

    void Start() override { Note("Start"); }
    void FixedUpdate() override {
        ++fixedUpdates;
        fixedDelta = engine::Time::deltaTime();
        fixedUnscaledDelta = engine::Time::fixedUnscaledDeltaTime();
        Note("FixedUpdate");
    }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDestroy() override { Note(name() + " OnDestroy"); }
    void Called() { Note("call by name"); }
    static void Bind(engine::ComponentBinding<FrameProbe>& b) { b.Method("Called", &FrameProbe::Called); }

    engine::Coroutine NextFrame() {
        co_await engine::NextFrame{};
        Note("coroutine next frame");
    }
    engine::Coroutine EndOfFrame() {
        co_await engine::WaitForEndOfFrame{};
        Note("coroutine end of frame");
    }
};

// Behaviours with one per-frame hook each (or none), at different execution orders.
class OnlyStarts : public engine::Behaviour {
    ENGINE_COMPONENT(OnlyStarts, engine::Behaviour)
public:
    void Start() override { Note(name() + " Start"); }
};

class OnlyFixed : public engine::Behaviour {
    ENGINE_COMPONENT(OnlyFixed, engine::Behaviour)
public:
    void FixedUpdate() override { Note(name() + " FixedUpdate"); }
    static void Bind(engine::ComponentBinding<OnlyFixed>& b) { b.ExecutionOrder(5); }
};

class OnlyLate : public engine::Behaviour {
    ENGINE_COMPONENT(OnlyLate, engine::Behaviour)
public:
    void LateUpdate() override { Note(name() + " LateUpdate"); }
    static void Bind(engine::ComponentBinding<OnlyLate>& b) { b.ExecutionOrder(-5); }
};

// Inherits its hooks from a registered base and only changes the order.
class EarlyLate : public OnlyLate {
    ENGINE_COMPONENT(EarlyLate, OnlyLate)
public:
    static void Bind(engine::ComponentBinding<EarlyLate>& b) { b.ExecutionOrder(-20); }
};

// Makes a new object with another Breeder in its Start: a chain that never ends.
class Breeder : public engine::Behaviour {
    ENGINE_COMPONENT(Breeder, engine::Behaviour)
public:
    void Start() override { GameObject::Create("Breeder")->AddComponent<Breeder>(); }
};

class FrameLoop : public WorldTest {
protected:
    void AddRecorderSystems() {
        const std::pair<FramePhase, const char*> phases[] = {
            {FramePhase::Input, "Input"},         {FramePhase::PhysicsStep, "PhysicsStep"},
            {FramePhase::Triggers, "Triggers"},   {FramePhase::Animation, "Animation"},
            {FramePhase::Tweens, "Tweens"},       {FramePhase::Timers, "Timers"},
            {FramePhase::Drawing, "Drawing"},
        };
        // Added in reverse so the order seen is the loop's, not the order of registration.
        for (int i = 6; i >= 0; --i) {
            std::string name = phases[i].second;
            world_->AddSystem(phases[i].first, [name](const engine::FrameTime&) { Note("system " + name); });
        }
    }
};

TEST_F(FrameLoop, OneFrameRunsTheNinePhasesInOrder) {
    AddRecorderSystems();
    FrameProbe* probe = GameObject::Create("Probe")->AddComponent<FrameProbe>();
    Run(1);
    Journal().clear();

    GameObject* late = GameObject::Create("Late");
    late->AddComponent<FrameProbe>();
    world_->Step(0.02);  // Late's Start
    Journal().clear();
    probe->StartCoroutine(probe->EndOfFrame());
    probe->StartCoroutine(probe->NextFrame());
    probe->Invoke("Called", 0.0f);
    engine::Object::Destroy(late);
    engine::SceneManager::LoadScene("SelfDestroy");
    Journal().clear();
    Run(1);
    // Late, destroyed before the frame, gets no more updates and goes at its end, before the
    // scene change takes the rest.
    EXPECT_THAT(Journal(),
                ElementsAre("system Input", "FixedUpdate", "system PhysicsStep", "system Triggers", "Update",
                            "call by name", "coroutine next frame", "system Animation", "system Tweens",
                            "system Timers", "LateUpdate", "system Drawing", "coroutine end of frame",
                            "Late OnDestroy", "Probe OnDestroy", "Doomed/SelfDestroyer.Awake",
                            "Doomed/Recorder.Awake", "Doomed/Recorder.OnEnable", "Keeper/Recorder.Awake",
                            "Keeper/Recorder.OnEnable"));
}

TEST_F(FrameLoop, PhysicsStepsFollowScaledTimeUpToEightAFrame) {
    FrameProbe* probe = GameObject::Create("Probe")->AddComponent<FrameProbe>();
    Run(1, 0.0);  // Start
    auto steps = [&] { return world_->physicsStepCount(); };
    std::uint64_t before = steps();

    Run(1, 0.1);
    EXPECT_EQ(steps() - before, 5u);
    EXPECT_EQ(probe->fixedUpdates, 5);
    EXPECT_FLOAT_EQ(probe->fixedDelta, 0.02f) << "deltaTime reads the fixed step inside FixedUpdate";

    before = steps();
    Run(1, 1.0);
    EXPECT_EQ(steps() - before, 8u) << "at most 8 steps a frame";
    before = steps();
    Run(1, 0.0);
    EXPECT_EQ(steps() - before, 0u) << "what a capped frame could not step is dropped";

    engine::Time::SetTimeScale(0.5f);
    before = steps();
    Run(1, 0.05);  // 0.025 of scaled time: one step, 0.005 left over
    EXPECT_EQ(steps() - before, 1u);
    Run(3, 0.05);  // 0.03, 0.035, 0.04 in the accumulator: 1, 1 and 2 steps
    EXPECT_EQ(steps() - before, 5u);
    EXPECT_FLOAT_EQ(probe->fixedUnscaledDelta, 0.04f);

    for (float scale : {0.0f, 1e-5f}) {
        engine::Time::SetTimeScale(scale);
        before = steps();
        Run(500, 0.1);
        EXPECT_EQ(steps() - before, 0u) << "time scale " << scale;
    }
    EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0.1f * 1e-5f);
}

TEST_F(FrameLoop, TimeAccumulatesScaledAndUnscaledSeparately) {
    engine::Time::SetTimeScale(2.0f);
    Run(10, 0.1);
    engine::Time::SetTimeScale(0.0f);
    Run(5, 0.1);
    EXPECT_NEAR(engine::Time::time(), 2.0, 1e-9);
    EXPECT_NEAR(engine::Time::unscaledTime(), 1.5, 1e-9);
    EXPECT_NEAR(engine::Time::realtimeSinceStartup(), 1.5, 1e-9);
    EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(engine::Time::unscaledDeltaTime(), 0.1f);
    EXPECT_EQ(engine::Time::frameCount(), 15u);
}

// Each pass visits only the behaviours that have its hook, in execution order then in the order
// they were made, whatever hooks their neighbours have; Start runs for every one.
TEST_F(FrameLoop, EachPerFrameHookRunsInExecutionThenCreationOrderForTheBehavioursThatHaveIt) {
    GameObject* a = GameObject::Create("A");
    a->AddComponent<OnlyLate>();
    a->AddComponent<OnlyStarts>();
    GameObject* b = GameObject::Create("B");
    b->AddComponent<OnlyFixed>();
    b->AddComponent<EarlyLate>();
    GameObject* c = GameObject::Create("C");
    c->AddComponent<OnlyLate>();
    c->AddComponent<OnlyFixed>();
    c->AddComponent<OnlyStarts>();
    Run(1);
    EXPECT_THAT(JournalOf(""), ::testing::IsSupersetOf({"A Start", "C Start"}));

    // Made later, inserted before the others of a later order.
    GameObject* d = GameObject::Create("D");
    d->AddComponent<EarlyLate>();
    d->AddComponent<OnlyFixed>();
    Run(1);  // D's Start
    Journal().clear();
    Run(1);
    EXPECT_THAT(Journal(), ElementsAre("B FixedUpdate", "C FixedUpdate", "D FixedUpdate",  //
                                       "B LateUpdate", "D LateUpdate", "A LateUpdate", "C LateUpdate"));

    // Switching off, destroying and re-parenting keep the others where they were.
    Journal().clear();
    b->GetComponent<EarlyLate>()->SetEnabled(false);
    c->transform().SetParent(&d->transform());
    engine::Object::Destroy(a);
    Run(1);
    b->GetComponent<EarlyLate>()->SetEnabled(true);
    Journal().clear();
    Run(1);
    EXPECT_THAT(Journal(), ElementsAre("B FixedUpdate", "C FixedUpdate", "D FixedUpdate",  //
                                       "B LateUpdate", "D LateUpdate", "C LateUpdate"));
}

TEST_F(FrameLoop, StartsThatKeepMakingNewBehavioursCannotHoldTheFrame) {
    GameObject::Create("Breeder")->AddComponent<Breeder>();
    LogCapture log;
    Run(1);
    EXPECT_TRUE(log.AnyErrorContains("Start"));
    const std::size_t afterOne = world_->objectCount();
    Run(1);
    EXPECT_GT(world_->objectCount(), afterOne) << "the waiting Starts run in the next frame";
}

TEST_F(FrameLoop, ARemovedSystemNoLongerRuns) {
    int runs = 0;
    int id = world_->AddSystem(FramePhase::Tweens, [&](const engine::FrameTime& t) {
        ++runs;
        EXPECT_FLOAT_EQ(t.unscaledDeltaTime, 0.5f);
    });
    Run(2, 0.5);
    world_->RemoveSystem(id);
    Run(2, 0.5);
    EXPECT_EQ(runs, 2);
}

}  // namespace
}  // namespace enginetest
