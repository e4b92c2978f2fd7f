/*
 * Drives repeating timers by stepping a scheduler by hand and counting callbacks, with no real
 * clock involved. Time moves only through Update, whose first argument is the unscaled step and
 * whose second is the scaled one. The tests pin down when a timer first fires, how it keeps its
 * grid over short frames and drops it after a stall, what ends it, and where it runs within an
 * update.
 */
#include "engine/tween/Scheduler.h"

#include "engine/time/TimeTolerance.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::Scheduler;

TEST(RepeatingTimer, FirstFiresOneIntervalAfterItStarted) {
    Scheduler s;
    // The timer is due at 0.75. Were the interval taken as a clock time, 0.05 would already be
    // past and the update to 0.74 would fire.
    s.Update(0.7, 0.7);  // the clock is not at zero when the timer starts
    int fires = 0;
    s.StartTimer(0.05, [&] { ++fires; });
    s.Update(0.04, 0.04);
    EXPECT_EQ(fires, 0);
    s.Update(0.01, 0.01);
    EXPECT_EQ(fires, 1);
}

struct FramePattern {
    const char* name;
    double interval;
    std::vector<double> dts;  // repeated
};

// GoogleTest finds this overload by argument type and prints the name in failure output instead of
// raw bytes.
void PrintTo(const FramePattern& c, std::ostream* os) { *os << c.name; }

class RepeatingTimerPattern : public ::testing::TestWithParam<FramePattern> {};

// Frames shorter than a tick or less than two ticks long: the timer fires at most once a frame,
// stays on its grid (due = start + k × interval), so after any frame the fires so far are the
// whole intervals elapsed.
TEST_P(RepeatingTimerPattern, FiresAtMostOnceAFrameAndStaysAnchored) {
    const FramePattern& c = GetParam();
    Scheduler s;
    int fires = 0;
    s.StartTimer(c.interval, [&] { ++fires; });
    double now = 0.0;
    for (int f = 0; f < 400; ++f) {
        const double dt = c.dts[f % c.dts.size()];
        const int before = fires;
        s.Update(dt, dt);
        now += dt;
        ASSERT_LE(fires - before, 1) << "frame " << f;
        // With 0.03 frames and a 0.05 interval, fires come at 0.06, 0.12 and 0.15. Counting from
        // the last fire instead would put the third at 0.18. The 1e-6 keeps a rounded sum just
        // under a whole interval from being floored one too low.
        ASSERT_EQ(fires, static_cast<int>(std::floor(now / c.interval + 1e-6))) << "frame " << f << " at " << now;
    }
}

// Every dt is at most its interval, which the once-a-frame check relies on. At 60 fps, 400 frames
// last about 6.67 s, so the 3 s timer fires twice. Names become part of the test names and must
// stay unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, RepeatingTimerPattern,
    ::testing::Values(FramePattern{"Tick30ms", 0.05, {0.03}},
                      FramePattern{"TickUneven", 0.05, {0.03, 0.016, 0.045, 0.001, 0.02}},
                      FramePattern{"TickExactFrames", 0.05, {0.05}},
                      FramePattern{"SaveAt60fps", 3.0, {1.0 / 60.0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RepeatingTimer, FramesLongerThanTwoIntervalsFireOnceAndReanchor) {
    Scheduler s;
    std::vector<double> firedAt;
    s.StartTimer(0.05, [&] { firedAt.push_back(s.unscaledTime()); });
    s.Update(0.05, 0.05);
    s.Update(0.05, 0.05);
    ASSERT_EQ(firedAt.size(), 2u);
    // The clock lands on 10.1, so the next fire is due at 10.15. A leftover due time of 0.2 would
    // fire at once in the 10.14 update below.
    s.Update(10.0, 10.0);  // a long stall: once, not 200 times
    ASSERT_EQ(firedAt.size(), 3u);
    s.Update(0.04, 0.04);
    EXPECT_EQ(firedAt.size(), 3u) << "still counted from the old grid";
    s.Update(0.01, 0.01);
    EXPECT_EQ(firedAt.size(), 4u) << "not re-anchored to the end of the stall";
    s.Update(0.05, 0.05);
    EXPECT_EQ(firedAt.size(), 5u);
}

TEST(RepeatingTimer, StopsWhenAskedOrWhenItsOwnerEnds) {
    Scheduler s;
    int stopped = 0, selfStopped = 0, owned = 0, kept = 0;
    engine::Lifetime owner;
    const auto a = s.StartTimer(0.1, [&] { ++stopped; });
    // Declared before the lambda that captures it by reference. StartTimer returns before the
    // callback first runs, so the handle is filled in by then.
    engine::TimerHandle self;
    self = s.StartTimer(0.1, [&] {
        ++selfStopped;
        s.StopTimer(self);
    });
    s.StartTimer(0.1, [&] { ++owned; }, owner.Watch());
    s.StartTimer(0.1, [&] { ++kept; });
    s.Update(0.1, 0.1);
    // All four fired once and one stopped itself from inside its callback, leaving three.
    EXPECT_EQ(s.timerCount(), 3);
    s.StopTimer(a);
    owner.End();
    EXPECT_FALSE(s.IsRunning(a));
    // The ended owner's timer drops out of the count without another Update.
    EXPECT_EQ(s.timerCount(), 1);
    for (int f = 0; f < 5; ++f) s.Update(0.1, 0.1);
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(selfStopped, 1);
    EXPECT_EQ(owned, 1) << "fired after its owner ended";
    EXPECT_EQ(kept, 6);
}

TEST(RepeatingTimer, AnIntervalTooShortToAdvanceTheClockIsRaisedToTheShortestAndLogged) {
    for (double interval : {1e-20, 0.0, -1.0}) {
        SCOPED_TRACE(interval);
        Scheduler s;
        // At 2.0, adding 1e-20 gives 2.0 again, so an unraised interval would never move the due
        // time forward.
        s.Update(2.0, 2.0);
        testing_support::LogCapture log;
        int fires = 0;
        const auto timer = s.StartTimer(interval, [&] { ++fires; });
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find("timer interval"), std::string::npos) << log.Errors()[0];
        s.Update(engine::kMinRepeatInterval / 2.0, 0.0);
        EXPECT_EQ(fires, 0) << "not due before the shortest interval";
        s.Update(engine::kMinRepeatInterval / 2.0, 0.0);
        EXPECT_EQ(fires, 1);
        EXPECT_TRUE(s.IsRunning(timer));
    }
}

TEST(RepeatingTimer, FiresAfterTheTweensAndCallsOfTheSameUpdate) {
    Scheduler s;
    std::vector<std::string> log;
    s.StartTimer(0.1, [&] {
        log.push_back("timer");
        s.Defer(0.0, [&] { log.push_back("call from timer"); });
    });
    s.Defer(0.1, [&] { log.push_back("call"); });
    // Registered last but runs before the timer, so the order comes from the phases of the update
    // and not from registration. The scaled step is 0.0 below, yet the tween still finishes.
    s.Float(nullptr, [&](float) { log.push_back("tween"); }, 1.0f, 0.1);
    s.Update(0.1, 0.0);
    EXPECT_EQ(log, (std::vector<std::string>{"call", "tween", "timer"}));
    s.Update(0.01, 0.0);
    EXPECT_EQ(log.back(), "call from timer");
}

}  // namespace
