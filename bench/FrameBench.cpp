// One frame of the world loop:
// - a busy scene: 1,000 objects whose behaviours update every frame, 500 live tweens (looping
//   scale pulses) and 200 calls by name pending (repeating every half second, so some fall due
//   in any frame);
// - a large quiet scene: 16,000 objects whose behaviours have no per-frame hook;
// - the same with one updating behaviour at the bottom of each of its deep chains.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/tween/Scheduler.h"
#include "engine/tween/TransformTweens.h"

namespace {

class Drifter : public engine::Behaviour {
    ENGINE_COMPONENT(Drifter, engine::Behaviour)
public:
    float speed = 1.0f;
    int ticks = 0;
    void Update() override {
        engine::Transform& t = transform();
        t.SetLocalPosition(t.localPosition() + glm::vec3(speed * engine::Time::deltaTime(), 0.0f, 0.0f));
    }
    void Tick() { ++ticks; }
    static void Bind(engine::ComponentBinding<Drifter>& b) { b.Method("Tick", &Drifter::Tick); }
};

void BM_FrameWithUpdatesTweensAndCalls(benchmark::State& state) {
    engine::World world;
    std::vector<Drifter*> drifters;
    for (int i = 0; i < 1000; ++i) {
        engine::GameObject* go = world.CreateGameObject("Drifter" + std::to_string(i));
        Drifter* d = go->AddComponent<Drifter>();
        d->speed = 0.5f + static_cast<float>(i % 7);
        drifters.push_back(d);
    }
    for (int i = 0; i < 200; ++i) drifters[i * 5]->InvokeRepeating("Tick", 0.01f * static_cast<float>(i % 50), 0.5f);
    engine::Scheduler& scheduler = engine::Scheduler::Main();
    for (int i = 0; i < 500; ++i) {
        engine::tween::Scale(scheduler, drifters[i * 2]->transform(), glm::vec3(1.2f), 0.4 + 0.001 * i)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    world.Step(1.0 / 60.0);  // Starts
    for (auto _ : state) world.Step(1.0 / 60.0);
    state.counters["pendingCalls"] = static_cast<double>(world.calls().pendingCount());
    state.counters["objects"] = static_cast<double>(world.objectCount());
    state.counters["liveTweens"] = static_cast<double>(scheduler.tweenCount());
}
BENCHMARK(BM_FrameWithUpdatesTweensAndCalls)->Unit(benchmark::kMicrosecond);

// A scene's worth of objects that do nothing per frame (spots, markers, props): 16,000 objects in
// 2,000 chains eight deep, each with a behaviour that only wakes. A frame should not pay for them.
class IdleMarker : public engine::Behaviour {
    ENGINE_COMPONENT(IdleMarker, engine::Behaviour)
public:
    int wakes = 0;
    void Awake() override { ++wakes; }
};

// Updates every frame, found at the bottom of a deep hierarchy.
class DeepTicker : public engine::Behaviour {
    ENGINE_COMPONENT(DeepTicker, engine::Behaviour)
public:
    int ticks = 0;
    void Update() override { ++ticks; }
    void LateUpdate() override { ++ticks; }
};

constexpr int kChains = 2000;
constexpr int kDepth = 8;

// Builds kChains chains of kDepth objects with an IdleMarker each; returns the deepest objects.
std::vector<engine::GameObject*> BuildChains(engine::World& world) {
    std::vector<engine::GameObject*> leaves;
    for (int c = 0; c < kChains; ++c) {
        engine::GameObject* parent = nullptr;
        for (int d = 0; d < kDepth; ++d) {
            engine::GameObject* go = world.CreateGameObject("Spot");
            go->AddComponent<IdleMarker>();
            if (parent) go->transform().SetParent(&parent->transform(), false);
            parent = go;
        }
        leaves.push_back(parent);
    }
    return leaves;
}

void BM_FrameOfIdleObjects(benchmark::State& state) {
    engine::World world;
    BuildChains(world);
    world.Step(1.0 / 60.0);  // Starts
    for (auto _ : state) world.Step(1.0 / 60.0);
    state.counters["objects"] = static_cast<double>(world.objectCount());
}
BENCHMARK(BM_FrameOfIdleObjects)->Unit(benchmark::kMicrosecond);

// The same scene with one updating behaviour at the bottom of each chain.
void BM_FrameOfDeepUpdaters(benchmark::State& state) {
    engine::World world;
    for (engine::GameObject* leaf : BuildChains(world)) leaf->AddComponent<DeepTicker>();
    world.Step(1.0 / 60.0);  // Starts
    for (auto _ : state) world.Step(1.0 / 60.0);
    state.counters["objects"] = static_cast<double>(world.objectCount());
}
BENCHMARK(BM_FrameOfDeepUpdaters)->Unit(benchmark::kMicrosecond);

}  // namespace
