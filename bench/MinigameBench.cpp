// One headless frame of the police chase (QvGame_PoliceChase: the police car, its twelve traffic
// cars with their rays, triggers and bodies, the thief, the lane and thief cameras, the road and
// its scenery) against a frame of an empty world, both measured in one run. The chase is loaded
// again every ten seconds of play, outside the timing, so every measured frame is one of a play
// under way with all its traffic (the thief would escape after about half a minute).

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/Engine.h"
#include "engine/core/Services.h"
#include "engine/input/Input.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/time/Random.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kFramesPerPlay = 600;

// Loads the chase and plays it until its traffic is out and its thief chosen; false when it did
// not load.
bool StartChase(engine::World& world) {
    engine::SceneManager::LoadScene("QvGame_PoliceChase");
    for (int i = 0; i < 30; ++i) world.Step(kFrame);
    return world.activeScene().name == "QvGame_PoliceChase";
}

void BM_ChaseFrameVsEmptyWorld(benchmark::State& state) {
    const engine::Services::Scope services;
    std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::InMemory();
    engine::Services::SetStore(store.get());
    engine::Random random(1);
    engine::Services::SetRandomSource(&random);
    engine::Input::SetScreenSize(glm::vec2(540.0f, 960.0f));
    {
        engine::World empty;
        engine::World chase;  // the current world: the one scenes load into
        if (!StartChase(chase)) {
            state.SkipWithError("the chase did not load (see the log)");
            for (auto _ : state) {}
        } else {
            using Clock = std::chrono::steady_clock;
            double emptySeconds = 0.0, chaseSeconds = 0.0;
            int played = 0;
            for (auto _ : state) {
                if (played == kFramesPerPlay) {
                    state.PauseTiming();
                    StartChase(chase);
                    played = 0;
                    state.ResumeTiming();
                }
                const auto t0 = Clock::now();
                empty.Step(kFrame);
                const auto t1 = Clock::now();
                chase.Step(kFrame);
                const auto t2 = Clock::now();
                ++played;
                emptySeconds += std::chrono::duration<double>(t1 - t0).count();
                chaseSeconds += std::chrono::duration<double>(t2 - t1).count();
            }
            const double n = static_cast<double>(state.iterations());
            state.counters["empty_us"] = emptySeconds / n * 1e6;
            state.counters["chase_us"] = chaseSeconds / n * 1e6;
            state.counters["chase_over_empty"] = emptySeconds > 0.0 ? chaseSeconds / emptySeconds : 0.0;
            state.counters["objects"] = static_cast<double>(chase.objectCount());
            state.SetLabel("each iteration is one frame of an empty world and one of the chase");
        }
    }
}
BENCHMARK(BM_ChaseFrameVsEmptyWorld)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
