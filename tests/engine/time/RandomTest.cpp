/*
 * Draws many values from the seeded generator and checks their bounds, their spread and the replay
 * of a seed. Generators are built from fixed seeds, so a result repeats from run to run. The
 * bounds tests look for values that must or must not turn up, while the seed tests compare whole
 * sequences gathered by one shared helper.
 */
#include "engine/time/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using engine::Random;

TEST(Random, IntegerRangeExcludesItsUpperBound) {
    struct Case { int min, max; };
    Random random(1);
    for (const Case c : {Case{0, 3}, Case{-2, 2}, Case{5, 6}, Case{0, 10}}) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int n = random.Range(c.min, c.max);
            ASSERT_GE(n, c.min);
            ASSERT_LT(n, c.max);
            seen.insert(n);
        }
        // The asserts above keep draws inside the range, so a full count means every value came
        // up: -2..2 must yield -2, -1, 0 and 1.
        EXPECT_EQ(static_cast<int>(seen.size()), c.max - c.min) << "some value never drawn";
    }
    // An empty or reversed range has nothing to draw from and gives back its first argument.
    EXPECT_EQ(random.Range(4, 4), 4);
    EXPECT_EQ(random.Range(4, 1), 4);
}

TEST(Random, FloatRangeIncludesBothBounds) {
    Random random(2);
    // Both start beyond the opposite bound, so the first draw replaces them.
    float lowest = 10.0f, highest = -10.0f;
    for (int i = 0; i < 20000; ++i) {
        const float x = random.Range(-3.0f, 3.0f);
        ASSERT_GE(x, -3.0f);
        ASSERT_LE(x, 3.0f);
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
        const float v = random.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        const float reversed = random.Range(3.0f, 1.0f);
        ASSERT_GE(reversed, 1.0f);
        ASSERT_LE(reversed, 3.0f);
    }
    // Each outer 0.01 is 1/600 of the width of 6, so about 33 of the 20000 draws should land
    // there.
    EXPECT_LT(lowest, -2.99f);
    EXPECT_GT(highest, 2.99f);
    EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
    // Near 2^24 floats are 2 apart: about half of the draws round up to the upper bound, which
    // an exclusive range would never return.
    int upper = 0;
    for (int i = 0; i < 100; ++i)
        if (random.Range(16777216.0f, 16777218.0f) == 16777218.0f) ++upper;
    EXPECT_GT(upper, 0);
}

TEST(Random, PointsInAndOnTheUnitShapes) {
    Random random(3);
    for (int i = 0; i < 2000; ++i) {
        ASSERT_LE(glm::length(random.insideUnitCircle()), 1.0f);
        ASSERT_LE(glm::length(random.insideUnitSphere()), 1.0f);
        ASSERT_NEAR(glm::length(random.onUnitSphere()), 1.0f, 1e-5f);
    }
}

// Mixes the kinds of draw on one generator, so a change in how much state one kind consumes shifts
// the values after it. Integers below 1000 fit a float exactly, which lets callers compare with
// plain equality.
std::vector<float> Draws(Random& random) {
    std::vector<float> out;
    for (int i = 0; i < 20; ++i) {
        out.push_back(static_cast<float>(random.Range(0, 1000)));
        out.push_back(random.Range(-1.0f, 1.0f));
        out.push_back(random.value());
        out.push_back(random.insideUnitCircle().x);
        out.push_back(random.onUnitSphere().z);
    }
    return out;
}

TEST(Random, ASeedReplaysTheSameDraws) {
    Random a(42), b(42), c(43);
    const auto first = Draws(a);
    EXPECT_EQ(Draws(b), first);
    EXPECT_NE(Draws(c), first);
    // By now the first generator has moved on by a whole run of draws, so a match needs its
    // position reset too.
    a.SetSeed(42);
    EXPECT_EQ(Draws(a), first) << "SetSeed does not restart the sequence";
}

TEST(Random, EveryBitOfASeedCounts) {
    // Seeds that differ in one bit only, high bits included, draw differently.
    for (const std::uint64_t base : {0ull, 42ull, 0xFFFFFFFFull, 0xFFFFFFFFFFFFFFFFull}) {
        Random reference(base);
        const auto draws = Draws(reference);
        // Bits 31 and 32 lie on either side of the 32-bit boundary; a seed cut to 32 bits would
        // miss flips of 32, 47 and 63.
        for (const int bit : {0, 31, 32, 47, 63}) {
            Random flipped(base ^ (1ull << bit));
            EXPECT_NE(Draws(flipped), draws) << "seed " << base << " with bit " << bit << " flipped";
        }
        Random again(0);
        again.SetSeed(base);
        EXPECT_EQ(Draws(again), draws) << "SetSeed takes the whole seed " << base;
    }
}

}  // namespace
