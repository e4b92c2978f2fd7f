// Frame time of the game's own frame on a content scene at 540 × 960: World::Step with the
// drawing system and the UI pass, then the swap, against a frame that only clears and swaps, both
// measured in one run with vsync off. Three scenes: RenderCheck (island, sea, props, particles, a
// line), the first area QvGame_LVL1 (its island, the hero, and the main canvas's HUD over them)
// and the open sea QvGame_OpenSea (the ship on the moving water). Needs a display (xvfb-run
// works: then it measures Mesa's software renderer).
//
// Also one headless frame of the open sea (QvGame_OpenSea: the ship, the water, the linked
// areas), World::Step without a window, which is what a headless run and every test pay.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Services.h"
#include "engine/desktop/Gl.h"
#include "engine/desktop/GlRenderer.h"
#include "engine/desktop/Window.h"
#include "bench/BenchWindow.h"
#include "engine/render/DrawList.h"
#include "engine/render/SceneDrawer.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/UiDraw.h"

namespace {

void BM_DrawContentSceneVsClear(benchmark::State& state, const std::string& scene) {
    engine::Window window;
    engine::GlRenderer renderer;
    if (!OpenBenchWindow(state, window, renderer, "scene draw bench")) return;
    const glm::ivec2 size = window.drawableSize();
    // The first area saves its profile: into memory, not the user's data folder.
    const engine::Services::Scope services;
    std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::InMemory();
    engine::Services::SetStore(store.get());
    {
        engine::World world;
        engine::SceneManager::LoadScene(scene);
        engine::Input::SetScreenSize(glm::vec2(size));
        engine::SceneDrawer::Install(world, renderer, [size] { return size; });
        const int uiPass = engine::SceneDrawer::AddUiPass([&world](engine::DrawList& frame, const glm::ivec2& screen) {
            engine::AppendUiToDrawList(world, frame, glm::vec2(screen));
        });
        // Warm up: the scene loads in the first frame; uploads and shader compilation follow, and
        // within 0.5 s the first area has its hero and its HUD faded in.
        for (int i = 0; i < 40; ++i) {
            world.Step(1.0 / 60.0);
            window.SwapBuffers();
        }
        glFinish();
        if (world.activeScene().name != scene) {
            engine::SceneDrawer::RemoveUiPass(uiPass);
            state.SkipWithError("the scene did not load (see the log)");
            for (auto _ : state) {}
            return;
        }
        engine::DrawList probe;
        engine::SceneDrawer::Collect(world, size, probe);
        const glm::vec4 clear = probe.camera.clearColor;

        std::vector<engine::InputEvent> events;
        using Clock = std::chrono::steady_clock;
        double clearSeconds = 0.0, frameSeconds = 0.0;
        for (auto _ : state) {
            events.clear();
            window.PollEvents(events);

            auto t0 = Clock::now();
            renderer.Clear(clear, size);
            window.SwapBuffers();
            glFinish();
            auto t1 = Clock::now();
            world.Step(1.0 / 60.0);
            window.SwapBuffers();
            glFinish();
            auto t2 = Clock::now();

            clearSeconds += std::chrono::duration<double>(t1 - t0).count();
            frameSeconds += std::chrono::duration<double>(t2 - t1).count();
        }
        const double n = static_cast<double>(state.iterations());
        state.counters["clear_ms"] = clearSeconds / n * 1e3;
        state.counters["frame_ms"] = frameSeconds / n * 1e3;
        state.counters["frame_over_clear"] = clearSeconds > 0.0 ? frameSeconds / clearSeconds : 0.0;
        state.counters["meshes"] = static_cast<double>(probe.meshes.size());
        state.counters["ui_items"] = static_cast<double>(probe.ui.size());
        state.SetLabel(scene + " at 540x960, vsync off; each iteration is one clear-only frame and one game frame");
        engine::SceneDrawer::RemoveUiPass(uiPass);
    }
    renderer.Shutdown();
    window.Close();
}

// The open sea without a window: nothing draws, so nothing should be computed for drawing alone.
void BM_OpenSeaHeadlessFrame(benchmark::State& state) {
    const engine::Services::Scope services;
    std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::InMemory();
    engine::Services::SetStore(store.get());
    {
        engine::World world;
        engine::SceneManager::LoadScene("QvGame_OpenSea");
        engine::Input::SetScreenSize(glm::vec2(540.0f, 960.0f));
        for (int i = 0; i < 40; ++i) world.Step(1.0 / 60.0);
        if (world.activeScene().name != "QvGame_OpenSea") {
            state.SkipWithError("the scene did not load (see the log)");
            for (auto _ : state) {}
        } else {
            for (auto _ : state) world.Step(1.0 / 60.0);
            state.counters["objects"] = static_cast<double>(world.objectCount());
        }
    }
}
BENCHMARK(BM_OpenSeaHeadlessFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_CAPTURE(BM_DrawContentSceneVsClear, RenderCheck, std::string("RenderCheck"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_DrawContentSceneVsClear, FirstArea, std::string("QvGame_LVL1"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_DrawContentSceneVsClear, OpenSea, std::string("QvGame_OpenSea"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
