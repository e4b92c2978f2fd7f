#include "engine/storage/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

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

}  // namespace
