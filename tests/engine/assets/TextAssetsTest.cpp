#include "engine/assets/TextAssets.h"
#include "engine/core/Services.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::TextAssets;

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A content folder with its neighbours, the way an install or a checkout lays it out:
//   temp/content/...        the assets
//   temp/secret.txt         a file next to the content folder
//   temp/content-other/     a sibling whose name starts like the content folder's
class TextAssetsNames : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp.valid());
        const fs::path content = temp / "content";
        Write(content / "tables/PlayerLevels.csv", "level,minExp\n1,0\n");
        Write(content / "notes", "no extension");
        Write(content / "title.json", "{}");
        Write(content / "readme.txt", "text");
        Write(content / "order.csv", "csv wins");
        Write(content / "order.json", "json loses");
        Write(content / "exact", "as given wins");
        Write(content / "exact.csv", "extension loses");
        Write(temp / "secret.txt", "outside");
        Write(temp / "content-other/x.csv", "sibling");
        fs::create_symlink("../secret.txt", content / "escape.csv");
        fs::create_symlink(temp.path(), content / "linkdir");
        fs::create_symlink("../content-other/x.csv", content / "sneaky.csv");
        fs::create_symlink("tables/PlayerLevels.csv", content / "alias.csv");
        engine::Services::SetContentRoot(content);
    }

    const engine::Services::Scope services;
    testing_support::TempFolder temp;
};

TEST_F(TextAssetsNames, NamesInsideTheFolderLoadTryingTheExtensionsInOrder) {
    const std::pair<std::string, std::string> good[] = {
        {"tables/PlayerLevels", "level,minExp\n1,0\n"},
        {"tables/PlayerLevels.csv", "level,minExp\n1,0\n"},
        {"./tables/PlayerLevels", "level,minExp\n1,0\n"},
        {"notes", "no extension"},
        {"title", "{}"},
        {"readme", "text"},
        {"order", "csv wins"},
        {"exact", "as given wins"},
        {"alias", "level,minExp\n1,0\n"},  // a link that stays inside
    };
    testing_support::LogCapture log;
    for (const auto& [name, text] : good) {
        std::optional<std::string> loaded = TextAssets::Load(name);
        ASSERT_TRUE(loaded.has_value()) << name;
        EXPECT_EQ(*loaded, text) << name;
    }
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(TextAssetsNames, NamesThatLeaveTheFolderOrNameNothingAreRefusedWithOneError) {
    const std::string refused[] = {
        "../secret",
        "../secret.txt",
        "tables/../tables/PlayerLevels",  // '..' anywhere, even when it comes back
        (temp / "content/title.json").string(),  // absolute, even pointing inside
        "/etc/passwd",
        "escape",            // a link to the file next to the folder
        "linkdir/secret",    // a link to a folder outside
        "sneaky",            // a link into a sibling whose name merely starts the same
        "missing",
        "tables",            // a folder, not an asset
        "",
    };
    for (const std::string& name : refused) {
        testing_support::LogCapture log;
        EXPECT_FALSE(TextAssets::Load(name).has_value()) << name;
        ASSERT_EQ(log.Errors().size(), 1u) << name;
        EXPECT_NE(log.Errors()[0].find("'" + name + "'"), std::string::npos) << log.Errors()[0];
    }
}

TEST_F(TextAssetsNames, AMissingContentFolderIsReportedNotCrashedOn) {
    engine::Services::SetContentRoot(temp / "no-content-here");
    testing_support::LogCapture log;
    EXPECT_FALSE(TextAssets::Load("tables/PlayerLevels").has_value());
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("no-content-here"), std::string::npos);
}

// Where a moved or installed game finds its content: beside the executable first, then in the
// install prefix, then the build's fallback (here pointed at a folder of the test's own).
TEST(ContentRoot, IsTheFirstPlaceThatHoldsASceneList) {
    testing_support::TempFolder temp;
    ASSERT_TRUE(temp.valid());
    const fs::path bin = temp / "prefix/bin";
    const fs::path beside = bin / "content";
    const fs::path installed = temp / "prefix/share/island-idle/content";
    const fs::path build = temp / "build-content";
    fs::create_directories(bin);
    const char* previous = std::getenv(TextAssets::kBuildContentVariable);
    const std::optional<std::string> saved = previous ? std::optional<std::string>(previous) : std::nullopt;
    setenv(TextAssets::kBuildContentVariable, build.string().c_str(), 1);

    EXPECT_EQ(TextAssets::ContentCandidates(bin), (std::vector<fs::path>{beside, installed, build}));
    EXPECT_EQ(TextAssets::FindContentRoot(bin), std::nullopt) << "nothing anywhere yet";
    Write(beside / "tables/PlayerLevels.csv", "no scene list: not a content folder");
    EXPECT_EQ(TextAssets::FindContentRoot(bin), std::nullopt);
    Write(build / "scenes/scenes.json", "{}");
    EXPECT_EQ(TextAssets::FindContentRoot(bin), build);
    Write(installed / "scenes/scenes.json", "{}");
    EXPECT_EQ(TextAssets::FindContentRoot(bin), installed);
    Write(beside / "scenes/scenes.json", "{}");
    EXPECT_EQ(TextAssets::FindContentRoot(bin), beside);

    unsetenv(TextAssets::kBuildContentVariable);
    EXPECT_EQ(TextAssets::ContentCandidates(bin).back(), fs::path(GAME_SOURCE_CONTENT_DIR));
    if (saved) setenv(TextAssets::kBuildContentVariable, saved->c_str(), 1);
}

}  // namespace
