// Runs the built `game` executable the way scripts and CI do.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

struct GameRun {
    int exitCode = -1;  // -1 when it did not exit normally
    std::string out;
    std::string err;
};

class GameExecutable : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(temp.valid()); }

    // Runs the game with `args` (no shell), capturing both output streams; `withoutDisplay`
    // hides every display from it.
    GameRun Run(const std::vector<std::string>& args, bool withoutDisplay = false) const {
        const fs::path outFile = temp / "stdout.txt";
        const fs::path errFile = temp / "stderr.txt";
        std::vector<std::string> argStorage = {GAME_EXECUTABLE};
        argStorage.insert(argStorage.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : argStorage) argv.push_back(a.data());
        argv.push_back(nullptr);

        GameRun run;
        pid_t child = fork();
        if (child == 0) {
            int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (out < 0 || err < 0) _exit(127);
            dup2(out, STDOUT_FILENO);
            dup2(err, STDERR_FILENO);
            if (withoutDisplay) {
                unsetenv("DISPLAY");
                unsetenv("WAYLAND_DISPLAY");
                unsetenv("SDL_VIDEODRIVER");
            }
            execv(argv[0], argv.data());
            _exit(127);
        }
        if (child < 0) return run;
        int status = 0;
        if (waitpid(child, &status, 0) == child && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
        run.out = ReadFile(outFile);
        run.err = ReadFile(errFile);
        return run;
    }

    testing_support::TempFolder temp;
};

TEST_F(GameExecutable, AHeadlessRunStepsTheClockWritesTheReportAndOpensTheStore) {
    const fs::path data = temp / "fresh/data";  // does not exist yet
    const fs::path report = temp / "report.json";
    GameRun run = Run({"--headless", "--seconds", "1", "--data-dir", data.string(), "--report", report.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    nlohmann::json j = nlohmann::json::parse(ReadFile(report), nullptr, false);
    ASSERT_TRUE(j.is_object()) << ReadFile(report);
    EXPECT_EQ(j["frames"], 60);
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
    EXPECT_EQ(j["frames"], 5);
    EXPECT_NEAR(j["time"].get<double>(), 0.5, 1e-9);
    EXPECT_EQ(j["scene"]["name"], "QvGame_Port");
    EXPECT_EQ(j["scene"]["buildIndex"], 2);
}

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
    GameRun run = Run({"--seconds", "0.25", "--data-dir", (temp / "data").string(), "--report", report.string()}, true);
    EXPECT_EQ(run.exitCode, 2);
    std::vector<std::string> lines = Lines(run.err);
    ASSERT_EQ(lines.size(), 1u) << run.err;
    EXPECT_NE(lines[0].find("no display"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("--headless"), std::string::npos) << lines[0];
    EXPECT_FALSE(fs::exists(report));
}

TEST_F(GameExecutable, ABadCommandLineExitsTwoWithOneLineAndTouchesNothing) {
    const fs::path data = temp / "data";
    const std::vector<std::vector<std::string>> bad = {
        {"--headless", "--bogus", "--data-dir", data.string()},
        {"--headless", "--seconds", "zero", "--data-dir", data.string()},
        {"--window", "800by600", "--data-dir", data.string()},
        {"--data-dir", data.string(), "--report"},
    };
    for (const auto& args : bad) {
        GameRun run = Run(args);
        EXPECT_EQ(run.exitCode, 2) << args[1];
        EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
        EXPECT_EQ(run.err.rfind("game: ", 0), 0u) << run.err;
        EXPECT_FALSE(fs::exists(data)) << "a refused run created the data folder";
    }
}

TEST_F(GameExecutable, AnInputScriptIsCheckedBeforeTheRun) {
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

    GameRun missing = Run({"--headless", "--data-dir", data, "--input", (temp / "none.txt").string()});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("none.txt"), std::string::npos) << missing.err;
}

TEST_F(GameExecutable, HelpPrintsTheUsageAndExitsZero) {
    GameRun run = Run({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("usage: game"), std::string::npos) << run.out;
}

}  // namespace
