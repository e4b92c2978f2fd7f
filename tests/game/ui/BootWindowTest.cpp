// The BootScene in a window, as a player's first start shows it: the splash with its empty
// progress bar before the sign-in, then the consent card over the dimmed splash once the load has
// filled the bar. Needs a display (scripts/test runs the suite under xvfb-run).
// KEEP_SCREENSHOTS=folder keeps copies (boot-splash.png, boot-consent.png).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/GameProcess.h"
#include "tests/support/Picture.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Near;
using testing_support::Picture;

class BootWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: window tests run under xvfb-run (scripts/test does that)";
        ASSERT_TRUE(temp_.valid());
    }
    std::unique_ptr<Picture> Shoot(const std::string& seconds, const std::string& keptAs) {
        const fs::path shot = temp_ / keptAs;
        const int code = testing_support::RunGame({"--seconds", seconds, "--screenshot", shot.string(), "--data-dir",
                                                   (temp_ / ("data-" + keptAs)).string()},
                                                  temp_ / ("log-" + keptAs + ".txt"));
        EXPECT_EQ(code, 0);
        if (const char* keep = std::getenv("KEEP_SCREENSHOTS"))
            fs::copy_file(shot, fs::path(keep) / keptAs, fs::copy_options::overwrite_existing);
        auto picture = std::make_unique<Picture>(shot);
        EXPECT_TRUE(picture->loaded());
        return picture;
    }
    testing_support::TempFolder temp_;
};

TEST_F(BootWindow, TheSplashShowsItsBarEmptyThenTheConsentCardOverTheFullBar) {
    std::unique_ptr<Picture> splash = Shoot("1.5", "boot-splash.png");
    ASSERT_EQ(splash->width(), 540);
    ASSERT_EQ(splash->height(), 960);
    EXPECT_TRUE(Near(splash->At(30, 100), {27, 79, 114})) << "the backdrop";
    EXPECT_TRUE(Near(splash->At(270, 230), {245, 197, 66})) << "the sun";
    EXPECT_TRUE(Near(splash->At(80, 550), {11, 42, 61})) << "the bar's track, not yet filled";
    EXPECT_TRUE(Near(splash->At(460, 550), {11, 42, 61}));
    EXPECT_GT(splash->Count(590, 620, [](testing_support::Pixel p) { return p.r > 200 && p.g > 200 && p.b > 200; }), 50)
        << "the percentage under the bar";
    EXPECT_TRUE(Near(splash->At(40, 860), {46, 134, 193})) << "the sea";

    std::unique_ptr<Picture> consent = Shoot("6", "boot-consent.png");
    EXPECT_TRUE(Near(consent->At(270, 150), {244, 246, 247})) << "the consent card";
    EXPECT_TRUE(Near(consent->At(270, 428), {39, 174, 96})) << "its Accept button";
    EXPECT_TRUE(Near(consent->At(30, 100), {8, 24, 35})) << "the splash dimmed behind it";
    EXPECT_TRUE(Near(consent->At(70, 550), {76, 61, 20})) << "the bar full under the dim";
}

}  // namespace
