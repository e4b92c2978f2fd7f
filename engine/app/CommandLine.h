#pragma once
// The options of the `game` executable:
//
//   game [--headless] [--scene NAME] [--seconds S] [--dt DT] [--report FILE] [--data-dir DIR]
//        [--seed N] [--input FILE] [--window WxH] [--screenshot PATH] [--help]
//
// The parser only reads: a bad command line comes back as one line of text for main to print.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct GameOptions {
    // A headless run given no --seconds runs this long (it has no window to close).
    static constexpr double kHeadlessDefaultSeconds = 10.0;

    bool help = false;
    bool headless = false;
    std::string scene;                  // empty: the boot scene
    std::optional<double> seconds;      // > 0; empty: run until the window is closed
    double dt = 1.0 / 60.0;             // > 0, seconds of stepped time per frame
    std::string reportPath;             // empty: no report
    std::string dataDir;                // empty: the default data folder
    std::optional<std::uint64_t> seed;  // empty: seeded from the clock
    std::string inputPath;              // empty: no scripted input
    int windowWidth = 540;              // > 0; portrait, as on a phone
    int windowHeight = 960;             // > 0
    std::string screenshotPath;         // empty: no screenshot

    // Falls back to a headless run (no window to open), with the headless default length.
    void MakeHeadless();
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
