// Kills by id, by target and all, over tweens and DeferredCalls alike.
#include "engine/tween/Scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Scheduler;
using engine::TweenId;

// Selects which of Kill, KillTarget and KillAll the parameterised test calls.
enum class By { Id, Target, All };

// One row of the kill table. Target and All rows give both pairs the same empty id, so there the
// pairs differ only by target.
struct KillCase {
    const char* name;
    By by;
    TweenId id;        // the id the killed pair carries (By::Id)
    TweenId otherId;   // the id of the pair that must survive
    bool complete;
};

// One tween and one DeferredCall that the kill must reach, and one of each that it must not.
struct Pair {
    float value = 0.0f;
    bool tweenCompleted = false;
    bool callRan = false;
};

// GoogleTest finds this by argument lookup and prints the case name when a row fails, instead of
// dumping the bytes of the struct.
void PrintTo(const KillCase& c, std::ostream* os) { *os << c.name; }

class KillBy : public ::testing::TestWithParam<KillCase> {};

TEST_P(KillBy, KillsTweensAndCallsWithOrWithoutCompleting) {
    const KillCase& c = GetParam();
    Scheduler s;
    Pair hit, spared;
    int targetKey = 0, otherKey = 0;
    // p is itself a reference, so the callbacks write to the hit or spared of the test body and
    // stay valid after make returns. Both items get the same id and target, so each kind of kill
    // has to find the tween and the call.
    auto make = [&](Pair& p, const TweenId& id, const void* target) {
        s.Float([&p] { return p.value; }, [&p](float v) { p.value = v; }, 10.0f, 1.0)
            .SetId(id)
            .SetTarget(target)
            .OnComplete([&p] { p.tweenCompleted = true; });
        s.Defer(1.0, [&p] { p.callRan = true; }).SetId(id).SetTarget(target);
    };
    make(hit, c.id, &targetKey);
    make(spared, c.otherId, &otherKey);
    // Half way through, both items of each pair are still pending. The default ease has brought
    // the values to 7.5, which is neither the start nor the end, so a frozen tween can be told
    // from a completed one.
    s.Update(0.5, 0.5);
    const float spareMid = spared.value;

    int killed = 0;
    switch (c.by) {
        case By::Id: killed = s.Kill(c.id, c.complete); break;
        case By::Target: killed = s.KillTarget(&targetKey, c.complete); break;
        case By::All: killed = s.KillAll(c.complete); break;
    }
    // The count covers tweens and calls together: one pair is 2, and KillAll takes both pairs,
    // making 4.
    EXPECT_EQ(killed, c.by == By::All ? 4 : 2);
    // Completing happens inside the kill: the end value, the completion callback, the call.
    EXPECT_EQ(hit.tweenCompleted, c.complete);
    EXPECT_EQ(hit.callRan, c.complete);
    if (c.complete) {
        EXPECT_EQ(hit.value, 10.0f);
    }
    // 10 if the kill completed the tween, otherwise the 7.5 it had reached.
    const float hitAtKill = hit.value;

    // Brings the clock to 1.1 s, past the 1 s end of every item, so whatever outlived the kill
    // finishes here and shows itself.
    s.Update(0.6, 0.6);
    EXPECT_EQ(hit.value, hitAtKill) << "a killed tween kept running";
    EXPECT_EQ(hit.callRan, c.complete) << "a killed call ran later";
    // KillAll takes the spared pair as well, so its value is either completed to 10 or left where
    // it was at half time.
    if (c.by == By::All) {
        EXPECT_EQ(spared.value, c.complete ? 10.0f : spareMid);
    } else {
        EXPECT_EQ(spared.value, 10.0f) << "the kill reached the wrong tween";
        EXPECT_TRUE(spared.tweenCompleted);
        EXPECT_TRUE(spared.callRan);
    }
    EXPECT_EQ(s.tweenCount() + s.callCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KillBy,
    ::testing::Values(KillCase{"TextId", By::Id, "SinkingPlayerShip", "ShipRotate", false},
                      KillCase{"TextIdComplete", By::Id, "SinkingPlayerShip", "ShipRotate", true},
                      KillCase{"IntId", By::Id, 777, 420, false},
                      KillCase{"IntIdComplete", By::Id, 777, 420, true},
                      // An integer id is not its text: killing 777 spares "777".
                      KillCase{"IntIdSparesItsText", By::Id, 777, "777", false},
                      KillCase{"Target", By::Target, {}, {}, false},
                      KillCase{"TargetComplete", By::Target, {}, {}, true},
                      KillCase{"All", By::All, {}, {}, false},
                      KillCase{"AllComplete", By::All, {}, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The killer is made first and strikes while Update is still working through that frame. The tween
// would set its first value and the call is already due, so both must be skipped in the same
// frame, not just from the next one on.
TEST(Kill, KilledFromAnEarlierCallbackOfTheSamePhaseNeverRuns) {
    Scheduler s;
    std::vector<std::string> log;
    s.Defer(0.0, [&] {
        log.push_back("killer");
        s.Kill("victim");
    });
    s.Float(nullptr, [&](float) { log.push_back("tween set"); }, 1.0f, 1.0).SetId("victim");
    s.Defer(0.0, [&] { log.push_back("call ran"); }).SetId("victim");
    s.Update(0.1, 0.1);
    // A second frame shows that the victims are gone and were not merely put off.
    s.Update(0.1, 0.1);
    EXPECT_EQ(log, std::vector<std::string>{"killer"});
}

// Counters are used instead of flags so that a second run would show as 2. The call is due in the
// very frame in which the kill completes it, which is where it could run twice.
TEST(Kill, CompletingFromAnEarlierCallbackRunsEachOnceAndNotAgainInThePhase) {
    Scheduler s;
    int tweenCompleted = 0, callRuns = 0;
    float value = 0.0f;
    s.Defer(0.0, [&] { s.Kill(7, true); });
    s.Float(nullptr, [&](float v) { value = v; }, 5.0f, 1.0).SetId(7).OnComplete([&] { ++tweenCompleted; });
    s.Defer(0.0, [&] { ++callRuns; }).SetId(7);
    s.Update(0.1, 0.1);
    s.Update(0.1, 0.1);
    EXPECT_EQ(tweenCompleted, 1);
    EXPECT_EQ(callRuns, 1);
    // The tween has 1 s to run but only 0.2 s have passed, so 5 can only come from the completing
    // kill.
    EXPECT_EQ(value, 5.0f);
}

TEST(Kill, TweenCompletedBeforeItsDelayEndedReadsItsStartFirst) {
    Scheduler s;
    float value = 3.0f;
    // After 0.1 s of a 5 s delay the start has not been read yet. The kill has to read 3 first and
    // then add the offset 2; taking the start as 0 would end on 2.
    s.Float([&] { return value; }, [&](float v) { value = v; }, 2.0f, 1.0).SetRelative().SetDelay(5.0).SetId("late");
    s.Update(0.1, 0.1);
    EXPECT_EQ(s.Kill("late", true), 1);
    EXPECT_EQ(value, 5.0f) << "a relative end must be added to the start read at the kill";
}

TEST(Kill, ItemsMadeByCompletionCallbacksSurviveThatKill) {
    Scheduler s;
    bool followUp = false;
    // The inner call carries the same id as the one being killed, so a kill that also took in
    // items added while it ran would complete it too and return 2.
    s.Defer(1.0, [&] { s.Defer(0.0, [&] { followUp = true; }).SetId("chain"); }).SetId("chain");
    EXPECT_EQ(s.Kill("chain", true), 1);
    // The follow-up is still queued after the kill; with no delay it runs in the next Update.
    EXPECT_EQ(s.callCount(), 1);
    s.Update(0.016, 0.016);
    EXPECT_TRUE(followUp);
}

TEST(Kill, ClearKillsWithoutCompletingAndKeepsTheTimers) {
    Scheduler s;
    bool completed = false, ran = false;
    int ticks = 0;
    // Set well away from 200 so that the check after Clear shows the capacity being put back.
    s.SetCapacity(2000, 2000);
    s.Float(nullptr, [](float) {}, 1.0f, 1.0).OnComplete([&] { completed = true; });
    s.Defer(0.0, [&] { ran = true; });
    s.StartTimer(0.05, [&] { ++ticks; });
    s.Clear();
    EXPECT_EQ(s.tweenerCapacity(), 200);
    // The tween and the call would both finish in this step. The timer ticks once although 1 s
    // holds twenty intervals of 0.05 s, so a long frame gives one tick and no burst of missed
    // ones.
    s.Update(1.0, 1.0);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(ran);
    EXPECT_EQ(ticks, 1);
    s.KillAll(true);
    s.Update(0.05, 0.05);
    EXPECT_EQ(ticks, 2) << "KillAll stopped a repeating timer";
}

TEST(Kill, CapacityIsAHintNotALimit) {
    Scheduler s;
    s.SetCapacity(2, 2);
    EXPECT_EQ(s.tweenerCapacity(), 2);
    EXPECT_EQ(s.sequenceCapacity(), 2);
    std::vector<float> values(10, 0.0f);
    // Each setter keeps a reference to its element, so values must not be resized while the tweens
    // live. Ten tweens against a capacity of two must all be kept and all finish.
    for (float& v : values) s.Float(nullptr, [&v](float x) { v = x; }, 1.0f, 0.1);
    EXPECT_EQ(s.tweenCount(), 10);
    s.Update(0.1, 0.1);
    for (float v : values) EXPECT_EQ(v, 1.0f);
}

}  // namespace
