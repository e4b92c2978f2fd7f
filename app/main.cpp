// The `game` executable: reads the options, opens the data folder, the log and the preference
// store, loads the asked-for scene (the boot scene by default) and runs the engine's frames on
// the stepped clock, then writes the run report when asked.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/app/CommandLine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputScript.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/time/Random.h"
#include "engine/tween/Scheduler.h"
#include "game/core/CSVReader.h"
#include "game/core/DataManager.h"
#include "game/core/PlayerProfile.h"

namespace {

// The frames of a headless run: ceil(seconds / dt) of them, so the run covers at least the
// seconds asked for (a hair of slack keeps 1 s at 1/60 s from turning into 61 frames).
long long FrameCount(double seconds, double dt) {
    double frames = std::ceil(seconds / dt - 1e-9);
    return frames < 1.0 ? 1 : static_cast<long long>(frames);
}

// The frame loop: scripted input is handed out by stepped time, then the world runs one frame.
long long RunFrames(engine::World& world, const engine::GameOptions& options, engine::InputQueue& input) {
    const long long frames = FrameCount(*options.seconds, options.dt);
    for (long long frame = 1; frame <= frames; ++frame) {
        // Time from the frame count, not summed step by step, so it does not drift.
        const double now = static_cast<double>(frame) * options.dt;
        std::vector<engine::InputCommand> due = input.TakeDue(now);
        (void)due;  // nothing consumes scripted input yet
        world.Step(options.dt);
    }
    return frames;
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

bool WriteReport(const std::string& path, const engine::World& world, long long frames) {
    const engine::Scene scene = engine::SceneManager::GetActiveScene();
    nlohmann::ordered_json report;
    report["scene"] = {{"name", scene.name}, {"buildIndex", scene.buildIndex}};
    report["frames"] = frames;
    report["time"] = world.time().time;
    report["unscaledTime"] = world.time().unscaledTime;
    report["objects"] = world.objectCount();
    if (const PlayerProfile* profile = PlayerProfile::Instance()) {
        report["player"] = {{"level", profile->player.playerLevel},
                            {"exp", profile->player.playerExp},
                            {"wallet", Wallet(profile->player)}};
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << report.dump() << '\n';
    out.close();
    if (!out) {
        engine::LogError(engine::Format("the run report cannot be written to {0}", {path}));
        return false;
    }
    return true;
}

bool InBuildList(const std::string& scene) {
    const std::vector<std::string>& scenes = engine::SceneManager::BuildScenes();
    return std::find(scenes.begin(), scenes.end(), scene) != scenes.end();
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

    engine::World world;
    world.AddSystem(engine::FramePhase::Tweens, [](const engine::FrameTime& t) {
        engine::Scheduler::Main().Update(t.unscaledDeltaTime, t.deltaTime);
    });
    if (!options.scene.empty() && !InBuildList(options.scene)) {
        std::fprintf(stderr, "game: no scene named \"%s\" in the scene list\n", options.scene.c_str());
        return 2;
    }

    const engine::DataFolder dataFolder = engine::DataFolder::Resolve(options.dataDir);
    if (dataFolder.Create()) engine::OpenLogFile(dataFolder.LogFilePath().string());
    // Opened even when the folder is missing: it then logs and keeps this run's values in memory.
    engine::PreferenceStore prefs(dataFolder.PrefsPath().string());
    engine::PreferenceStore::SetMain(&prefs);
    DataManager::SetDataFolder(dataFolder.root());
    if (options.seed) engine::Random::Main().SetSeed(static_cast<std::uint32_t>(*options.seed));

    const auto finish = [](int status) {
        engine::Scheduler::Main().Clear();
        engine::PreferenceStore::SetMain(nullptr);
        engine::CloseLogFile();
        return status;
    };

    engine::InputQueue input;
    if (!options.inputPath.empty()) {
        engine::InputScript script = engine::InputScript::Load(options.inputPath);
        if (!script.ok()) {
            std::fprintf(stderr, "game: %s\n", script.errors.front().c_str());
            return finish(2);
        }
        input = engine::InputQueue(std::move(script.commands));
    }

    if (!options.headless) {
        std::puts("game: no window yet, running headless");
        options.MakeHeadless();
        if (!options.screenshotPath.empty()) engine::LogWarning("no window yet: --screenshot is ignored");
    }

    // The scene is put in place by a frame of no time: its objects wake before the first timed frame.
    if (options.scene.empty()) engine::SceneManager::LoadScene(0);
    else engine::SceneManager::LoadScene(options.scene);
    world.Step(0.0);
    if (!engine::SceneManager::GetActiveScene().IsValid()) {
        std::fprintf(stderr, "game: the scene \"%s\" could not be loaded (see the log)\n",
                     options.scene.empty() ? "#0" : options.scene.c_str());
        return finish(2);
    }

    const long long frames = RunFrames(world, options, input);

    int status = 0;
    if (!options.reportPath.empty() && !WriteReport(options.reportPath, world, frames)) status = 1;
    return finish(status);
}
