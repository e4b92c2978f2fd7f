// The player's cost headless: one frame of the first area (QvGame_LVL1) with the hero running
// circles under a held stick (its physics step, facing, the figure's pose, its weapons' triggers
// and clocks, the HUD), against one frame of an empty world stepped in the same iterations; and
// the navmesh build of the first area from its walkable ground and obstacles, as a scene load
// builds it.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "engine/core/Services.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/NavMesh.h"
#include "engine/scene/World.h"
#include "engine/storage/PreferenceStore.h"
#include "game/core/manager/QELGameManager.h"

namespace {

// The first area, played until the hero has control; null (with the benchmark failed) when it
// did not load.
bool LoadFirstArea(benchmark::State& state, engine::World& world) {
    engine::SceneManager::LoadScene("QvGame_LVL1");
    engine::Input::SetScreenSize(glm::vec2(540.0f, 960.0f));
    for (int i = 0; i < 75; ++i) world.Step(1.0 / 60.0);
    const QELGameManager* gm = QELGameManager::Instance();
    if (world.activeScene().name != "QvGame_LVL1" || gm == nullptr || !gm->pc || !gm->pc->isControllable) {
        state.SkipWithError("the first area did not load with a controllable hero (see the log)");
        return false;
    }
    return true;
}

void BM_FirstAreaHeadlessFrameWithTheHeroRunning(benchmark::State& state) {
    const engine::Services::Scope services;
    std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::InMemory();
    engine::Services::SetStore(store.get());
    {
        engine::World empty;  // made first, so the first area's world is the current one
        engine::World world;
        engine::InputSystem input(world);
        if (!LoadFirstArea(state, world)) {
            for (auto _ : state) {}
        } else {
            using Clock = std::chrono::steady_clock;
            double emptySeconds = 0.0, areaSeconds = 0.0;
            float angle = 0.0f;
            const engine::Transform& hero = QELGameManager::Instance()->pc->transform();
            const glm::vec3 start = hero.position();
            for (auto _ : state) {
                // The stick turns a little every frame: the hero runs a circle of about 5 units.
                angle += 0.02f;
                engine::Input::SetStick({std::cos(angle), std::sin(angle)});
                const auto t0 = Clock::now();
                empty.Step(1.0 / 60.0);
                const auto t1 = Clock::now();
                world.Step(1.0 / 60.0);
                const auto t2 = Clock::now();
                emptySeconds += std::chrono::duration<double>(t1 - t0).count();
                areaSeconds += std::chrono::duration<double>(t2 - t1).count();
            }
            const double n = static_cast<double>(state.iterations());
            state.counters["empty_us"] = emptySeconds / n * 1e6;
            state.counters["area_us"] = areaSeconds / n * 1e6;
            state.counters["area_over_empty"] = emptySeconds > 0.0 ? areaSeconds / emptySeconds : 0.0;
            state.counters["moved"] = glm::length(hero.position() - start);
            state.counters["objects"] = static_cast<double>(world.objectCount());
            state.SetLabel("each iteration: one frame of an empty world, one of the first area with the hero running");
        }
    }
}
BENCHMARK(BM_FirstAreaHeadlessFrameWithTheHeroRunning)->Unit(benchmark::kMicrosecond);

void BM_FirstAreaNavMeshBuild(benchmark::State& state) {
    const engine::Services::Scope services;
    std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::InMemory();
    engine::Services::SetStore(store.get());
    {
        engine::World world;
        if (!LoadFirstArea(state, world)) {
            for (auto _ : state) {}
        } else {
            for (auto _ : state) {
                const bool built = engine::NavMesh::Build();
                benchmark::DoNotOptimize(built);
            }
            state.counters["polygons"] = engine::NavMesh::Current().polygonCount();
            if (engine::NavMesh::Current().empty()) state.SkipWithError("the first area gave no navmesh");
        }
    }
}
BENCHMARK(BM_FirstAreaNavMeshBuild)->Unit(benchmark::kMillisecond);

}  // namespace
