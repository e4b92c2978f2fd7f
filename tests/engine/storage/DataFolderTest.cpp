#include "engine/storage/DataFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/storage/DataFolderLock.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::DataFolder;

// Sets an environment variable for the test's length and puts the old value back after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

struct ResolveCase {
    const char* option;
    const char* xdg;  // null: unset
    const char* home;
    const char* expected;
};

TEST(DataFolder, ResolvesTheOptionThenXdgThenHome) {
    const ResolveCase cases[] = {
        {"/given/dir", "/xdg", "/home/u", "/given/dir"},
        {"relative/dir", "/xdg", "/home/u", "relative/dir"},
        {"", "/xdg", "/home/u", "/xdg/island-idle"},
        {"", nullptr, "/home/u", "/home/u/.local/share/island-idle"},
        {"", "", "/home/u", "/home/u/.local/share/island-idle"},
        {"", "not/absolute", "/home/u", "/home/u/.local/share/island-idle"},
    };
    for (const ResolveCase& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(DataFolder::Resolve(c.option).root(), std::filesystem::path(c.expected))
            << "option '" << c.option << "' xdg '" << (c.xdg ? c.xdg : "(unset)") << "'";
    }
}

TEST(DataFolder, FilesLiveInsideTheFolder) {
    DataFolder folder("/data/here");
    EXPECT_EQ(folder.PrefsPath(), std::filesystem::path("/data/here/prefs.sqlite"));
    EXPECT_EQ(folder.LogFilePath(), std::filesystem::path("/data/here/game.log"));
    EXPECT_EQ(folder.LockPath(), std::filesystem::path("/data/here/game.lock"));
}

TEST(DataFolder, CreateMakesMissingParentsAndRefusesAFileInTheWay) {
    testing_support::TempFolder temp;
    ASSERT_TRUE(temp.valid());
    DataFolder nested(temp / "a/b/island-idle");
    EXPECT_TRUE(nested.Create());
    EXPECT_TRUE(std::filesystem::is_directory(nested.root()));
    EXPECT_TRUE(nested.Create());  // already there

    { std::ofstream(temp / "plain-file") << "x"; }
    testing_support::LogCapture log;
    EXPECT_FALSE(DataFolder(temp / "plain-file").Create());
    EXPECT_FALSE(DataFolder(temp / "plain-file/below").Create());
    EXPECT_EQ(log.Errors().size(), 2u);
}

mode_t ModeOf(const std::filesystem::path& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

// The game's folder is the user's alone, whether the game made it or an older version left it open
// to others; a folder the user named that holds nothing of the game's, or a shared one, is left as
// it was.
TEST(DataFolder, TheGamesFolderIsOpenToItsOwnerOnly) {
    testing_support::TempFolder temp;
    ASSERT_TRUE(temp.valid());
    const mode_t oldMask = umask(022);
    DataFolder made(temp / "made/island-idle");
    EXPECT_TRUE(made.Create());
    EXPECT_EQ(ModeOf(made.root()), 0700u);

    const struct {
        const char* name;
        mode_t mode;
        const char* holds;  // a file in it, or null
        mode_t expected;
    } found[] = {
        {"olderVersion", 0755, "prefs.sqlite", 0700},
        {"olderLog", 0750, "game.log", 0700},
        {"theUsersOwn", 0755, nullptr, 0755},
        {"shared", 01777, "prefs.sqlite", 01777},
    };
    for (const auto& f : found) {
        const std::filesystem::path folder = temp / f.name;
        std::filesystem::create_directory(folder);
        if (f.holds) std::ofstream(folder / f.holds) << "x";
        ASSERT_EQ(chmod(folder.c_str(), f.mode), 0);
        EXPECT_TRUE(DataFolder(folder).Create()) << f.name;
        struct stat st {};
        ASSERT_EQ(stat(folder.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, f.expected) << f.name;
    }
    umask(oldMask);
}

// One game per data folder: the lock is the process's until it lets go (or ends), and a second
// taker, even in the same process, is refused and told who holds it.
TEST(DataFolderLock, OneHolderAtATimePerFolder) {
    using State = engine::DataFolderLock::State;
    testing_support::TempFolder temp;
    ASSERT_TRUE(temp.valid());
    DataFolder folder(temp.path());
    DataFolder other(temp / "other");
    ASSERT_TRUE(other.Create());
    const mode_t oldMask = umask(022);
    {
        engine::DataFolderLock first(folder);
        EXPECT_EQ(first.state(), State::Held);
        EXPECT_EQ(ModeOf(folder.LockPath()), 0600u);

        engine::DataFolderLock second(folder);
        EXPECT_EQ(second.state(), State::TakenByAnother);
        EXPECT_EQ(second.holder(), static_cast<long>(getpid()));
        EXPECT_EQ(engine::DataFolderLock(other).state(), State::Held);
    }
    umask(oldMask);
    engine::DataFolderLock again(folder);
    EXPECT_EQ(again.state(), State::Held);

    testing_support::LogCapture log;
    engine::DataFolderLock missing(DataFolder(temp / "no/such/folder"));
    EXPECT_EQ(missing.state(), State::Unavailable);
    EXPECT_EQ(log.Errors().size(), 1u);
}

}  // namespace
