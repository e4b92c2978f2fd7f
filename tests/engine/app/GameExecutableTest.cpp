// Runs the built `game` executable the way scripts and CI do.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "tests/support/GameProcess.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

using testing_support::ReadFile;

// A final newline adds no extra entry, so "a\n" and "a" both give one line and empty text gives
// none. A blank line in the middle does count, which makes the one-line checks below strict.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Holds the streams as text, so a result stays readable after the next run has overwritten the
// capture files.
struct GameRun {
    int exitCode = -1;  // -1 when it did not exit normally
    std::string out;
    std::string err;
};

using Env = std::vector<std::pair<std::string, std::optional<std::string>>>;

// GoogleTest builds a new fixture object for each test, so every test has its own `temp` member.
// Tests pass their data folder and report path explicitly and then judge a run by its exit status,
// its streams and the files it left.
class GameExecutable : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no path is built on a folder
    // that could not be made.
    void SetUp() override { ASSERT_TRUE(temp.valid()); }

    // Runs `program` (the built game by default) with `args`, capturing both output streams;
    // `withoutDisplay` hides every display from it.
    GameRun Run(const std::vector<std::string>& args, bool withoutDisplay = false, Env env = {},
                const std::string& program = GAME_EXECUTABLE) const {
        testing_support::ProcessRun process;
        process.program = program;
        process.args = args;
        // Each run of a fixture captures into the same two files. They are read back before Run
        // returns, so runs must follow one another and not overlap.
        process.out = temp / "stdout.txt";
        process.err = temp / "stderr.txt";
        process.env = std::move(env);
        // SDL's dummy audio driver lets the game start on a machine without a sound device.
        process.env.emplace_back("SDL_AUDIODRIVER", "dummy");
        // An empty optional stands for a variable to remove, not one to set to "". SDL_VIDEODRIVER
        // goes as well, because it could select a driver that needs no display and the run would
        // then succeed.
        if (withoutDisplay) {
            for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
                process.env.emplace_back(name, std::nullopt);
        }
        GameRun run;
        // The process has to finish before its output files are read, or the text could be cut
        // short.
        run.exitCode = testing_support::RunProcess(process);
        run.out = ReadFile(process.out);
        run.err = ReadFile(process.err);
        return run;
    }

    // Looks at DISPLAY alone, so a session that sets just WAYLAND_DISPLAY counts as having none.
    // The tests that ask then cover the headless mode and pass without reporting a skip.
    static bool HaveDisplay() { return std::getenv("DISPLAY") != nullptr; }

    testing_support::TempFolder temp;
};

TEST_F(GameExecutable, AHeadlessRunStepsTheClockWritesTheReportAndOpensTheStore) {
    // Two levels are missing, "fresh" and "data", so the game has to create the parents too.
    const fs::path data = temp / "fresh/data";  // does not exist yet
    const fs::path report = temp / "report.json";
    GameRun run = Run({"--headless", "--seconds", "1", "--data-dir", data.string(), "--report", report.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    // With exceptions turned off, malformed text gives a discarded value instead of a throw. The
    // object check below then fails and prints the raw text, before anything is indexed.
    nlohmann::json j = nlohmann::json::parse(ReadFile(report), nullptr, false);
    ASSERT_TRUE(j.is_object()) << ReadFile(report);
    // One second at the default step makes 60 frames.
    EXPECT_EQ(j["frames"], 60);
    // The step 1/60 has no exact binary form, so the summed clock gets a small tolerance. The
    // unscaled clock must agree, as nothing here changes the time scale.
    EXPECT_NEAR(j["time"].get<double>(), 1.0, 1e-9);
    EXPECT_NEAR(j["unscaledTime"].get<double>(), 1.0, 1e-9);
    // No --scene: the boot scene, build index 0, with its objects; no profile there.
    EXPECT_EQ(j["scene"]["name"], "BootScene");
    EXPECT_EQ(j["scene"]["buildIndex"], 0);
    EXPECT_GE(j["objects"].get<int>(), 1);
    EXPECT_FALSE(j.contains("player"));
    EXPECT_TRUE(fs::is_regular_file(data / "prefs.sqlite"));
    EXPECT_TRUE(fs::is_regular_file(data / "game.log"));
}

TEST_F(GameExecutable, FramesFollowSecondsAndDtAndTheSceneIsReported) {
    const fs::path report = temp / "report.json";
    GameRun run = Run({"--headless", "--seconds", "0.5", "--dt", "0.1", "--scene", "QvGame_Port", "--data-dir",
                       (temp / "data").string(), "--report", report.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    nlohmann::json j = nlohmann::json::parse(ReadFile(report), nullptr, false);
    ASSERT_TRUE(j.is_object());
    // 0.5 s at 0.1 s per frame is 5 frames, not the 30 that the default step would give.
    EXPECT_EQ(j["frames"], 5);
    EXPECT_NEAR(j["time"].get<double>(), 0.5, 1e-9);
    EXPECT_EQ(j["scene"]["name"], "QvGame_Port");
    // The index comes from the content's scene list, so reordering that list breaks this line.
    EXPECT_EQ(j["scene"]["buildIndex"], 2);
}

// The arguments are well formed; what is wrong is the scene's name. The status is still the one
// for a bad command line, and the missing report tells a script that nothing was played.
TEST_F(GameExecutable, AnUnknownSceneExitsTwoWithOneLine) {
    const fs::path report = temp / "report.json";
    GameRun run = Run({"--headless", "--seconds", "0.5", "--scene", "NoSuchScene", "--data-dir",
                       (temp / "data").string(), "--report", report.string()});
    EXPECT_EQ(run.exitCode, 2);
    ASSERT_EQ(Lines(run.err).size(), 1u) << run.err;
    EXPECT_NE(run.err.find("NoSuchScene"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(report));
}

TEST_F(GameExecutable, WithoutADisplayAWindowedRunSaysSoInOneLineAndPointsToHeadless) {
    const fs::path report = temp / "report.json";
    // The last argument hides the display, so the test also holds on a desktop. The short length
    // ends the run soon if a window opens after all.
    GameRun run = Run({"--seconds", "0.25", "--data-dir", (temp / "data").string(), "--report", report.string()}, true);
    EXPECT_EQ(run.exitCode, 2);
    std::vector<std::string> lines = Lines(run.err);
    // Must be fatal: with an empty error stream, lines[0] would read past the end.
    ASSERT_EQ(lines.size(), 1u) << run.err;
    EXPECT_NE(lines[0].find("no display"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("--headless"), std::string::npos) << lines[0];
    EXPECT_FALSE(fs::exists(report));
}

TEST_F(GameExecutable, ABadCommandLineExitsTwoWithOneLineAndTouchesNothing) {
    // Shared by all the rows and not created here. Once one refused run makes it, the rows after
    // it fail as well.
    const fs::path data = temp / "data";
    // Each row needs at least two arguments, because the failure label below reads args[1]. The
    // row ending in --report puts the missing value at the very end of the list, and the 1e-300
    // step relies on the headless default of 10 s to ask for too many frames.
    const std::vector<std::vector<std::string>> bad = {
        {"--headless", "--bogus", "--data-dir", data.string()},
        {"--headless", "--seconds", "zero", "--data-dir", data.string()},
        {"--window", "800by600", "--data-dir", data.string()},
        {"--data-dir", data.string(), "--report"},
        {"--headless", "--seconds", "1e30", "--data-dir", data.string()},  // more frames than a run counts
        {"--headless", "--dt", "1e-300", "--data-dir", data.string()},
        {"--screenshot", (temp / "x.png").string(), "--headless", "--data-dir", data.string()},
    };
    for (const auto& args : bad) {
        GameRun run = Run(args);
        EXPECT_EQ(run.exitCode, 2) << args[1];
        EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
        // Searching backwards from position 0 can match just at the start, so this is a prefix
        // test.
        EXPECT_EQ(run.err.rfind("game: ", 0), 0u) << run.err;
        EXPECT_FALSE(fs::exists(data)) << "a refused run created the data folder";
    }
}

TEST_F(GameExecutable, AnInputScriptIsCheckedBeforeTheRun) {
    // Each stream below lives in its own braces, which closes the file and flushes its text before
    // the game opens it.
    const fs::path good = temp / "good.txt";
    const fs::path bad = temp / "bad.txt";
    { std::ofstream(good) << "# walk\n0.1 stick 0 1\n0.5 release\n"; }
    { std::ofstream(bad) << "0.1 stick 0 1\n0.2 jump\n0.3 fly\n"; }
    const std::string data = (temp / "data").string();

    GameRun ok = Run({"--headless", "--seconds", "1", "--data-dir", data, "--input", good.string()});
    EXPECT_EQ(ok.exitCode, 0) << ok.err;

    GameRun refused = Run({"--headless", "--seconds", "1", "--data-dir", data, "--input", bad.string()});
    EXPECT_EQ(refused.exitCode, 2);
    std::vector<std::string> lines = Lines(refused.err);
    ASSERT_EQ(lines.size(), 1u) << refused.err;
    EXPECT_NE(lines[0].find(bad.string() + ":2:"), std::string::npos) << lines[0];

    // This file is not created. The check is on the name alone, so the wording of the message may
    // change freely.
    GameRun missing = Run({"--headless", "--data-dir", data, "--input", (temp / "none.txt").string()});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("none.txt"), std::string::npos) << missing.err;

    const fs::path typo = temp / "typo.txt";
    { std::ofstream(typo) << "# hold shift\n0.5 key Left Shft down\n"; }
    GameRun unknownKey = Run({"--headless", "--seconds", "1", "--data-dir", data, "--input", typo.string()});
    EXPECT_EQ(unknownKey.exitCode, 2);
    ASSERT_EQ(Lines(unknownKey.err).size(), 1u) << unknownKey.err;
    EXPECT_NE(unknownKey.err.find(typo.string() + ":2: unknown key 'Left Shft'"), std::string::npos) << unknownKey.err;
}

// A tap scripted at the inventory button's place as a screenshot shows it (x 12..116, y 150..234
// from the top-left corner of the 540 × 960 screen) opens the inventory, headless as in a window.
TEST_F(GameExecutable, AScriptedTapOpensTheSameViewHeadlessAndInAWindow) {
    // The tap at (60, 190) lies inside the button's area. It comes 2 s into a 3 s run, which
    // leaves a second for the view to open.
    const fs::path script = temp / "tap.txt";
    { std::ofstream(script) << "2 tap 60 190\n"; }
    std::vector<std::vector<std::string>> modes = {{"--headless"}};
    // An empty list stands for the windowed mode, and that emptiness also picks the data folder
    // and the failure label below.
    if (HaveDisplay()) modes.push_back({});
    for (const std::vector<std::string>& mode : modes) {
        // Separate folders keep the second run from starting on the first one's saved state, or
        // from passing on a log line the first one wrote.
        const fs::path data = temp / (mode.empty() ? "window-data" : "headless-data");
        std::vector<std::string> args = {"--scene", "QvGame_LVL1", "--seconds", "3", "--data-dir", data.string(),
                                         "--input", script.string()};
        args.insert(args.begin(), mode.begin(), mode.end());
        GameRun run = Run(args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::string log = ReadFile(data / "game.log");
        EXPECT_NE(log.find("Switch to view:Inventory"), std::string::npos) << (mode.empty() ? "window" : "headless");
    }
}

// A scene in the scene list whose file does not load: refused with status 2 in both kinds of
// run, the content's errors and one line of the game's own, and no report.
TEST_F(GameExecutable, ASceneThatCannotBeLoadedExitsTwoInAWindowAsHeadless) {
    const std::string fixtures = std::string(TEST_FIXTURES_DIR) + "/engine/content";
    std::vector<std::vector<std::string>> modes = {{"--headless"}};
    // The window gets a length so that it closes by itself if the scene is wrongly accepted.
    if (HaveDisplay()) modes.push_back({"--seconds", "0.5"});
    for (const std::vector<std::string>& mode : modes) {
        const fs::path report = temp / "report.json";
        std::vector<std::string> args = {"--content", fixtures, "--scene", "BadJson", "--data-dir",
                                         (temp / "data").string(), "--report", report.string()};
        args.insert(args.end(), mode.begin(), mode.end());
        GameRun run = Run(args);
        EXPECT_EQ(run.exitCode, 2) << mode.size() << run.err;
        // The content's errors, with file and place, and one line of the game's own.
        EXPECT_NE(run.err.find("scenes/BadJson.json: parse error at line 4"), std::string::npos) << run.err;
        // The content's errors share this stream, so the total number of lines proves nothing.
        // Keeping the prefixed lines and comparing with a one-element list checks both their text
        // and their count.
        std::vector<std::string> own;
        for (const std::string& line : Lines(run.err))
            if (line.rfind("game: ", 0) == 0) own.push_back(line);
        EXPECT_EQ(own, std::vector<std::string>{"game: the scene 'BadJson' cannot be loaded (see the log)"}) << run.err;
        EXPECT_FALSE(fs::exists(report));
    }
}

TEST_F(GameExecutable, AContentFolderWithoutASceneListIsRefusedInOneLine) {
    const fs::path empty = temp / "empty";
    // The scenes folder exists but is empty, so it is the missing list that gets the content
    // refused, not a missing folder.
    fs::create_directories(empty / "scenes");
    GameRun run = Run({"--headless", "--content", empty.string(), "--data-dir", (temp / "data").string()});
    EXPECT_EQ(run.exitCode, 2);
    ASSERT_EQ(Lines(run.err).size(), 1u) << run.err;
    EXPECT_NE(run.err.find("--content '" + empty.string() + "' is not a content folder"), std::string::npos) << run.err;
    // The content is checked before the data folder is made, just as a bad command line is.
    EXPECT_FALSE(fs::exists(temp / "data"));
}

TEST_F(GameExecutable, HelpPrintsTheUsageAndExitsZero) {
    GameRun run = Run({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    // Help that was asked for goes to standard output, where it can be piped, and not to the error
    // stream.
    EXPECT_NE(run.out.find("usage: game"), std::string::npos) << run.out;
}

}  // namespace
