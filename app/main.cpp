// The `game` executable: reads the options, opens the data folder, the log and the preference
// store, then runs frames (in a window by default, on the stepped clock with --headless) and
// writes the run report when asked.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "engine/app/CommandLine.h"
#include "engine/assets/TextAssets.h"
#include "engine/audio/AudioSource.h"
#include "engine/desktop/Audio.h"
#include "engine/desktop/GlRenderer.h"
#include "engine/desktop/Window.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/SceneDrawer.h"
#include "engine/scene/World.h"
#include "engine/ui/UiDraw.h"
#include "engine/core/Log.h"
#include "engine/input/InputScript.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PreferenceStore.h"

namespace {

struct RunSummary {
    long long frames = 0;
    double time = 0.0;          // scaled seconds of stepped time
    double unscaledTime = 0.0;  // unscaled seconds of stepped time
};

// The frames of a headless run: ceil(seconds / dt) of them, so the run covers at least the
// seconds asked for (a hair of slack keeps 1 s at 1/60 s from turning into 61 frames).
long long FrameCount(double seconds, double dt) {
    double frames = std::ceil(seconds / dt - 1e-9);
    return frames < 1.0 ? 1 : static_cast<long long>(frames);
}

// The frame loop. For now it drives the stepped clock and hands each frame its scripted input;
// the engine's frame (input, physics, updates, drawing, end of frame) will be driven from here.
RunSummary RunFrames(const engine::GameOptions& options, engine::InputQueue& input) {
    RunSummary run;
    const long long frames = FrameCount(*options.seconds, options.dt);
    for (long long frame = 1; frame <= frames; ++frame) {
        // Time from the frame count, not summed step by step, so it does not drift.
        const double now = static_cast<double>(frame) * options.dt;
        std::vector<engine::InputCommand> due = input.TakeDue(now);
        (void)due;  // nothing consumes scripted input yet
        run.frames = frame;
        run.time = now;
        run.unscaledTime = now;
    }
    return run;
}

// ---- the windowed run ----

// The longest frame the world is stepped with: a stall (a dragged window, a breakpoint) becomes
// one slow frame instead of a jump.
constexpr double kMaxFrameSeconds = 0.1;

struct WindowedRun {
    int status = 0;
    RunSummary summary;
    std::string scene;
};

// A desktop to open a window on. SDL would otherwise fall back to drawing off screen, and a
// window nobody can see is not what a plain run asks for. SDL_VIDEODRIVER set by hand is taken
// as the user's choice.
bool HaveDisplay() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
}

// Opens the window on the scene and runs frames until it is closed. With --seconds the run is
// stepped (each frame --dt, so a screenshot is the same every time) and ends after that much
// stepped time, saving the last frame to --screenshot when asked.
WindowedRun RunWindowed(const engine::GameOptions& options, engine::InputQueue& script) {
    WindowedRun run;
    if (!HaveDisplay()) {
        std::fprintf(stderr, "game: no display to open a window on; use --headless to run without one\n");
        run.status = 2;
        return run;
    }
    engine::Window window;
    engine::WindowSettings settings;
    settings.width = options.windowWidth;
    settings.height = options.windowHeight;
    settings.vsync = !options.seconds;  // a stepped run goes as fast as it can draw
    if (!window.Open(settings)) {
        std::fprintf(stderr, "game: no display to open a window on; use --headless to run without one\n");
        run.status = 2;
        return run;
    }
    engine::GlRenderer renderer;
    if (!renderer.Init()) {
        std::fprintf(stderr, "game: the renderer cannot start (see the log)\n");
        window.Close();
        run.status = 1;
        return run;
    }
    engine::Audio audio;
    if (audio.Open()) {
        audio.LoadFolder((engine::TextAssets::ContentRoot() / "audio").string());
        engine::AudioSource::SetOutput(&audio);
    }

    {
        engine::World world;
        if (options.scene.empty()) engine::SceneManager::LoadScene(0);
        else engine::SceneManager::LoadScene(options.scene);
        engine::InputSystem input(world);  // resets Input, so the screen size follows
        engine::Input::SetScreenSize(glm::vec2(window.drawableSize()));
        input.SetScript(std::move(script));
        engine::SceneDrawer::Install(world, renderer, [&window] { return window.drawableSize(); });
        const int uiPass = engine::SceneDrawer::AddUiPass([&world](engine::DrawList& frame, const glm::ivec2& screen) {
            engine::AppendUiToDrawList(world, frame, glm::vec2(screen));
        });

        const long long frames = options.seconds ? FrameCount(*options.seconds, options.dt) : -1;
        std::vector<engine::InputEvent> events;
        uint64_t lastTicks = SDL_GetPerformanceCounter();
        for (long long frame = 1; frames < 0 || frame <= frames; ++frame) {
            events.clear();
            window.PollEvents(events);
            for (const engine::InputEvent& e : events) input.PushWindowEvent(e);
            if (window.quitRequested()) break;

            double dt = options.dt;
            if (!options.seconds) {
                const uint64_t now = SDL_GetPerformanceCounter();
                dt = std::min(static_cast<double>(now - lastTicks) / static_cast<double>(SDL_GetPerformanceFrequency()),
                              kMaxFrameSeconds);
                lastTicks = now;
            }
            world.Step(dt);  // draws in its drawing phase
            if (frame == 1 && !world.activeScene().IsValid()) {
                std::fprintf(stderr, "game: the scene \"%s\" cannot be loaded (see the log)\n", options.scene.c_str());
                run.status = 1;
                break;
            }
            run.summary.frames = frame;
            run.summary.time = world.time().time;
            run.summary.unscaledTime = world.time().unscaledTime;
            run.scene = world.activeScene().name;
            if (frame == frames && !options.screenshotPath.empty() && !window.Screenshot(options.screenshotPath)) run.status = 1;
            window.SwapBuffers();
        }
        engine::SceneDrawer::RemoveUiPass(uiPass);
    }
    engine::AudioSource::SetOutput(nullptr);
    audio.Close();
    renderer.Shutdown();
    window.Close();
    return run;
}

bool WriteReport(const std::string& path, const engine::GameOptions& options, const RunSummary& run) {
    nlohmann::ordered_json report;
    report["scene"] = {{"name", options.scene}, {"buildIndex", 0}};
    report["frames"] = run.frames;
    report["time"] = run.time;
    report["unscaledTime"] = run.unscaledTime;
    report["objects"] = 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << report.dump() << '\n';
    out.close();
    if (!out) {
        engine::LogError(engine::Format("the run report cannot be written to {0}", {path}));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    engine::CommandLineParse parsed = engine::ParseCommandLine(argc, argv);
    if (!parsed.ok()) {
        std::fprintf(stderr, "%s\n", parsed.error.c_str());
        return 2;
    }
    engine::GameOptions options = parsed.options;
    if (options.help) {
        std::fputs(engine::CommandLineUsage().c_str(), stdout);
        return 0;
    }

    const engine::DataFolder dataFolder = engine::DataFolder::Resolve(options.dataDir);
    if (dataFolder.Create()) engine::OpenLogFile(dataFolder.LogFilePath().string());
    // Opened even when the folder is missing: it then logs and keeps this run's values in memory.
    engine::PreferenceStore prefs(dataFolder.PrefsPath().string());
    engine::PreferenceStore::SetMain(&prefs);

    engine::InputQueue input;
    if (!options.inputPath.empty()) {
        engine::InputScript script = engine::InputScript::Load(options.inputPath);
        if (!script.ok()) {
            std::fprintf(stderr, "game: %s\n", script.errors.front().c_str());
            engine::PreferenceStore::SetMain(nullptr);
            engine::CloseLogFile();
            return 2;
        }
        input = engine::InputQueue(std::move(script.commands));
    }

    int status = 0;
    RunSummary run;
    if (options.headless) {
        run = RunFrames(options, input);
    } else {
        WindowedRun windowed = RunWindowed(options, input);
        status = windowed.status;
        run = windowed.summary;
        if (!windowed.scene.empty()) options.scene = windowed.scene;
    }

    if (status != 2 && !options.reportPath.empty() && !WriteReport(options.reportPath, options, run)) status = 1;

    engine::PreferenceStore::SetMain(nullptr);
    engine::CloseLogFile();
    return status;
}
