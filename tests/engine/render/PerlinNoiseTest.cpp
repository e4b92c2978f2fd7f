// The water's noise: in range, smooth and varied.

#include "engine/render/PerlinNoise.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using namespace engine;

TEST(PerlinNoise, StaysInRangeIsSmoothAndVaries) {
    // Each starts at the opposite end of the range, so the first sample replaces both.
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 400; ++i) {
        float x = static_cast<float>(i) * 0.137f;
        float y = static_cast<float>(i) * 0.071f + 3.3f;
        float n = PerlinNoise::Sample(x, y);
        EXPECT_GE(n, 0.0f);
        EXPECT_LE(n, 1.0f);
        // A step of 0.001 may move the value by at most 0.01.
        EXPECT_NEAR(n, PerlinNoise::Sample(x + 0.001f, y), 0.01f);
        lowest = std::min(lowest, n);
        highest = std::max(highest, n);
    }
    EXPECT_GT(highest - lowest, 0.3f);
    // Gradient noise is zero at whole coordinates, which lands mid-range at 0.5.
    EXPECT_FLOAT_EQ(PerlinNoise::Sample(3.0f, 7.0f), 0.5f);
}

}  // namespace
