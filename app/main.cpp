// The `game` executable: reads the options, opens the data folder, the log and the preference
// store, then runs frames on the stepped clock and writes the run report when asked.

#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/app/CommandLine.h"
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

    if (!options.headless) {
        std::puts("game: no window yet, running headless");
        options.MakeHeadless();
        if (!options.screenshotPath.empty()) engine::LogWarning("no window yet: --screenshot is ignored");
    }

    const RunSummary run = RunFrames(options, input);

    int status = 0;
    if (!options.reportPath.empty() && !WriteReport(options.reportPath, options, run)) status = 1;

    engine::PreferenceStore::SetMain(nullptr);
    engine::CloseLogFile();
    return status;
}
