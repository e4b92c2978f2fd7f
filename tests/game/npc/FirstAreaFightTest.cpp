// The first area played headless by the `game` executable with a scripted stick: the hero walks
// up to each of the island's pirate groups and the boss in turn and lets its gun fire on its own.
// Twelve seconds in, the first group is down and its experience gained; played on, every enemy
// falls, the player levels up on the way and picks up the cash dropped at its feet, the last kill
// conquers the area, and the store holds the conquest entry, the kills and the cash in the profile.

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Services.h"
#include "engine/storage/PreferenceStore.h"
#include "game/core/profile/Player.h"
#include "game/core/records/DataManager.h"
#include "game/core/records/StorageKeys.h"
#include "tests/support/GameProcess.h"
#include "tests/support/Picture.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;

// Control comes 1 s after the scene starts. The hero stops at the edge of each group's aggro
// bounds facing it, so the group runs into its gun's front: the beach camp, the woods, the ridge,
// then the boss and its guards.
constexpr const char* kRoute =
    "1.2 stick 0.61 -0.79\n2.5 release\n"
    "9.0 stick -0.643 -0.766\n11.14 release\n"
    "18.0 stick 0.857 -0.517\n19.42 release\n"
    "27.0 stick -0.73 -0.68\n27.64 release\n";

class FirstAreaFight : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(temp_.valid()); }

    nlohmann::json Play(double seconds, const fs::path& data, std::vector<std::string> extra = {"--headless"}) {
        const std::string run = std::to_string(++runs_);
        std::ofstream(temp_ / "route.txt") << kRoute;
        const fs::path log = temp_ / ("log" + run + ".txt");
        std::vector<std::string> args = {"--scene", "QvGame_LVL1", "--seconds", std::to_string(seconds), "--data-dir",
                                         data.string(), "--report", (temp_ / ("report" + run + ".json")).string(),
                                         "--input", (temp_ / "route.txt").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const int code = testing_support::RunGame(args, log);
        EXPECT_EQ(code, 0) << ReadFile(log);
        return nlohmann::json::parse(ReadFile(temp_ / ("report" + run + ".json")), nullptr, false);
    }

    testing_support::TempFolder temp_;
    int runs_ = 0;
};

TEST_F(FirstAreaFight, TheHeroKillsTheGroupsGainsLevelsAndTheLastKillConquersTheAreaInTheStore) {
    const nlohmann::json early = Play(12, temp_ / "early");
    ASSERT_TRUE(early.contains("enemies"));
    EXPECT_EQ(early["enemies"]["killed"], 3) << "the beach camp";
    EXPECT_EQ(early["enemies"]["alive"], 9);
    EXPECT_EQ(early["player"]["exp"], 30) << "10 for each level-1 pirate";
    EXPECT_EQ(early["areaConquered"], false);
    EXPECT_LT(early["controller"]["health"].get<double>(), 100.0) << "they fought back";
    EXPECT_EQ(early["player"]["wallet"]["cash"], 5) << "the drop of the camp's last pirate, fallen at the hero's feet";

    const fs::path data = temp_ / "data";
    const nlohmann::json done = Play(40, data);
    ASSERT_TRUE(done.contains("enemies"));
    EXPECT_EQ(done["enemies"]["killed"], 12);
    EXPECT_EQ(done["enemies"]["alive"], 0);
    EXPECT_EQ(done["areaConquered"], true);
    EXPECT_GE(done["player"]["level"].get<int>(), 3);
    EXPECT_TRUE(done["controller"]["isControllable"].get<bool>()) << "the conquest show is over";
    // The last pirate of each group dies beside the hero, and the hero picks up its drop: a level-1,
    // a level-2 and a level-3 pirate's cash.
    EXPECT_EQ(done["player"]["wallet"]["cash"], 5 + 8 + 11);

    const engine::Services::Scope services;
    engine::PreferenceStore prefs((data / "prefs.sqlite").string());
    engine::Services::SetStore(&prefs);
    const std::optional<Player> profile = DataManager::LoadData<Player>(StorageKeys::kPlayerProfile);
    ASSERT_TRUE(profile && profile->attributes);
    std::string conquered = "(missing)", kills = "(missing)", cash = "(missing)";
    for (const AttributeData& a : profile->attributes->values) {
        if (a.key == StorageKeys::AreaConquered(Area::Area1)) conquered = a.value;
        if (a.key == StorageKeys::kStatTotalKills) kills = a.value;
    }
    ASSERT_TRUE(profile->inventory);
    for (const AttributeData& a : profile->inventory->items)
        if (a.key == "cash") cash = a.value;
    EXPECT_EQ(conquered, "0");
    EXPECT_EQ(kills, "12");
    EXPECT_EQ(cash, std::to_string(done["player"]["wallet"]["cash"].get<int>())) << "saved as it was collected";
    EXPECT_EQ(profile->playerLevel, done["player"]["level"].get<int>());
}

// Pixels of the NPCs' health canvas, drawn flat: the bar's fill and the level badge.
bool BarFill(testing_support::Pixel p) { return testing_support::Near(p, {229, 57, 53}, 10); }
bool LevelBadge(testing_support::Pixel p) { return testing_support::Near(p, {255, 193, 7}, 10); }
// The pirates' red bandanas and shirts, toon-lit: red well above green and blue.
bool PirateRed(testing_support::Pixel p) { return p.r > 110 && p.g < p.r / 3 && p.b < p.r / 3; }

TEST_F(FirstAreaFight, InAWindowThePiratesChargingTheHeroShowTheirFiguresHealthBarsAndLevels) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: window tests run under xvfb-run (scripts/test does that)";
    const fs::path shot = temp_ / "first-area-fight.png";
    // The beach camp running at the hero, a little after it stopped and opened fire.
    const nlohmann::json report = Play(3.2, temp_ / "window", {"--screenshot", shot.string()});
    if (const char* keep = std::getenv("KEEP_SCREENSHOT")) fs::copy_file(shot, keep, fs::copy_options::overwrite_existing);
    ASSERT_TRUE(report.contains("enemies"));
    EXPECT_EQ(report["enemies"]["alive"], 12);

    testing_support::Picture picture(shot);
    ASSERT_TRUE(picture.loaded());
    // Around the hero in the middle of the screen, between the HUD's columns.
    int bar = 0, badge = 0, pirate = 0;
    for (int y = 380; y < 680; ++y)
        for (int x = 140; x < 400; ++x) {
            const testing_support::Pixel p = picture.At(x, y);
            bar += BarFill(p) ? 1 : 0;
            badge += LevelBadge(p) ? 1 : 0;
            pirate += PirateRed(p) ? 1 : 0;
        }
    EXPECT_GT(bar, 150) << "the health bars over the pirates";
    EXPECT_GT(badge, 60) << "their level badges";
    EXPECT_GT(pirate, 400) << "the pirates themselves";
}

}  // namespace
