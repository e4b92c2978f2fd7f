// The fan a radial fill is drawn as, on a rect wider than it is tall (its corners are not at
// the quarter turns).

#include "engine/render/DrawList.h"

#include <gtest/gtest.h>

namespace {

TEST(RadialFillFan, SweepsClockwiseFromTheTopThroughTheCornersItPasses) {
    const glm::vec2 c(100, 50), top(100, 100), topRight(200, 100), bottomRight(200, 0), bottomLeft(0, 0),
        topLeft(0, 100);
    struct Case {
        float fill;
        std::vector<glm::vec2> fan;
    };
    const Case cases[] = {
        {0.0f, {}},
        {0.125f, {c, top, {150, 100}}},                              // 45°: still on the top edge
        {0.25f, {c, top, topRight, {200, 50}}},                      // 90°: past the corner at 63°
        {0.5f, {c, top, topRight, bottomRight, {100, 0}}},
        {0.75f, {c, top, topRight, bottomRight, bottomLeft, {0, 50}}},
        {1.0f, {c, top, topRight, bottomRight, bottomLeft, topLeft, top}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.fill);
        engine::UiRect rect{{0, 0}, {200, 100}};
        rect.radialFill = k.fill;
        const std::vector<glm::vec2> fan = engine::RadialFillFan(rect);
        ASSERT_EQ(fan.size(), k.fan.size());
        for (size_t i = 0; i < fan.size(); ++i) {
            EXPECT_NEAR(fan[i].x, k.fan[i].x, 1e-3f) << i;
            EXPECT_NEAR(fan[i].y, k.fan[i].y, 1e-3f) << i;
        }
    }
}

}  // namespace
