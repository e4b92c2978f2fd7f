// The game as a player gets it: `cmake --install` into a fresh prefix, run from there, moved as a
// folder, or given its content by --content. The source tree's content folder, which a build-tree
// run falls back to, is pointed away (ISLAND_IDLE_BUILD_CONTENT), so only the content the game
// finds for itself can make these runs pass.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/support/GameProcess.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

using testing_support::ReadFile;

class InstalledGame : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(temp.valid()); }

    void Install() {
        testing_support::ProcessRun install;
        install.program = CMAKE_PROGRAM;
        install.args = {"--install", GAME_BUILD_DIR, "--prefix", prefix.string()};
        install.out = temp / "install.txt";
        ASSERT_EQ(testing_support::RunProcess(install), 0) << ReadFile(install.out);
    }

    // The executable at a second path: a hard link where the file system allows one (the game
    // is large), else a copy. Either way the running game sees `to` as its own path.
    static void PlaceExecutable(const fs::path& from, const fs::path& to) {
        fs::create_directories(to.parent_path());
        std::error_code error;
        fs::create_hard_link(from, to, error);
        if (error) fs::copy_file(from, to);
    }

    struct Outcome {
        int exitCode = -1;
        std::string err;
        nlohmann::json report;  // null when none was written
    };

    // One second of the first area headless, from `program`, with the build's fallback pointed
    // at a folder that does not exist.
    Outcome PlayFirstArea(const fs::path& program, std::vector<std::string> extra = {}) {
        const fs::path report = temp / "report.json";
        fs::remove(report);
        testing_support::ProcessRun run;
        run.program = program.string();
        run.args = {"--headless", "--scene", "QvGame_LVL1", "--seconds", "1", "--data-dir", (temp / "data").string(),
                    "--report", report.string()};
        run.args.insert(run.args.end(), extra.begin(), extra.end());
        run.out = temp / "out.txt";
        run.err = temp / "err.txt";
        run.env = {{"ISLAND_IDLE_BUILD_CONTENT", (temp / "no-build-content").string()}};
        Outcome outcome;
        outcome.exitCode = testing_support::RunProcess(run);
        outcome.err = ReadFile(run.err);
        if (fs::exists(report)) outcome.report = nlohmann::json::parse(ReadFile(report), nullptr, false);
        return outcome;
    }

    static void ExpectFirstAreaPlayed(const Outcome& outcome, const std::string& label) {
        ASSERT_EQ(outcome.exitCode, 0) << label << ": " << outcome.err;
        ASSERT_TRUE(outcome.report.is_object()) << label;
        EXPECT_EQ(outcome.report["scene"]["name"], "QvGame_LVL1") << label;
        EXPECT_EQ(outcome.report["frames"], 60) << label;
        EXPECT_GT(outcome.report["objects"].get<int>(), 10) << label;
        EXPECT_TRUE(outcome.report.contains("player")) << label << ": the profile loaded from the content";
    }

    testing_support::TempFolder temp;
    fs::path prefix = temp / "prefix";
};

TEST_F(InstalledGame, RunsFromThePrefixMovedAsAFolderOrGivenItsContent) {
    ASSERT_NO_FATAL_FAILURE(Install());
    const fs::path installed = prefix / "bin" / "game";
    const fs::path content = prefix / "share" / "island-idle" / "content";
    ASSERT_TRUE(fs::is_regular_file(installed));
    ASSERT_TRUE(fs::is_regular_file(content / "scenes" / "scenes.json"));

    ExpectFirstAreaPlayed(PlayFirstArea(installed), "installed");

    // A game kept in one folder, the content beside the executable, moved somewhere else.
    const fs::path portable = temp / "portable";
    PlaceExecutable(installed, portable / "game");
    fs::copy(content, portable / "content", fs::copy_options::recursive);
    ExpectFirstAreaPlayed(PlayFirstArea(portable / "game"), "beside the executable");

    // The content somewhere else entirely, named on the command line.
    const fs::path lone = temp / "lone";
    PlaceExecutable(installed, lone / "game");
    ExpectFirstAreaPlayed(PlayFirstArea(lone / "game", {"--content", (portable / "content").string()}), "--content");

    // Without content anywhere it looks: one line naming the places, status 2.
    Outcome none = PlayFirstArea(lone / "game");
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_EQ(std::count(none.err.begin(), none.err.end(), '\n'), 1) << none.err;
    EXPECT_NE(none.err.find("no content folder found"), std::string::npos) << none.err;
    EXPECT_NE(none.err.find((lone / "content").string()), std::string::npos) << none.err;
    EXPECT_NE(none.err.find("--content DIR"), std::string::npos) << none.err;
}

TEST_F(InstalledGame, TheBuildTreeGameUsesTheSourceContentOnlyAsItsFallback) {
    // The built game has no content beside it: with the fallback pointed away it has none.
    Outcome pointedAway = PlayFirstArea(GAME_EXECUTABLE);
    EXPECT_EQ(pointedAway.exitCode, 2) << pointedAway.err;
    EXPECT_NE(pointedAway.err.find("no content folder found"), std::string::npos) << pointedAway.err;
    ExpectFirstAreaPlayed(PlayFirstArea(GAME_EXECUTABLE, {"--content", GAME_SOURCE_CONTENT_DIR}),
                          "build tree with --content");
}

}  // namespace
