// The first area in a window: a two-second run of the `game` executable saves what the player
// sees, and the picture holds the world (grass, beach, sea) and the HUD over it (the cash counter,
// the menu buttons; the joystick's knob only comes under a finger) at their places. Needs a
// display (scripts/test runs the suite under xvfb-run). KEEP_SCREENSHOT=path keeps a copy of the
// picture.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "tests/game/ui/GroundColours.h"
#include "tests/support/GameProcess.h"
#include "tests/support/Picture.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Near;
using testing_support::Picture;
using testing_support::Pixel;

using ground_colours::Grass;
using ground_colours::Sand;
using ground_colours::Sea;

TEST(FirstAreaWindow, TheFirstFramesShowTheIslandUnderTheHud) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: window tests run under xvfb-run (scripts/test does that)";
    testing_support::TempFolder temp;
    ASSERT_TRUE(temp.valid());
    const fs::path shot = temp / "first-area.png";
    const int code = testing_support::RunGame({"--scene", "QvGame_LVL1", "--seconds", "2", "--screenshot",
                                               shot.string(), "--data-dir", (temp / "data").string()},
                                              temp / "log.txt");
    ASSERT_EQ(code, 0);
    if (const char* keep = std::getenv("KEEP_SCREENSHOT")) fs::copy_file(shot, keep, fs::copy_options::overwrite_existing);

    Picture picture(shot);
    ASSERT_TRUE(picture.loaded());
    ASSERT_EQ(picture.width(), 540);
    ASSERT_EQ(picture.height(), 960);
    const int w = picture.width(), h = picture.height();

    std::set<int> colours;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Pixel p = picture.At(x, y);
            colours.insert((p.r >> 3) << 10 | (p.g >> 3) << 5 | (p.b >> 3));
        }
    EXPECT_GT(colours.size(), 100u) << "a lit world and a HUD, not a blank frame";

    // The world: sea along the top, the beach below it, grass around the hero.
    EXPECT_GT(picture.Count(0, h / 4, Sea), w * h / 4 / 4) << "sea in the top quarter";
    EXPECT_GT(picture.Count(h / 5, h / 2, Sand), w * h / 24) << "the beach, the pier's foot across it";
    EXPECT_GT(picture.Count(h / 2, h, Grass), w * h / 2 / 4) << "grass in the lower half";

    // The HUD, at the places the canvas puts it on a 540 × 960 portrait screen.
    // The joystick's knob shows under a finger only; the start's control lock hid it.
    EXPECT_FALSE(Near(picture.At(270, 690), {244, 246, 247})) << "no joystick knob before a touch";
    EXPECT_TRUE(Near(picture.At(422, 128), {245, 197, 66})) << "the cash icon, top of the right column";
    EXPECT_TRUE(Near(picture.At(30, 180), {46, 134, 222})) << "the bag button, upper left";
    EXPECT_TRUE(Near(picture.At(18, 880), {232, 67, 147})) << "the power-mode button, lower left";
    // The XP bar: the level badge, and no fill at a first run's 0 experience.
    EXPECT_TRUE(Near(picture.At(145, 30), {243, 156, 18})) << "the level badge, top";
    EXPECT_FALSE(Near(picture.At(200, 38), {46, 204, 113}, 40)) << "the bar is empty at 0 experience";
    // The teleport button is not drawn: the first area's boss is not beaten yet.
    EXPECT_FALSE(Near(picture.At(420, 600), {142, 68, 173}));
}

}  // namespace
