// Both minigames in a window, mid-drive with their scripted swipes: the `game` executable saves
// what the player sees, and the picture holds the road between the grass under the sky, the
// police car with its light bar at the bottom, and each scene's own: the thief's red rim ahead in
// the chase, the five hearts in the dodge. Needs a display (scripts/test runs the suite under
// xvfb-run). KEEP_SCREENSHOT=folder keeps the pictures there.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/GameProcess.h"
#include "tests/support/Picture.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Near;
using testing_support::Picture;
using testing_support::Pixel;

bool Sky(Pixel p) { return p.b > 220 && p.b > p.r + 60; }
bool Grass(Pixel p) { return p.g > p.r + 40 && p.g > p.b + 40; }
bool Road(Pixel p) { return p.r > 35 && p.r < 110 && std::abs(p.r - p.g) < 10 && p.b >= p.r && p.b - p.r < 20; }
bool Rim(Pixel p) { return p.r > 180 && p.g < 90 && p.b < 90; }

// A window run of `scene` with its scripted swipes, `seconds` long; the saved picture.
fs::path Shoot(const testing_support::TempFolder& temp, const std::string& scene, const std::string& script,
               double seconds) {
    const fs::path shot = temp / (scene + ".png");
    const fs::path input = fs::path(TEST_FIXTURES_DIR) / "minigames" / "input" / script;
    const int code = testing_support::RunGame({"--scene", scene, "--seed", "1", "--input", input.string(), "--seconds",
                                               std::to_string(seconds), "--screenshot", shot.string(), "--data-dir",
                                               (temp / "data").string()},
                                              temp / "log.txt");
    EXPECT_EQ(code, 0);
    if (const char* keep = std::getenv("KEEP_SCREENSHOT"))
        fs::copy_file(shot, fs::path(keep) / shot.filename(), fs::copy_options::overwrite_existing);
    return shot;
}

// What both scenes show: sky above, the grass either side of the road, and the police car's red
// and blue lights at the bottom middle, where the lane camera keeps it.
void ExpectTheDrive(const Picture& picture) {
    const int w = picture.width(), h = picture.height();
    EXPECT_GT(picture.Count(0, h / 10, Sky), w * h / 10 / 2) << "sky along the top";
    EXPECT_GT(picture.Count(h / 5, h / 2, Grass), w * (h * 3 / 10) / 8) << "grass beside the road";
    EXPECT_GT(picture.Count(h / 2, h, Road), w * (h / 2) / 3) << "the road ahead of the car";
    EXPECT_TRUE(Near(picture.At(240, 578), {230, 26, 26}, 40)) << "the red light";
    EXPECT_TRUE(Near(picture.At(300, 578), {26, 77, 230}, 40)) << "the blue light";
}

TEST(MinigameWindow, TheChaseShowsTheThiefRimmedInRedAheadOfThePoliceCar) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: window tests run under xvfb-run (scripts/test does that)";
    testing_support::TempFolder temp;
    ASSERT_TRUE(temp.valid());
    // Eleven seconds in, behind the thief in the left lane, about to ram it.
    Picture picture(Shoot(temp, "QvGame_PoliceChase", "chase-win.txt", 11.2));
    ASSERT_TRUE(picture.loaded());
    ASSERT_EQ(picture.width(), 540);
    ASSERT_EQ(picture.height(), 960);
    ExpectTheDrive(picture);
    int rim = 0;  // ahead in the car's lane, clear of the roofs by the road
    for (int y = 280; y < 400; ++y)
        for (int x = 180; x < 360; ++x) rim += Rim(picture.At(x, y)) ? 1 : 0;
    EXPECT_GT(rim, 60) << "the thief's outline";
}

TEST(MinigameWindow, TheDodgeShowsItsFiveHeartsOverTheRoad) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: window tests run under xvfb-run (scripts/test does that)";
    testing_support::TempFolder temp;
    ASSERT_TRUE(temp.valid());
    // Four seconds in, in the right lane, the oncoming cars passing on the left.
    Picture picture(Shoot(temp, "QvGame_PoliceDodge", "dodge-win.txt", 4.0));
    ASSERT_TRUE(picture.loaded());
    ASSERT_EQ(picture.width(), 540);
    ExpectTheDrive(picture);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(Near(picture.At(48 + 62 * i, 128), {231, 57, 70}, 20)) << "heart " << i + 1 << ", full";
}

}  // namespace
