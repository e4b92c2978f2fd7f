// One frame of a busy scene: 1,000 objects whose behaviours update every frame and 200 calls by
// name pending (repeating every half second, so some fall due in any frame).

#include <benchmark/benchmark.h>

#include "engine/Engine.h"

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

void BM_FrameWithUpdatesAndCalls(benchmark::State& state) {
    engine::World world;
    std::vector<Drifter*> drifters;
    for (int i = 0; i < 1000; ++i) {
        engine::GameObject* go = world.CreateGameObject("Drifter" + std::to_string(i));
        Drifter* d = go->AddComponent<Drifter>();
        d->speed = 0.5f + static_cast<float>(i % 7);
        drifters.push_back(d);
    }
    for (int i = 0; i < 200; ++i) drifters[i * 5]->InvokeRepeating("Tick", 0.01f * static_cast<float>(i % 50), 0.5f);
    world.Step(1.0 / 60.0);  // Starts
    for (auto _ : state) world.Step(1.0 / 60.0);
    state.counters["pendingCalls"] = static_cast<double>(world.calls().pendingCount());
    state.counters["objects"] = static_cast<double>(world.objectCount());
}
BENCHMARK(BM_FrameWithUpdatesAndCalls)->Unit(benchmark::kMicrosecond);

}  // namespace
