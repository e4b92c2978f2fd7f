// The `game` executable: reads the options, opens the data folder, the log and the preference
// store, loads the asked-for scene (the boot scene by default), then runs the engine's frames (in
// a window by default, on the stepped clock with --headless) and writes the run report when asked.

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
#include "engine/scene/SceneManager.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/DataFolderLock.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/time/Random.h"
#include "engine/tween/Scheduler.h"
#include "game/core/CSVReader.h"
#include "game/core/DataManager.h"
#include "game/core/PlayerProfile.h"

namespace {

// What the report says about a run, read from the world before it ends.
struct RunSummary {
    long long frames = 0;
    double time = 0.0;          // scaled seconds of stepped time
    double unscaledTime = 0.0;  // unscaled seconds of stepped time
    std::string scene;
    int buildIndex = -1;
    std::size_t objects = 0;
    std::optional<nlohmann::ordered_json> player;  // when the scene has a profile
};

// The frames of a headless run: ceil(seconds / dt) of them, so the run covers at least the
// seconds asked for (a hair of slack keeps 1 s at 1/60 s from turning into 61 frames).
long long FrameCount(double seconds, double dt) {
    double frames = std::ceil(seconds / dt - 1e-9);
    return frames < 1.0 ? 1 : static_cast<long long>(frames);
}

// The counts of the profile's inventory currencies, without creating missing entries.
nlohmann::ordered_json Wallet(const Player& player) {
    nlohmann::ordered_json wallet = nlohmann::ordered_json::object();
    for (const char* key : {"cash", "skulls", "gems", "wood", "food"}) {
        int count = 0;
        if (player.inventory) {
            for (const AttributeData& item : player.inventory->items) {
                if (item.key == key) count = ParseIntText(item.value).value_or(0);
            }
        }
        wallet[key] = count;
    }
    return wallet;
}

RunSummary Summarize(const engine::World& world, long long frames) {
    RunSummary run;
    run.frames = frames;
    run.time = world.time().time;
    run.unscaledTime = world.time().unscaledTime;
    run.scene = world.activeScene().name;
    run.buildIndex = world.activeScene().buildIndex;
    run.objects = world.objectCount();
    if (const PlayerProfile* profile = PlayerProfile::Instance()) {
        run.player = nlohmann::ordered_json{{"level", profile->player.playerLevel},
                                            {"exp", profile->player.playerExp},
                                            {"wallet", Wallet(profile->player)}};
    }
    return run;
}

void LoadFirstScene(const engine::GameOptions& options) {
    if (options.scene.empty()) engine::SceneManager::LoadScene(0);
    else engine::SceneManager::LoadScene(options.scene);
}

struct HeadlessRun {
    int status = 0;
    RunSummary summary;
};

// The headless frame loop: the scene is put in place by a frame of no time (its objects wake
// before the first timed frame), then scripted input is handed out by stepped time and the world
// runs one frame of --dt at a time.
HeadlessRun RunHeadless(const engine::GameOptions& options, engine::InputQueue& input) {
    HeadlessRun run;
    engine::World world;
    LoadFirstScene(options);
    world.Step(0.0);
    if (!world.activeScene().IsValid()) {
        std::fprintf(stderr, "game: the scene \"%s\" cannot be loaded (see the log)\n", options.scene.c_str());
        run.status = 2;
        return run;
    }
    const long long frames = FrameCount(*options.seconds, options.dt);
    for (long long frame = 1; frame <= frames; ++frame) {
        // Time from the frame count, not summed step by step, so it does not drift.
        const double now = static_cast<double>(frame) * options.dt;
        std::vector<engine::InputCommand> due = input.TakeDue(now);
        (void)due;  // nothing consumes scripted input yet
        world.Step(options.dt);
    }
    run.summary = Summarize(world, frames);
    return run;
}

bool InBuildList(const std::string& scene) {
    engine::World lookup;  // the scene list is read through a world
    const std::vector<std::string>& scenes = engine::SceneManager::BuildScenes();
    return std::find(scenes.begin(), scenes.end(), scene) != scenes.end();
}

// ---- the windowed run ----

// The longest frame the world is stepped with: a stall (a dragged window, a breakpoint) becomes
// one slow frame instead of a jump.
constexpr double kMaxFrameSeconds = 0.1;

struct WindowedRun {
    int status = 0;
    RunSummary summary;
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
        LoadFirstScene(options);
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
            run.summary = Summarize(world, frame);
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

bool WriteReport(const std::string& path, const RunSummary& run) {
    nlohmann::ordered_json report;
    report["scene"] = {{"name", run.scene}, {"buildIndex", run.buildIndex}};
    report["frames"] = run.frames;
    report["time"] = run.time;
    report["unscaledTime"] = run.unscaledTime;
    report["objects"] = run.objects;
    if (run.player) report["player"] = *run.player;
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

    if (!options.scene.empty() && !InBuildList(options.scene)) {
        std::fprintf(stderr, "game: no scene named \"%s\" in the scene list\n", options.scene.c_str());
        return 2;
    }

    const engine::DataFolder dataFolder = engine::DataFolder::Resolve(options.dataDir);
    const bool haveDataFolder = dataFolder.Create();
    // One game per data folder for the whole run: a second game leaves the folder's files alone.
    std::optional<engine::DataFolderLock> folderLock;
    if (haveDataFolder) folderLock.emplace(dataFolder);
    if (folderLock && folderLock->state() == engine::DataFolderLock::State::TakenByAnother) {
        const std::string holder = folderLock->holder() > 0 ? " (process " + std::to_string(folderLock->holder()) + ")" : "";
        std::fprintf(stderr, "game: another game%s is running on the data folder %s\n", holder.c_str(),
                     dataFolder.root().c_str());
        return 2;
    }
    if (haveDataFolder) engine::OpenLogFile(dataFolder.LogFilePath().string());
    // Opened even when the folder is missing: it then logs and keeps this run's values in memory.
    engine::PreferenceStore prefs(dataFolder.PrefsPath().string());
    engine::PreferenceStore::SetMain(&prefs);
    DataManager::SetDataFolder(dataFolder.root());
    if (options.seed) engine::Random::Main().SetSeed(static_cast<std::uint32_t>(*options.seed));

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
        HeadlessRun headless = RunHeadless(options, input);
        status = headless.status;
        run = headless.summary;
    } else {
        WindowedRun windowed = RunWindowed(options, input);
        status = windowed.status;
        run = windowed.summary;
    }

    if (status != 2 && !options.reportPath.empty() && !WriteReport(options.reportPath, run)) status = 1;

    engine::PreferenceStore::SetMain(nullptr);
    engine::CloseLogFile();
    return status;
}
