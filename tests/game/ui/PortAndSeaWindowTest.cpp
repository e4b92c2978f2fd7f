// The home port and the open sea in a window: a two-second run of the `game` executable in each
// saves what the player sees, and each picture holds its world and the main canvas over it (the
// XP bar, the counters, the menu and boost buttons; the joystick's knob only under a finger), with
// the teleport button where it leads somewhere (at sea, not in the port) and the hero's weapons on
// the island only. Needs a display (scripts/test runs the suite under xvfb-run).
// KEEP_SCREENSHOTS=folder keeps copies of the pictures (port.png, open-sea.png).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/game/ui/GroundColours.h"
#include "tests/support/GameProcess.h"
#include "tests/support/Picture.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Near;
using testing_support::Picture;

using ground_colours::Sand;
using ground_colours::Sea;
using ground_colours::Wood;

// The picture of a two-second run of `scene`, kept under KEEP_SCREENSHOTS as `keptAs`.
class SceneWindow : public ::testing::Test {
protected:
    std::unique_ptr<Picture> Shoot(const std::string& scene, const std::string& keptAs) {
        const fs::path shot = temp_ / keptAs;
        const int code = testing_support::RunGame({"--scene", scene, "--seconds", "2", "--screenshot", shot.string(),
                                                   "--data-dir", (temp_ / ("data-" + scene)).string()},
                                                  temp_ / ("log-" + scene + ".txt"));
        EXPECT_EQ(code, 0);
        if (const char* keep = std::getenv("KEEP_SCREENSHOTS"))
            fs::copy_file(shot, fs::path(keep) / keptAs, fs::copy_options::overwrite_existing);
        auto picture = std::make_unique<Picture>(shot);
        EXPECT_TRUE(picture->loaded());
        return picture;
    }
    // The HUD both scenes share, at the places the canvas puts it on a 540 × 960 portrait screen.
    static void ExpectTheHud(const Picture& picture) {
        EXPECT_FALSE(Near(picture.At(270, 690), {244, 246, 247})) << "no joystick knob before a touch";
        EXPECT_TRUE(Near(picture.At(422, 128), {245, 197, 66})) << "the cash icon, top of the right column";
        EXPECT_TRUE(Near(picture.At(422, 232), {176, 92, 240})) << "the gems icon, third in the column";
        EXPECT_TRUE(Near(picture.At(30, 180), {46, 134, 222})) << "the bag button, upper left";
        EXPECT_FALSE(Near(picture.At(30, 38), {192, 57, 43})) << "no developer button in a player's run";
        EXPECT_TRUE(Near(picture.At(30, 770), {241, 196, 15})) << "the double-coins button, lower left";
        EXPECT_TRUE(Near(picture.At(18, 880), {232, 67, 147})) << "the power-mode button, lower left";
        EXPECT_TRUE(Near(picture.At(145, 30), {243, 156, 18})) << "the XP bar's level badge, top";
        EXPECT_FALSE(Near(picture.At(200, 38), {46, 204, 113}, 40)) << "the XP bar is empty at 0 experience";
    }
    static bool TeleportButtonDrawn(const Picture& picture) { return Near(picture.At(430, 560), {142, 68, 173}, 30); }
    // The sword's button, filled with its full attack clock, above its caption.
    static bool SwordButtonDrawn(const Picture& picture) { return Near(picture.At(478, 672), {226, 141, 85}); }

    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: window tests run under xvfb-run (scripts/test does that)";
        ASSERT_TRUE(temp_.valid());
    }

    testing_support::TempFolder temp_;
};

TEST_F(SceneWindow, ThePortShowsItsHarbourUnderTheHudWithoutTheTeleportButton) {
    std::unique_ptr<Picture> picture = Shoot("QvGame_Port", "port.png");
    const int w = picture->width(), h = picture->height();
    ASSERT_EQ(w, 540);
    ASSERT_EQ(h, 960);
    // The harbour: sea beyond the shore, the port's sand around the hero, the dock between.
    EXPECT_GT(picture->Count(0, h / 4, Sea), w * h / 4 / 8) << "sea in the top quarter";
    EXPECT_GT(picture->Count(h / 3, h, Sand), w * h / 6) << "sand in the lower two thirds";
    EXPECT_GT(picture->Count(0, h / 3, Wood), w * h / 3 / 20) << "the dock";
    ExpectTheHud(*picture);
    EXPECT_TRUE(SwordButtonDrawn(*picture)) << "the hero's weapons, lower right";
    EXPECT_FALSE(TeleportButtonDrawn(*picture)) << "no teleport home from home";
}

TEST_F(SceneWindow, TheSeaShowsTheShipUnderTheHudWithTheTeleportButtonHome) {
    std::unique_ptr<Picture> picture = Shoot("QvGame_OpenSea", "open-sea.png");
    const int w = picture->width(), h = picture->height();
    ASSERT_EQ(w, 540);
    ASSERT_EQ(h, 960);
    EXPECT_GT(picture->Count(h / 3, h, Sea), w * h / 3) << "open water around the ship";
    EXPECT_GT(picture->Count(h / 3, h / 2 + 80, Wood), 4000) << "the ship's hull, above the joystick";
    ExpectTheHud(*picture);
    EXPECT_TRUE(TeleportButtonDrawn(*picture)) << "the teleport home, lower right";
    EXPECT_TRUE(Near(picture->At(512, 546), {46, 204, 113})) << "its can-teleport marker";
    EXPECT_FALSE(SwordButtonDrawn(*picture)) << "the ship has no weapon buttons";
}

}  // namespace
