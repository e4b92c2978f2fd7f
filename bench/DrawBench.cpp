// Frame time of drawing the test scene at 540 × 960 against a frame that only clears and
// swaps, both measured in one run, with vsync off. Needs a display (xvfb-run works: then it
// measures Mesa's software renderer).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "engine/desktop/Gl.h"
#include "engine/desktop/GlRenderer.h"
#include "engine/desktop/Window.h"
#include "bench/BenchWindow.h"
#include "tests/desktop/TestDrawList.h"

namespace {

void BM_DrawTestSceneVsClear(benchmark::State& state) {
    engine::Window window;
    engine::GlRenderer renderer;
    if (!OpenBenchWindow(state, window, renderer, "draw bench")) return;
    testscene::TestScene scene = testscene::MakeTestScene();
    const glm::ivec2 size = window.drawableSize();
    std::vector<engine::InputEvent> events;

    // Warm up: uploads, glyph atlases and shader compilation happen on the first frames.
    for (int i = 0; i < 3; ++i) {
        renderer.Draw(scene.frame, size);
        window.SwapBuffers();
    }
    glFinish();

    using Clock = std::chrono::steady_clock;
    double clearSeconds = 0.0, drawSeconds = 0.0;
    for (auto _ : state) {
        events.clear();
        window.PollEvents(events);

        auto t0 = Clock::now();
        renderer.Clear(scene.frame.camera.clearColor, size);
        window.SwapBuffers();
        glFinish();
        auto t1 = Clock::now();
        renderer.Draw(scene.frame, size);
        window.SwapBuffers();
        glFinish();
        auto t2 = Clock::now();

        clearSeconds += std::chrono::duration<double>(t1 - t0).count();
        drawSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    double n = static_cast<double>(state.iterations());
    state.counters["clear_ms"] = clearSeconds / n * 1e3;
    state.counters["draw_ms"] = drawSeconds / n * 1e3;
    state.counters["draw_over_clear"] = clearSeconds > 0.0 ? drawSeconds / clearSeconds : 0.0;
    state.SetLabel("540x960, vsync off; each iteration is one clear-only frame and one scene frame");
    renderer.Shutdown();
    window.Close();
}

BENCHMARK(BM_DrawTestSceneVsClear)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
