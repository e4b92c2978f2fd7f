// One physics step of a busy island: 100 dynamic bodies (boxes and balls) tumbling on the
// ground among 50 static trigger zones, with a listener on every zone. The frame is exactly one
// fixed step, so the figure is the step (sync, forces, Bullet, write-back) plus trigger events.

#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace {

class ZoneCounter : public engine::Behaviour {
    ENGINE_COMPONENT(ZoneCounter, engine::Behaviour)
public:
    int events = 0;
    void OnTriggerEnter(engine::Collider&) override { ++events; }
    void OnTriggerStay(engine::Collider&) override { ++events; }
    void OnTriggerExit(engine::Collider&) override { ++events; }
};

void BM_PhysicsStep100Bodies50Triggers(benchmark::State& state) {
    engine::World world;
    engine::GameObject* ground = world.CreateGameObject("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->size = {60, 1, 60};

    std::vector<ZoneCounter*> zones;
    for (int i = 0; i < 50; ++i) {
        engine::GameObject* zone = world.CreateGameObject("Zone" + std::to_string(i));
        zone->transform().SetPosition({-20.0f + 8.0f * static_cast<float>(i % 6), 1.0f, -20.0f + 5.0f * static_cast<float>(i / 6)});
        auto* box = zone->AddComponent<engine::BoxCollider>();
        box->size = {4, 2, 4};
        box->isTrigger = true;
        zones.push_back(zone->AddComponent<ZoneCounter>());
    }
    for (int i = 0; i < 100; ++i) {
        engine::GameObject* go = world.CreateGameObject("Body" + std::to_string(i));
        go->transform().SetPosition({-24.0f + 4.8f * static_cast<float>(i % 10), 0.5f + 0.5f * static_cast<float>(i % 3),
                                     -24.0f + 4.8f * static_cast<float>(i / 10)});
        if (i % 2) go->AddComponent<engine::BoxCollider>();
        else go->AddComponent<engine::SphereCollider>();
        engine::Rigidbody* body = go->AddComponent<engine::Rigidbody>();
        body->drag = 0.2f;
        body->SetVelocity({static_cast<float>(i % 7) - 3.0f, 0.0f, static_cast<float>(i % 5) - 2.0f});
    }
    const double step = world.time().fixedDeltaTime;
    world.Step(step);  // Starts, and the bodies join the simulation
    int frame = 0;
    for (auto _ : state) {
        // Keep them moving (and out of sleep) so every step does full work.
        if (++frame % 50 == 0)
            for (engine::Rigidbody* b : engine::Object::FindObjectsOfType<engine::Rigidbody>())
                b->AddForce({0, 3, 0}, engine::ForceMode::VelocityChange);
        world.Step(step);
    }
    int events = 0;
    for (const ZoneCounter* z : zones) events += z->events;
    state.counters["triggerEventsPerStep"] = static_cast<double>(events) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PhysicsStep100Bodies50Triggers)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
