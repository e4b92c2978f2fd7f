// The `game` executable with the player in it: a headless run of the first area whose scripted
// stick walks the hero, reported by --report's "controller", the same to the last digit run after
// run; the ship at sea; and, in a window, the hero running where the stick points with the camera
// on it (KEEP_SCREENSHOT=path keeps the picture; docs/hero-running.png is one).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/GameProcess.h"
#include "tests/support/Picture.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::Near;
using testing_support::Picture;
using testing_support::Pixel;

class PlayerRun : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(temp_.valid()); }

    // The report of a run of `scene` for `seconds` with the script `input` (none when empty), on
    // a data folder of its own; `extra` adds options (a window's screenshot).
    nlohmann::json Play(const std::string& scene, double seconds, const std::string& input,
                        std::vector<std::string> extra = {"--headless"}) {
        const std::string run = std::to_string(++runs_);
        std::vector<std::string> args = {"--scene", scene, "--seconds", std::to_string(seconds), "--data-dir",
                                         (temp_ / ("data" + run)).string(), "--report",
                                         (temp_ / ("report" + run + ".json")).string()};
        if (!input.empty()) {
            std::ofstream(temp_ / ("input" + run + ".txt")) << input;
            args.push_back("--input");
            args.push_back((temp_ / ("input" + run + ".txt")).string());
        }
        args.insert(args.end(), extra.begin(), extra.end());
        const int code = testing_support::RunGame(args, temp_ / ("log" + run + ".txt"));
        EXPECT_EQ(code, 0) << ReadFile(temp_ / ("log" + run + ".txt"));
        return nlohmann::json::parse(ReadFile(temp_ / ("report" + run + ".json")), nullptr, false);
    }

    testing_support::TempFolder temp_;
    int runs_ = 0;
};

// Control comes 1 s after the scene starts; the stick is held from 1.2 s for 3 s.
constexpr const char* kStickUp = "1.2 stick 0 1\n4.2 release\n";

TEST_F(PlayerRun, ThreeSecondsOfStickUpWalkTheHeroThreeTimesItsSpeedForwardTheSameEveryRun) {
    const nlohmann::json still = Play("QvGame_LVL1", 5, "");
    const nlohmann::json walked = Play("QvGame_LVL1", 5, kStickUp);
    const nlohmann::json again = Play("QvGame_LVL1", 5, kStickUp);
    ASSERT_TRUE(still.contains("controller") && walked.contains("controller") && again.contains("controller"));
    const nlohmann::json& c = walked["controller"];
    EXPECT_EQ(c["type"], "Human");
    EXPECT_EQ(c["weapon"], "Submachine");
    EXPECT_EQ(c["isControllable"], true);
    EXPECT_TRUE(c.contains("health") && c.contains("maxHealth"));
    EXPECT_TRUE(walked.contains("player") && walked["player"].contains("wallet")) << "the player member stays";

    const auto at = [](const nlohmann::json& report, int axis) {
        return report["controller"]["position"][axis].get<double>();
    };
    // 3 s at 6 units per second along world z (the stick's up), the hero facing that way.
    EXPECT_NEAR(at(walked, 2) - at(still, 2), 18.0, 0.25);
    EXPECT_NEAR(at(walked, 0) - at(still, 0), 0.0, 1e-3);
    EXPECT_NEAR(at(walked, 1) - at(still, 1), 0.0, 1e-3);
    EXPECT_NEAR(c["rotationY"].get<double>(), 0.0, 0.5);
    EXPECT_EQ(walked["controller"]["position"].dump(), again["controller"]["position"].dump());
    EXPECT_EQ(walked["controller"].dump(), again["controller"].dump());
}

TEST_F(PlayerRun, AtSeaTheReportNamesTheShipAndWithoutAPlayerItHasNoController) {
    const nlohmann::json sea = Play("QvGame_OpenSea", 2, "1.2 stick 1 0\n");
    ASSERT_TRUE(sea.contains("controller"));
    EXPECT_EQ(sea["controller"]["type"], "Boat");
    EXPECT_EQ(sea["controller"]["weapon"], "ShipCannon");
    EXPECT_NEAR(sea["controller"]["rotationY"].get<double>(), 90.0, 0.5) << "turned to sail along +x";
    const nlohmann::json boot = Play("BootScene", 0.5, "");
    ASSERT_TRUE(boot.is_object());
    EXPECT_FALSE(boot.contains("controller"));
}

// The hero's shirt: red, not the orange of the cash coins lying on the grass, and told from the
// pirates' reds (their bandanas, shirts and health bars) by its share of green.
bool Shirt(Pixel p) {
    return p.r > 150 && p.r > p.g + 90 && p.r > p.b + 90 && p.g < 120 && p.g * 100 > p.r * 27 && p.g * 100 < p.r * 42;
}

TEST_F(PlayerRun, InAWindowTheHeroRunsWhereTheStickPointsAndTheCameraKeepsItInView) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: window tests run under xvfb-run (scripts/test does that)";
    const fs::path shot = temp_ / "hero-running.png";
    // Toward the camera and to the right, for 1.1 s: the hero is mid-stride at the end.
    const nlohmann::json report =
        Play("QvGame_LVL1", 2.3, "1.2 stick 0.6 -0.8\n", {"--screenshot", shot.string()});
    if (const char* keep = std::getenv("KEEP_SCREENSHOT")) fs::copy_file(shot, keep, fs::copy_options::overwrite_existing);
    ASSERT_TRUE(report.contains("controller"));
    EXPECT_GT(report["controller"]["position"][0].get<double>(), 3.5) << "ran along +x";
    EXPECT_NEAR(report["controller"]["rotationY"].get<double>(), 143.1, 1.0) << "facing where the stick points";

    Picture picture(shot);
    ASSERT_TRUE(picture.loaded());
    ASSERT_EQ(picture.width(), 540);
    ASSERT_EQ(picture.height(), 960);
    // The hero's red shirt in the middle of the screen, nowhere else across the world's band
    // between the HUD's columns: the camera followed it 6 units.
    int centre = 0, aside = 0;
    for (int y = 380; y < 580; ++y)
        for (int x = 0; x < picture.width(); ++x) {
            if (!Shirt(picture.At(x, y))) continue;
            if (x > 190 && x < 350) ++centre;
            else ++aside;
        }
    EXPECT_GT(centre, 400) << "the shirt, centre screen";
    EXPECT_LT(aside, centre / 10);
    // The joystick's pad where the stick's thumb pressed, its knob pushed the stick's way.
    EXPECT_TRUE(Near(picture.At(384, 872), {244, 246, 247}, 16)) << "the knob, down and right of the pad's centre";
    EXPECT_FALSE(Near(picture.At(330, 800), {244, 246, 247}, 16)) << "the knob is off the pad's centre";
}

}  // namespace
