// The HUD's sprites under content/sprites (scripts/make-sprites draws them): every name the
// HUD uses is there, small and square, white so that an Image's colour tints it, with
// transparency around the shape and anti-aliased edges.

#include <gtest/gtest.h>

#include <filesystem>

#include <stb_image.h>

#include "engine/assets/TextAssets.h"
#include "engine/core/Services.h"

namespace {

// Decodes each named sprite from the content folder and sorts its pixels by alpha into opaque,
// clear and edge, counting separately the visible ones that are not near white. The counts are
// then held against bounds that grow with the sprite's size. A file that fails to load ends the
// test there.
TEST(Sprites, EveryHudSpriteIsASmallWhiteAntiAliasedShapeOnTransparency) {
    const char* names[] = {"circle",     "ring",      "rounded",    "icon_cash",     "icon_skulls",
                           "icon_gems",  "icon_wood", "icon_food",  "icon_xp",       "icon_chest",
                           "icon_home",  "icon_teleport", "icon_menu", "icon_settings", "icon_close"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const std::filesystem::path file = engine::Services::ContentRoot() / "sprites" / (std::string(name) + ".png");
        int w = 0, h = 0, channels = 0;
        // The last argument asks for four bytes a pixel whatever the file holds, while channels
        // still reports the file's own count.
        unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
        ASSERT_NE(pixels, nullptr) << file;
        EXPECT_EQ(channels, 4) << "it carries its own alpha";
        EXPECT_EQ(w, h);
        EXPECT_TRUE(w == 64 || w == 128) << w;
        int opaque = 0, clear = 0, edge = 0, coloured = 0;
        for (int i = 0; i < w * h; ++i) {
            const unsigned char* p = pixels + 4 * i;
            opaque += p[3] == 255 ? 1 : 0;
            clear += p[3] == 0 ? 1 : 0;
            edge += p[3] > 0 && p[3] < 255 ? 1 : 0;
            coloured += p[3] > 0 && (p[0] < 250 || p[1] < 250 || p[2] < 250) ? 1 : 0;
        }
        const int area = w * h;
        // A 64-pixel sprite has an area of 4096, so it needs at least 410 opaque pixels, 41 clear
        // ones and 65 edge ones.
        EXPECT_GT(opaque, area / 10) << "a shape";
        EXPECT_GT(clear, area / 100) << "with room around or inside it";
        EXPECT_GT(edge, w) << "whose edges are anti-aliased";
        EXPECT_EQ(coloured, 0) << "white, so the image's colour is the colour drawn";
        EXPECT_EQ(pixels[3], 0) << "the top-left corner is outside every shape";
        stbi_image_free(pixels);
    }
}

}  // namespace
