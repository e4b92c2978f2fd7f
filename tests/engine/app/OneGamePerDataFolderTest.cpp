// One game per data folder, through the `game` executable: a second run on a folder in use says
// so and exits 2 without touching the folder's files; the folder is free again once the first
// game is gone, even when it was killed.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/GameProcess.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

using testing_support::ReadFile;

// Waits (up to a minute, for slow sanitizer builds) until the lock file names `holder`.
bool WaitForHolder(const fs::path& lockFile, pid_t holder) {
    const std::string pid = std::to_string(holder);
    for (int i = 0; i < 6000; ++i) {
        std::string text = ReadFile(lockFile);
        if (text.rfind(pid, 0) == 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(OneGamePerDataFolder, ASecondGameOnTheSameFolderExitsTwoAndTheFolderIsFreedWhenTheFirstIsKilled) {
    testing_support::TempFolder temp;
    ASSERT_TRUE(temp.valid());
    const fs::path data = temp / "data";

    const pid_t first = testing_support::StartGame(
        {"--headless", "--scene", "QvGame_LVL1", "--seconds", "100000", "--data-dir", data.string()}, temp / "first.txt");
    ASSERT_GT(first, 0);
    ASSERT_TRUE(WaitForHolder(data / "game.lock", first)) << ReadFile(temp / "first.txt");

    const int second = testing_support::RunGame({"--headless", "--seconds", "1", "--data-dir", data.string()},
                                                temp / "second.txt");
    const std::string said = ReadFile(temp / "second.txt");
    EXPECT_EQ(second, 2) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(data.string()), std::string::npos) << said;
    EXPECT_NE(said.find(std::to_string(first)), std::string::npos) << said;
    // The second game loaded nothing and wrote nothing into the first one's log.
    EXPECT_EQ(ReadFile(data / "game.log").find("BootScene"), std::string::npos);

    ASSERT_EQ(kill(first, SIGKILL), 0);
    const int status = testing_support::WaitGame(first);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the first game ended before it was killed: " << ReadFile(temp / "first.txt");

    const int third = testing_support::RunGame({"--headless", "--seconds", "1", "--data-dir", data.string()},
                                               temp / "third.txt");
    EXPECT_EQ(third, 0) << ReadFile(temp / "third.txt");
    EXPECT_NE(ReadFile(data / "game.log").find("BootScene"), std::string::npos);
}

}  // namespace
