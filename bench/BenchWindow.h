#pragma once
// The window the drawing benchmarks measure in: 540 × 960 with vsync off. Without a display, or
// without a GL 3.3 context, the benchmark is skipped with the reason and false is returned.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/desktop/GlRenderer.h"
#include "engine/desktop/Window.h"

inline bool OpenBenchWindow(benchmark::State& state, engine::Window& window, engine::GlRenderer& renderer,
                            const std::string& title) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: run under a display or xvfb-run -a -s \"-screen 0 1280x1024x24\"");
        for (auto _ : state) {}
        return false;
    }
    engine::WindowSettings settings;
    settings.title = title;
    settings.vsync = false;
    if (!window.Open(settings) || !renderer.Init()) {
        state.SkipWithError("no window or GL 3.3 context");
        for (auto _ : state) {}
        return false;
    }
    window.SetVsync(false);
    return true;
}
