// The `game` executable played headless on the first area: the first run leaves the first-run
// profile and the clock in the store, and the next run on the same data folder goes on from them.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/DateTime.h"
#include "engine/core/Services.h"
#include "engine/storage/PreferenceStore.h"
#include "game/core/profile/Player.h"
#include "game/core/records/DataManager.h"
#include "game/core/records/StorageKeys.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

using testing_support::ReadFile;

// Runs the game with `args` (no shell); the exit code, or -1 when it did not exit normally.
int RunGame(const std::vector<std::string>& args, const fs::path& output) {
    // Owns the argument strings that argv points into, so it must not change once argv is filled.
    // The executable's path comes first, as argv[0].
    std::vector<std::string> storage = {GAME_EXECUTABLE};
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : storage) argv.push_back(a.data());
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    pid_t child = fork();
    if (child == 0) {
        int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0) _exit(127);
        // Both streams share one open file and so one write position, which keeps them from
        // overwriting each other.
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit leaves at once, without running the test process's
        // exit handlers or flushing its buffered output a second time in the child.
        _exit(127);
    }
    if (child < 0) return -1;
    int status = 0;
    // A child ended by a signal has no exit code, so a crash of the game comes back as -1 and
    // fails the check for 0.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

class GameRun : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(temp.valid()); }

    // Ten seconds of QvGame_LVL1; the report as JSON.
    nlohmann::json PlayFirstArea() {
        const fs::path report = temp / "report.json";
        const int code = RunGame({"--headless", "--scene", "QvGame_LVL1", "--seconds", "10", "--data-dir",
                                  data.string(), "--report", report.string()},
                                 temp / "output.txt");
        // An EXPECT is needed because ASSERT macros cannot be used in a function that returns a
        // value. The game's output is attached to the failure.
        EXPECT_EQ(code, 0) << ReadFile(temp / "output.txt");
        // With exceptions off, a missing or broken report gives a discarded value instead of a
        // throw; the callers catch it with is_object().
        return nlohmann::json::parse(ReadFile(report), nullptr, false);
    }

    testing_support::TempFolder temp;
    // Built from temp, so it must stay declared after it. Both runs of a test share this folder,
    // which is what lets the second go on from the first.
    fs::path data = temp / "data";
};

TEST_F(GameRun, TheFirstAreaSavesTheFirstRunProfileAndTheClockAndTheNextRunGoesOn) {
    nlohmann::json first = PlayFirstArea();
    ASSERT_TRUE(first.is_object());
    EXPECT_EQ(first["scene"]["name"], "QvGame_LVL1");
    EXPECT_EQ(first["scene"]["buildIndex"], 1);
    // Ten seconds at 60 frames a second.
    EXPECT_EQ(first["frames"], 600);
    EXPECT_NEAR(first["time"].get<double>(), 10.0, 1e-6);
    EXPECT_GT(first["objects"].get<int>(), 10);
    ASSERT_TRUE(first.contains("player"));
    EXPECT_EQ(first["player"]["level"], 1);
    EXPECT_EQ(first["player"]["exp"], 0);
    EXPECT_EQ(first["player"]["wallet"]["cash"], 0);

    double firstWorldTime = 0;
    {
        const engine::Services::Scope between;
        engine::PreferenceStore prefs((data / "prefs.sqlite").string());
        // DataManager is given no store of its own here, so this one must be set before the
        // profile is loaded.
        engine::Services::SetStore(&prefs);
        std::optional<Player> profile = DataManager::LoadData<Player>(StorageKeys::kPlayerProfile);
        ASSERT_TRUE(profile);
        EXPECT_EQ(profile->playerLevel, 1);
        EXPECT_EQ(profile->activeHumanSkin, "default");
        EXPECT_EQ(profile->activeShipSkin, "defaultShip");
        ASSERT_TRUE(profile->allies);
        ASSERT_EQ(profile->allies->allies.size(), 5u);
        EXPECT_EQ(profile->allies->allies[0].uniqueAllyId, "-1");
        ASSERT_TRUE(profile->gameSettings);
        EXPECT_TRUE(profile->gameSettings->isSFX);
        firstWorldTime = prefs.GetFloat(StorageKeys::kTotalGameWorldTime);
        // Saves fall at 3, 6 and 9 s and the run ends at 10 s, before the next one, so the last
        // second is not in the stored clock.
        EXPECT_NEAR(firstWorldTime, 9.0, 0.06);  // the last 3-second save, at 9 s
        // Only the form of the timestamp is checked, since its value depends on when the test
        // runs.
        EXPECT_TRUE(engine::DateTime::Parse(prefs.GetString(StorageKeys::kLastCacheTimestamp)).has_value());
        EXPECT_EQ(prefs.GetInt(StorageKeys::Visited(Area::Area1)), 1);
        // Progress made between the runs (as the next run would have made it).
        profile->playerExp = 25;
        // The amount is stored as text and comes back in the second report as the number 140, the
        // wallet's cash.
        profile->inventory->items[0].value = "140";
        DataManager::SaveData(*profile, StorageKeys::kPlayerProfile);
    }

    nlohmann::json second = PlayFirstArea();
    ASSERT_TRUE(second.is_object());
    // A newly made profile reports 0 for both, as the first run did, so 25 and 140 can only come
    // from the saved one.
    EXPECT_EQ(second["player"]["exp"], 25);
    EXPECT_EQ(second["player"]["wallet"]["cash"], 140);
    engine::PreferenceStore prefs((data / "prefs.sqlite").string());
    // The second run starts from the stored 9 s, not from the 10 s played, and adds its own 9 s,
    // which gives about 18.
    EXPECT_NEAR(prefs.GetFloat(StorageKeys::kTotalGameWorldTime), firstWorldTime + 9.0, 0.06);
}

}  // namespace
