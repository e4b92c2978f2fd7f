// The `game` executable in a window: a stepped run of a content scene saves a screenshot of
// what it drew. Needs a display (scripts/test runs the suite under xvfb-run).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <stb_image.h>

#include "tests/support/GameProcess.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

using testing_support::RunGame;

TEST(GameWindow, ASteppedRunOfAContentSceneSavesTheFrameItDrew) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: window tests run under xvfb-run (scripts/test does that)";
    testing_support::TempFolder temp;
    ASSERT_TRUE(temp.valid());
    const fs::path shot = temp / "out.png";
    const int code = RunGame({"--scene", "RenderCheck", "--seconds", "1", "--screenshot", shot.string(), "--data-dir",
                              (temp / "data").string()},
                             temp / "log.txt");
    ASSERT_EQ(code, 0);
    if (const char* keep = std::getenv("KEEP_SCREENSHOT")) fs::copy_file(shot, keep, fs::copy_options::overwrite_existing);

    int width = 0, height = 0, channels = 0;
    unsigned char* data = stbi_load(shot.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(width, 540);  // the portrait default
    EXPECT_EQ(height, 960);
    // Not blank: the sky-blue clear colour, the sea, the sand and the crate make many colours,
    // and the sand-coloured island fills the middle of the frame.
    std::set<uint32_t> colours;
    int sandy = 0;
    for (int i = 0; i < width * height; ++i) {
        const unsigned char* p = data + 4 * i;
        colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
        if (p[0] > 180 && p[1] > 150 && p[2] < 170 && p[0] > p[2] + 40) ++sandy;
    }
    stbi_image_free(data);
    EXPECT_GT(colours.size(), 50u);
    EXPECT_GT(sandy, width * height / 20);
}

}  // namespace
