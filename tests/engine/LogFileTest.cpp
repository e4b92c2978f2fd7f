// The log file in the data folder: whole lines, capped at a megabyte with one older file kept
// beside it, readable by its owner only.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t kMegabyte = 1024 * 1024;

std::vector<std::string> LinesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

mode_t ModeOf(const fs::path& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

// Sends the console's copy of every line to /dev/null while it lives: these tests write
// megabytes of log.
class QuietConsole {
public:
    QuietConsole() {
        std::fflush(stdout);
        std::fflush(stderr);
        savedOut_ = dup(STDOUT_FILENO);
        savedErr_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        close(null);
    }
    ~QuietConsole() {
        std::fflush(stdout);
        std::fflush(stderr);
        dup2(savedOut_, STDOUT_FILENO);
        dup2(savedErr_, STDERR_FILENO);
        close(savedOut_);
        close(savedErr_);
    }

private:
    int savedOut_ = -1;
    int savedErr_ = -1;
};

class LogFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.valid()); }
    void TearDown() override { engine::CloseLogFile(); }
    fs::path log() const { return folder / "game.log"; }
    fs::path old() const { return folder / "game.log.1"; }
    testing_support::TempFolder folder;
};

TEST_F(LogFile, RotatesAtAMegabyteKeepingOneOlderFileAndWholeLines) {
    const std::string padding(1000, 'x');
    const int lines = 2600;  // about 2.5 MB: two rotations
    {
        QuietConsole quiet;
        engine::OpenLogFile(log().string());
        for (int i = 0; i < lines; ++i) engine::Log("line " + std::to_string(i) + " " + padding);
        engine::CloseLogFile();
    }
    ASSERT_TRUE(fs::exists(old()));
    EXPECT_FALSE(fs::exists(folder / "game.log.2"));
    EXPECT_LE(fs::file_size(log()), kMegabyte);
    EXPECT_LE(fs::file_size(old()), kMegabyte);
    EXPECT_GT(fs::file_size(old()), kMegabyte - 1100) << "rotated well before the cap";

    // The two files hold the newest lines, in order, none cut or lost at the rotation.
    std::vector<std::string> kept = LinesOf(old());
    for (const std::string& line : LinesOf(log())) kept.push_back(line);
    ASSERT_FALSE(kept.empty());
    const int first = lines - static_cast<int>(kept.size());
    for (size_t i = 0; i < kept.size(); ++i) {
        ASSERT_EQ(kept[i], "line " + std::to_string(first + static_cast<int>(i)) + " " + padding) << i;
    }
}

TEST_F(LogFile, ALogAlreadyPastTheCapIsRotatedWhenOpened) {
    { std::ofstream(old()) << "the run before last\n"; }
    { std::ofstream(log()) << std::string(kMegabyte + 10, 'o') << "\n"; }
    {
        QuietConsole quiet;
        engine::OpenLogFile(log().string());
        engine::Log("a new run");
        engine::CloseLogFile();
    }
    EXPECT_EQ(fs::file_size(old()), kMegabyte + 11);
    EXPECT_EQ(LinesOf(log()), std::vector<std::string>{"a new run"});
}

TEST_F(LogFile, IsReadableByItsOwnerOnly) {
    const mode_t oldMask = umask(022);
    { std::ofstream(log()) << "from an older version\n"; }
    ASSERT_EQ(chmod(log().c_str(), 0644), 0);
    {
        QuietConsole quiet;
        engine::OpenLogFile(log().string());
        EXPECT_EQ(ModeOf(log()), 0600u);
        // The file a rotation starts is no more open than the first.
        const std::string padding(4096, 'y');
        for (int i = 0; i < 300; ++i) engine::Log(padding);
        engine::CloseLogFile();
    }
    umask(oldMask);
    ASSERT_TRUE(fs::exists(old()));
    EXPECT_EQ(ModeOf(log()), 0600u);
    EXPECT_EQ(ModeOf(old()), 0600u);
}

}  // namespace
