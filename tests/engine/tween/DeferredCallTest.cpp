/*
 * Checks one-shot delayed calls on a scheduler stepped by hand: when they run, in which order, and
 * what cancels them. Defer only queues a call; a later Update moves the clock and runs what has
 * come due. A queued call can be dropped through its handle, or by the end of an owner or target
 * it is tied to. The last test covers an Update made from inside a callback.
 */
#include "engine/tween/Scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Scheduler;

TEST(DeferredCall, DelayZeroWaitsForThePhaseOfTheSameFrame) {
    Scheduler s;
    bool ran = false;
    s.Defer(0.0, [&] { ran = true; });
    EXPECT_FALSE(ran) << "ran inside the call that scheduled it";
    s.Update(0.016, 0.016);
    EXPECT_TRUE(ran);
    EXPECT_EQ(s.callCount(), 0);
}

// Work queued during an update waits for the next one, so a call that keeps deferring itself with
// delay 0 runs once per update instead of trapping the update in an endless loop.
TEST(DeferredCall, ScheduledInsideThePhaseRunsInTheNextFrame) {
    Scheduler s;
    std::vector<std::string> log;
    s.Defer(0.0, [&] {
        log.push_back("first");
        s.Defer(0.0, [&] { log.push_back("from call"); });
    });
    // A zero-length tween completes in the first update, after the deferred call, so its follow-up
    // is queued second and runs second.
    s.Float(nullptr, [](float) {}, 1.0f, 0.0).OnComplete([&] {
        log.push_back("tween done");
        s.Defer(0.0, [&] { log.push_back("from tween"); });
    });
    s.Update(0.016, 0.016);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "tween done"}));
    s.Update(0.016, 0.016);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "tween done", "from call", "from tween"}));
}

struct DueCase {
    std::vector<double> delays;
    double dt;
    int frames;
    std::vector<int> order;  // indices into delays, in the order they ran
};

void PrintTo(const DueCase& c, std::ostream* os) { *os << c.delays.size() << " calls, dt " << c.dt; }

class DeferredCallOrder : public ::testing::TestWithParam<DueCase> {};

TEST_P(DeferredCallOrder, CallsDueTogetherRunInSchedulingOrder) {
    const DueCase& c = GetParam();
    Scheduler s;
    std::vector<int> ran;
    // The index is captured by value because the calls run after the loop has ended.
    for (int i = 0; i < static_cast<int>(c.delays.size()); ++i) s.Defer(c.delays[i], [&ran, i] { ran.push_back(i); });
    for (int f = 0; f < c.frames; ++f) s.Update(c.dt, c.dt);
    EXPECT_EQ(ran, c.order);
}

// In the first case 0.3 comes due before 0.5, but one step of 1.0 passes both, so the order of
// scheduling decides. In the second, index 3 runs in frame 1, index 1 in frame 3, and indices 0
// and 2 together in frame 5. In the third, thirty steps of 1/30 need not add up to exactly 1.0,
// yet the calls must run by the last one.
INSTANTIATE_TEST_SUITE_P(Cases, DeferredCallOrder,
                         ::testing::Values(
                             // One long frame makes every call due at once: scheduling order.
                             DueCase{{0.5, 0.3, 0.5, 0.0}, 1.0, 1, {0, 1, 2, 3}},
                             // Short frames: earlier due first, equal due in scheduling order.
                             DueCase{{0.5, 0.3, 0.5, 0.0}, 0.1, 6, {3, 1, 0, 2}},
                             // The three 1 s calls of a scene set-up, stepped at 30 fps.
                             DueCase{{1.0, 1.0, 1.0}, 1.0 / 30.0, 30, {0, 1, 2}}));

// The scheduler only sees unscaled time, so a paused world (time scale 1e-5 or 0) does not hold
// a DeferredCall back.
TEST(DeferredCall, RunsAfterItsDelayOfUnscaledTimeAtAnyTimeScale) {
    for (double scale : {1.0, 0.2, 1e-5, 0.0}) {
        SCOPED_TRACE(scale);
        Scheduler s;
        bool ran = false;
        s.Defer(1.0, [&] { ran = true; });
        for (int f = 0; f < 9; ++f) s.Update(0.1, 0.1 * scale);
        EXPECT_FALSE(ran) << "ran after 0.9 s";
        // Ten additions of 0.1 in double give 0.9999999999999999, so an exact comparison with 1.0
        // would hold the call back for an eleventh frame.
        s.Update(0.1, 0.1 * scale);
        EXPECT_TRUE(ran) << "not run after ten frames of 0.1 s";
    }
}

TEST(DeferredCall, BoundCallDoesNotRunOnceItsOwnerEnded) {
    Scheduler s;
    int ran = 0;
    {
        engine::Lifetime owner;
        s.Defer(0.5, [&] { ++ran; }).BindTo(owner.Watch());
        s.Defer(0.5, [&] { ++ran; }).BindTo(owner.Watch());
        s.Update(0.25, 0.25);
        // Ends the owner at 0.25, halfway to the due time, so the next update reaches 0.5 with
        // both calls due but dead.
        owner.End();
    }
    s.Update(0.25, 0.25);
    EXPECT_EQ(ran, 0);
    // Passing true completes pending calls as they are killed, so a dead call left in the queue
    // would show up in the returned count or in the counter.
    EXPECT_EQ(s.KillAll(true), 0) << "a dead call was still pending";
    EXPECT_EQ(ran, 0) << "completing on kill ran a call whose owner ended";

    // A living owner must not hold its call back.
    engine::Lifetime alive;
    s.Defer(0.0, [&] { ++ran; }).BindTo(alive.Watch());
    s.Update(0.016, 0.016);
    EXPECT_EQ(ran, 1);
}

// Owner and target are watched separately, and the end of either one cancels the call. If the
// second setter replaced the first, the call would still run whenever the one set first ended. The
// four combinations cover both setting orders and both endings.
TEST(DeferredCall, ItsOwnerAndItsTargetEachStopItWhicheverWasSetFirst) {
    for (bool ownerFirst : {true, false}) {
        for (bool ownerEnds : {true, false}) {
            SCOPED_TRACE(std::string(ownerFirst ? "owner set first" : "target set first") +
                         (ownerEnds ? ", owner ends" : ", target ends"));
            Scheduler s;
            engine::Lifetime owner, target;
            int ran = 0;
            engine::DeferredCall& call = s.Defer(0.5, [&] { ++ran; });
            if (ownerFirst) call.BindTo(owner.Watch()).SetTarget(&target, target.Watch());
            else call.SetTarget(&target, target.Watch()).BindTo(owner.Watch());
            (ownerEnds ? owner : target).End();
            s.Update(1.0, 1.0);
            EXPECT_EQ(ran, 0);
        }
    }
}

TEST(DeferredCall, HandleTellsWhetherItIsStillPending) {
    Scheduler s;
    int ran = 0;
    const auto first = s.Defer(1.0, [&] { ++ran; }).handle();
    const auto second = s.Defer(1.0, [&] { ++ran; }).handle();
    EXPECT_TRUE(s.IsActive(first));
    // Kill reports whether it ended a pending call, so a second try returns false.
    EXPECT_TRUE(s.Kill(first));
    EXPECT_FALSE(s.IsActive(first));
    EXPECT_FALSE(s.Kill(first)) << "killed twice";
    s.Update(1.0, 1.0);
    EXPECT_EQ(ran, 1);
    // A handle goes inactive once its call has run, just as it does after a kill; a default-made
    // handle was never active.
    EXPECT_FALSE(s.IsActive(second));
    EXPECT_FALSE(s.IsActive(engine::ScheduledHandle{}));
}

TEST(Scheduler, NestedUpdateFromACallbackIsRefused) {
    Scheduler s;
    int ran = 0;
    s.Defer(0.0, [&] {
        ++ran;
        // If accepted, this would take the clock to 1.1 and run the 0.5 s call as well, making the
        // count 2. Refused, it leaves the clock at 0.1 and that call pending.
        s.Update(1.0, 1.0);
    });
    s.Defer(0.5, [&] { ++ran; });
    s.Update(0.1, 0.1);
    EXPECT_EQ(ran, 1) << "the nested update ran the 0.5 s call early";
    EXPECT_DOUBLE_EQ(s.unscaledTime(), 0.1);
}

}  // namespace
