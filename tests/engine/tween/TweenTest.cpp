/*
 * Checks the easing curves on their own first, then the life of single tweens in a Scheduler:
 * start, delay, loops, callbacks, time mode and end. Tweens read and write local variables through
 * lambdas, and Update(real step, scaled step) is the only thing that moves them. Where the getter
 * is null and no From is given, the expected values count from 0. Most steps are fractions such as
 * 0.25 and 0.5, which floating point holds exactly, so frames land right on the boundaries under
 * test.
 */
#include "engine/tween/Scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Scheduler;
using engine::TimeMode;

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndHasItsName) {
    // Walks the enum by number from 0 to InOutBounce, so a curve added after that one would not be
    // covered.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const auto ease = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(engine::EaseName(ease)));
        EXPECT_EQ(engine::Evaluate(ease, 0.0f), 0.0f);
        EXPECT_EQ(engine::Evaluate(ease, 1.0f), 1.0f);
        // Progress outside 0 to 1 is held at the nearest end.
        EXPECT_EQ(engine::Evaluate(ease, -0.5f), 0.0f);
        EXPECT_EQ(engine::Evaluate(ease, 1.5f), 1.0f);
        // The exact 1 at the end could hide a curve that stops short and then snaps, so a point
        // just before the end must be close to it as well.
        EXPECT_NEAR(engine::Evaluate(ease, 0.999f), 1.0f, 0.05f) << "jumps at the end";
        EXPECT_EQ(engine::EaseFromName(engine::EaseName(ease)), ease);
    }
    EXPECT_FALSE(engine::EaseFromName("OutQuadratic").has_value());
}

TEST(Ease, KnownValues) {
    struct Case { Ease ease; float t; float expected; };
    // The values follow from the usual formulas: InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125,
    // OutSine at 1/3 is the sine of 30 degrees, and InExpo at 0.5 is 2 to the power -5.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},      {Ease::OutQuad, 0.5f, 0.75f},    {Ease::InQuad, 0.5f, 0.25f},
        {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.75f, 0.875f}, {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutSine, 0.5f, 0.5f},   {Ease::OutSine, 1.0f / 3.0f, 0.5f}, {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutBounce, 0.5f, 0.765625f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::EaseName(c.ease)));
        EXPECT_NEAR(engine::Evaluate(c.ease, c.t), c.expected, 1e-5f);
    }
    EXPECT_GT(engine::Evaluate(Ease::OutBack, 0.7f), 1.0f) << "back overshoots";
}

TEST(Tween, DefaultEaseIsOutQuad) {
    Scheduler s;
    float value = 0.0f;
    s.Float([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0);
    s.Update(0.5, 0.5);
    // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75, so 7.5 of 10; a linear default would give 5.
    EXPECT_FLOAT_EQ(value, 7.5f);
    s.Update(0.5, 0.5);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(s.tweenCount(), 0);
}

TEST(Tween, ReadsItsStartWhenTheDelayEnds) {
    Scheduler s;
    float value = 0.0f;
    int sets = 0, starts = 0;
    s.Float([&] { return value; }, [&](float v) { value = v; ++sets; }, 10.0f, 1.0)
        .SetDelay(0.5)
        .OnStart([&] { ++starts; });
    s.Update(0.25, 0.25);
    EXPECT_EQ(sets, 0) << "set during its delay";
    value = 4.0f;  // moved by someone else before the delay ends
    s.Update(0.25, 0.25);
    EXPECT_EQ(starts, 1);
    // The delay ends exactly in this frame, so the tween starts with no time run and writes back
    // the 4 it has just read.
    EXPECT_EQ(value, 4.0f);
    s.Update(0.5, 0.5);
    // From 4 to 10 the span is 6, and OutQuad has covered three quarters of it: 8.5.
    EXPECT_FLOAT_EQ(value, 4.0f + 6.0f * 0.75f);
    s.Update(0.5, 0.5);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(value, 10.0f);
}

TEST(Tween, FromGivesTheStartAtCreation) {
    // Two time-scale tweens from the same start, the second 1.5 s later.
    Scheduler s;
    float timeScale = 1.0f;
    const float startValue = timeScale;
    auto get = [&] { return timeScale; };
    auto set = [&](float v) { timeScale = v; };
    s.Float(get, set, 0.2f, 0.4).SetEase(Ease::Linear);
    // By the time this one starts, the first tween has left the value at 0.2. Without From it
    // would read that and run from 0.2 to 0.2.
    s.Float(get, set, 0.2f, 0.2).From(startValue).SetDelay(1.5).SetEase(Ease::Linear);
    // Feeds the changing time scale back as the scaled step. The tweens keep to real time by
    // default, so slowing the world does not stretch them; 1.4 s pass here, just short of the
    // delay.
    for (int f = 0; f < 14; ++f) s.Update(0.1, 0.1 * timeScale);
    EXPECT_FLOAT_EQ(timeScale, 0.2f);
    s.Update(0.1, 0.1);  // 1.5 s: the second tween starts from 1
    EXPECT_FLOAT_EQ(timeScale, 1.0f);
    s.Update(0.1, 0.1);
    // Half of the 0.2 s have run, which is half way from 1 to 0.2.
    EXPECT_FLOAT_EQ(timeScale, 0.6f);
    s.Update(0.1, 0.1);
    EXPECT_FLOAT_EQ(timeScale, 0.2f);
}

TEST(Tween, ScaledTweensFollowTheTimeScaleUnscaledOnesDoNot) {
    Scheduler s;
    float unscaled = 0.0f, scaled = 0.0f;
    s.Float(nullptr, [&](float v) { unscaled = v; }, 1.0f, 1.0).SetEase(Ease::Linear);
    s.Float(nullptr, [&](float v) { scaled = v; }, 1.0f, 1.0).SetEase(Ease::Linear).SetUpdate(TimeMode::Scaled);
    // The first argument is real time and the second is scaled time, so a zero second step freezes
    // only the tween set to TimeMode::Scaled.
    s.Update(0.5, 0.0);  // world paused
    EXPECT_FLOAT_EQ(unscaled, 0.5f);
    EXPECT_FLOAT_EQ(scaled, 0.0f);
    s.Update(0.5, 0.25);  // slow motion
    EXPECT_EQ(unscaled, 1.0f);
    EXPECT_FLOAT_EQ(scaled, 0.25f);
}

struct LoopCase {
    const char* name;
    // -1 repeats without end.
    int loops;
    LoopType type;
    std::vector<float> expected;  // value after each 0.25 s frame; linear 0 -> 10 over 1 s
    bool completes;
};

void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }

class TweenLoops : public ::testing::TestWithParam<LoopCase> {};

// A frame that ends on the boundary between two loops already shows the next loop: RestartTwice
// reads 0 at 1 s, not 10. Only the boundary after the last loop keeps the end value.
TEST_P(TweenLoops, RepeatAsAskedAndEndOnTheLastLoopsEnd) {
    const LoopCase& c = GetParam();
    Scheduler s;
    float value = 0.0f;
    int completed = 0;
    s.Float([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0)
        .SetEase(Ease::Linear)
        .SetLoops(c.loops, c.type)
        .OnComplete([&] { ++completed; });
    for (std::size_t f = 0; f < c.expected.size(); ++f) {
        s.Update(0.25, 0.25);
        EXPECT_FLOAT_EQ(value, c.expected[f]) << "frame " << f;
    }
    // Two more seconds, which is two whole loops: a finished tween must not complete again, and an
    // endless one must still be alive.
    for (int f = 0; f < 8; ++f) s.Update(0.25, 0.25);
    EXPECT_EQ(completed, c.completes ? 1 : 0);
    EXPECT_EQ(s.tweenCount(), c.completes ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TweenLoops,
    ::testing::Values(
        LoopCase{"Once", 1, LoopType::Restart, {2.5f, 5, 7.5f, 10, 10}, true},
        LoopCase{"RestartTwice", 2, LoopType::Restart, {2.5f, 5, 7.5f, 0, 2.5f, 5, 7.5f, 10}, true},
        LoopCase{"YoyoTwiceEndsAtTheStart", 2, LoopType::Yoyo, {2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0}, true},
        LoopCase{"YoyoThrice", 3, LoopType::Yoyo, {2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0, 2.5f, 5, 7.5f, 10}, true},
        LoopCase{"RestartForEver", -1, LoopType::Restart, {2.5f, 5, 7.5f, 0, 2.5f, 5, 7.5f, 0, 2.5f}, false},
        LoopCase{"YoyoForEver", -1, LoopType::Yoyo, {2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0, 2.5f}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Tween, YoyoThriceSamplesEveryHalfSecond) {
    // Frames that end exactly on loop boundaries: each boundary shows the next loop's first
    // value (10 going back, 0 going forth), and the last one the final end.
    Scheduler s;
    float value = 0.0f;
    s.Float(nullptr, [&](float v) { value = v; }, 10.0f, 1.0).From(0.0f).SetEase(Ease::Linear).SetLoops(3, LoopType::Yoyo);
    // Each loop gives one sample in its middle and one on its boundary.
    const float expected[] = {5, 10, 5, 0, 5, 10};
    for (float e : expected) {
        s.Update(0.5, 0.5);
        EXPECT_FLOAT_EQ(value, e);
    }
    EXPECT_EQ(s.tweenCount(), 0);
}

// The start callback comes before the first set, and each set before its update callback. The
// second frame reaches the end, so it still sets and updates before completing, and the third adds
// nothing.
TEST(Tween, CallbacksRunInOrder) {
    Scheduler s;
    std::vector<std::string> log;
    s.Float(nullptr, [&](float) { log.push_back("set"); }, 1.0f, 0.5)
        .OnStart([&] { log.push_back("start"); })
        .OnUpdate([&] { log.push_back("update"); })
        .OnComplete([&] { log.push_back("complete"); });
    s.Update(0.25, 0.25);
    s.Update(0.25, 0.25);
    s.Update(0.25, 0.25);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "set", "update", "set", "update", "complete"}));
}

TEST(Tween, DiesSilentlyWithItsTarget) {
    Scheduler s;
    float value = 0.0f;
    int sets = 0;
    bool completed = false;
    engine::Lifetime group;
    // The address identifies the target for kills, while the watch tells the tween when the target
    // has ended.
    s.Float(nullptr, [&](float v) { value = v; ++sets; }, 1.0f, 1.0)
        .SetTarget(&group, group.Watch())
        .OnComplete([&] { completed = true; });
    s.Update(0.5, 0.5);
    EXPECT_EQ(sets, 1);
    group.End();
    s.Update(0.5, 0.5);
    EXPECT_EQ(sets, 1) << "set a value on a destroyed target";
    EXPECT_FALSE(completed);
    EXPECT_EQ(s.tweenCount(), 0);
    // The tween has already been removed, so there is nothing left to count or complete.
    EXPECT_EQ(s.KillAll(true), 0);
    EXPECT_FALSE(completed) << "completed on kill after its target ended";
}

TEST(Tween, RelativeEndIsAnOffsetFromTheStart) {
    Scheduler s;
    glm::vec3 position{1, 2, 3};
    s.Vec3([&] { return position; }, [&](glm::vec3 v) { position = v; }, {0, -20, 0}, 2.0).SetRelative();
    s.Update(2.0, 2.0);
    // The offset is added to each component: 2 - 20 is -18, while x and z keep their start.
    EXPECT_EQ(position, glm::vec3(1, -18, 3));
}

TEST(Tween, ColourMidpointAndEnd) {
    Scheduler s;
    glm::vec4 colour{1, 1, 1, 1};
    s.Vec4([&] { return colour; }, [&](glm::vec4 c) { colour = c; }, {0, 0, 1, 0}, 1.0).SetEase(Ease::Linear);
    s.Update(0.5, 0.5);
    EXPECT_FLOAT_EQ(colour.r, 0.5f);
    // Blue is 1 at both ends, so it must not move while red and alpha fall to a half.
    EXPECT_FLOAT_EQ(colour.b, 1.0f);
    EXPECT_FLOAT_EQ(colour.a, 0.5f);
    s.Update(0.5, 0.5);
    EXPECT_EQ(colour, glm::vec4(0, 0, 1, 0));
}

TEST(Tween, CounterShowsWholeNumbersAndLandsOnItsEnd) {
    Scheduler s;
    std::vector<int> shown;
    s.Counter(0, 7, 1.0, [&](int n) { shown.push_back(n); }).SetEase(Ease::Linear);
    for (int f = 0; f < 10; ++f) s.Update(0.1, 0.1);
    // The callback runs every frame even when the number stays the same: 0.7 and 1.4 both show 1.
    // That is why the last check allows equal neighbours.
    ASSERT_EQ(shown.size(), 10u);
    EXPECT_EQ(shown[4], 4) << "3.5 rounds to 4";
    EXPECT_EQ(shown.back(), 7);
    for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_LE(shown[i - 1], shown[i]);
}

}  // namespace
