#pragma once
// The options of the `game` executable:
//
//   game [--headless] [--scene NAME] [--seconds S] [--dt DT] [--report FILE] [--data-dir DIR]
//        [--seed N] [--input FILE] [--window WxH] [--screenshot PATH] [--content DIR]
//        [--offline] [--developer] [--help]
//
// The parser only reads: a bad command line comes back as one line of text for main to print.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The most frames a stepped run counts: past 2^53 a double no longer holds every frame number,
// and the run's clock (frame × dt) would stop telling frames apart.
inline constexpr long long kMaxFrames = 1LL << 53;

// The frames of a stepped run of `seconds` in steps of `dt`: ceil(seconds / dt), at least 1, so
// the run covers at least the seconds asked for (a hair of slack keeps 1 s at 1/60 s from
// turning into 61 frames). Empty when that is more than kMaxFrames or not a number.
std::optional<long long> StepCount(double seconds, double dt);

struct GameOptions {
    // A headless run given no --seconds runs this long (it has no window to close).
    static constexpr double kHeadlessDefaultSeconds = 10.0;
    // A windowed run asked for a screenshot but given no --seconds takes it after this long.
    static constexpr double kScreenshotDefaultSeconds = 2.0;

    bool help = false;
    bool headless = false;
    std::string scene;                  // empty: the boot scene
    std::optional<double> seconds;      // > 0, and StepCount(seconds, dt) fits; empty: run until the window is closed
    double dt = 1.0 / 60.0;             // > 0, seconds of stepped time per frame
    std::string reportPath;             // empty: no report
    std::string dataDir;                // empty: the default data folder
    std::optional<std::uint64_t> seed;  // every 64 bits seed the random source; empty: its fixed default seed
    std::string inputPath;              // empty: no scripted input
    int windowWidth = 540;              // > 0; portrait, as on a phone. A headless run's screen is this size too
    int windowHeight = 960;             // > 0
    std::string screenshotPath;         // empty: no screenshot; only in a window
    std::string contentDir;             // empty: found beside the executable, in the install prefix, or the build's
    bool offline = false;               // the device reports no internet connection: the backends cannot be reached
    bool developer = false;             // a developer's run: the DEV button, the developer panel, dummy ads

    // Falls back to a headless run (no window to open), with the headless default length.
    void MakeHeadless();
    // The frames of a stepped run; empty when the run goes on until the window is closed.
    std::optional<long long> frames() const;
};

struct CommandLineParse {
    GameOptions options;
    std::string error;  // one line, empty when the command line is good
    bool ok() const { return error.empty(); }
};

// `args` are the arguments after the program name.
CommandLineParse ParseCommandLine(const std::vector<std::string>& args);
CommandLineParse ParseCommandLine(int argc, const char* const* argv);

std::string CommandLineUsage();

}  // namespace engine
