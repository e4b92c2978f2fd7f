// Coroutines owned by behaviours: every kind of wait, nesting, and stopping.

#include "EngineTestSupport.h"

namespace enginetest {
namespace {

using engine::Coroutine;
using engine::GameObject;
using ::testing::ElementsAre;

// Notes when destroyed, so a test sees that a stopped coroutine's locals are cleaned up.
struct Tracer {
    std::string name;
    // With coroutines this destructor runs either when a body ends or when a suspended body is
    // destroyed.
    ~Tracer() { Note(name + " gone"); }
};

// Each coroutine writes to the journal around its waits, and Update and LateUpdate write too, so a
// test can read from the journal where in a frame a wait ended.
class Routines : public engine::Behaviour {
    ENGINE_COMPONENT(Routines, engine::Behaviour)
public:
    bool flag = false;

    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }

    // With a count of 0 this would end without waiting; with 2 it notes one line in each of the
    // two frames after the start.
    Coroutine Frames(int count) {
        Note("frames begin");
        for (int i = 0; i < count; ++i) {
            co_await engine::NextFrame{};
            Note("frame " + std::to_string(i + 1));
        }
    }
    Coroutine Seconds(float s) {
        co_await engine::WaitForSeconds{s};
        Note("scaled done at " + std::to_string(engine::Time::frameCount()));
    }
    Coroutine RealSeconds(float s) {
        co_await engine::WaitForSecondsRealtime{s};
        Note("real done at " + std::to_string(engine::Time::frameCount()));
    }
    Coroutine UntilFlag() {
        // The lambda captures this, not the flag's value, so each check reads the flag as it is
        // then.
        co_await engine::WaitUntil{[this] { return flag; }};
        Note("flag seen");
        co_await engine::WaitWhile{[this] { return flag; }};
        Note("flag cleared");
    }
    Coroutine EndOfFrame() {
        co_await engine::WaitForEndOfFrame{};
        Note("end of frame " + std::to_string(engine::Time::frameCount()));
    }
    Coroutine Child() {
        Note("child begin");
        co_await engine::NextFrame{};
        co_await engine::NextFrame{};
        Note("child end");
    }
    Coroutine Parent() {
        Note("parent begin");
        co_await Child();
        Note("parent after child");
        co_await engine::NextFrame{};
        Note("parent end");
    }
    // The label is taken by value, so the coroutine keeps its own copy across waits; a reference
    // to the caller's temporary would dangle after the first one.
    Coroutine Forever(std::string label) {
        // The loop below has no way out, so the tracer's line can appear only when the suspended
        // coroutine itself is destroyed.
        Tracer tracer{label};
        for (;;) {
            co_await engine::NextFrame{};
            Note(label + " tick");
        }
    }
    Coroutine ParentOfForever() {
        Tracer tracer{"outer"};
        // This wait never completes, so the outer tracer also goes only by a stop, which has to
        // reach both levels.
        co_await Forever("inner");
    }

    // Waits on a condition that stops this very coroutine and then answers "go on".
    enum class StopBy { Deactivating, StoppingAll };
    Coroutine StoppedByItsOwnCondition(bool until, StopBy how) {
        Tracer tracer{"stopped"};
        auto stopThenGoOn = [this, how, until] {
            if (how == StopBy::Deactivating) gameObject().SetActive(false);
            else StopAllCoroutines();
            // WaitUntil goes on at true and WaitWhile at false, so returning until tells either
            // wait to resume.
            return until;
        };
        if (until) co_await engine::WaitUntil{stopThenGoOn};
        else co_await engine::WaitWhile{stopThenGoOn};
        Note("resumed after being stopped");
    }
};

class Coroutines : public WorldTest {
protected:
    void SetUp() override {
        r = GameObject::Create("R")->AddComponent<Routines>();
        Run(1);
        Journal().clear();
    }
    Routines* r = nullptr;
};

TEST_F(Coroutines, TheBodyRunsAtOnceAndResumesAfterUpdateInLaterFrames) {
    r->StartCoroutine(r->Frames(2));
    EXPECT_THAT(Journal(), ElementsAre("frames begin"));
    Run(3);
    // The coroutine is resumed between Update and LateUpdate; the third frame holds only the two
    // hooks because Frames(2) ended in the second.
    EXPECT_THAT(Journal(), ElementsAre("frames begin", "Update", "frame 1", "LateUpdate", "Update", "frame 2",
                                       "LateUpdate", "Update", "LateUpdate"));
}

TEST_F(Coroutines, ScaledSecondsFollowTheTimeScaleAndRealSecondsDoNot) {
    engine::Time::SetTimeScale(0.5f);
    const auto start = engine::Time::frameCount();
    r->StartCoroutine(r->Seconds(0.5f));
    r->StartCoroutine(r->RealSeconds(0.5f));
    // Each frame adds 0.25 real and 0.125 scaled seconds, so 0.5 is reached after two frames for
    // the real wait and four for the scaled one. These values are exact in binary, so no rounding
    // moves the frame.
    Run(4, 0.25);
    EXPECT_THAT(JournalOf("real"), ElementsAre("real done at " + std::to_string(start + 2)));
    EXPECT_THAT(JournalOf("scaled"), ElementsAre("scaled done at " + std::to_string(start + 4)));
}

TEST_F(Coroutines, AConditionIsCheckedOnceAFrame) {
    r->StartCoroutine(r->UntilFlag());
    Run(3);
    EXPECT_TRUE(JournalOf("flag").empty());
    r->flag = true;
    Run(1);
    // The flag is still up, so the WaitWhile that follows holds the coroutine, and "flag cleared"
    // has to wait for the flag to drop.
    EXPECT_THAT(JournalOf("flag"), ElementsAre("flag seen"));
    r->flag = false;
    Run(1);
    EXPECT_THAT(JournalOf("flag"), ElementsAre("flag seen", "flag cleared"));
}

TEST_F(Coroutines, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
    const auto frame = engine::Time::frameCount();
    r->StartCoroutine(r->EndOfFrame());
    Run(1);
    // The count was read before the step, so frame + 1 is the very next frame and not a later one.
    EXPECT_THAT(Journal(), ElementsAre("Update", "LateUpdate", "end of frame " + std::to_string(frame + 1)));
}

TEST_F(Coroutines, ACoroutineCanAwaitAnother) {
    r->StartCoroutine(r->Parent());
    EXPECT_THAT(Journal(), ElementsAre("parent begin", "child begin"));
    Journal().clear();
    Run(1);
    // This frame passes only the first of the child's two waits, which notes nothing.
    EXPECT_TRUE(JournalOf("child").empty() && JournalOf("parent").empty());
    Run(1);
    EXPECT_THAT(JournalOf("child end"), ElementsAre("child end"));
    // The parent goes on in the same frame in which the child ends, then needs one more frame for
    // its own wait.
    EXPECT_THAT(JournalOf("parent"), ElementsAre("parent after child"));
    Run(1);
    EXPECT_THAT(JournalOf("parent"), ElementsAre("parent after child", "parent end"));
}

TEST_F(Coroutines, DeactivationStopsThemDisablingDoesNot) {
    r->StartCoroutine(r->Forever("a"));
    r->SetEnabled(false);
    Run(1);
    EXPECT_THAT(JournalOf("a "), ElementsAre("a tick"));
    r->SetEnabled(true);
    r->gameObject().SetActive(false);
    // The locals are cleaned up inside SetActive, before another frame is stepped.
    EXPECT_THAT(JournalOf("a "), ElementsAre("a tick", "a gone"));
    r->gameObject().SetActive(true);
    Run(2);
    EXPECT_THAT(JournalOf("a "), ElementsAre("a tick", "a gone")) << "reactivation does not restart it";
    EXPECT_EQ(world_->coroutines().runningCount(), 0u);
}

TEST_F(Coroutines, StoppingOneByIdOrAllAndDestructionEndTheNestedOnesToo) {
    engine::CoroutineId a = r->StartCoroutine(r->Forever("a"));
    r->StartCoroutine(r->Forever("b"));
    r->StartCoroutine(r->ParentOfForever());
    Run(1);
    r->StopCoroutine(a);
    EXPECT_THAT(JournalOf("a "), ElementsAre("a tick", "a gone"));
    Run(1);
    EXPECT_THAT(JournalOf("b "), ElementsAre("b tick", "b tick"));
    EXPECT_THAT(JournalOf("inner "), ElementsAre("inner tick", "inner tick"));

    engine::Object::Destroy(&r->gameObject());
    Run(1);  // still ticking in its last frame, gone at its end
    EXPECT_THAT(JournalOf("b "), ElementsAre("b tick", "b tick", "b tick", "b gone"));
    EXPECT_THAT(JournalOf("inner gone"), ElementsAre("inner gone"));
    EXPECT_THAT(JournalOf("outer gone"), ElementsAre("outer gone"));
    EXPECT_EQ(world_->coroutines().runningCount(), 0u);
}

TEST_F(Coroutines, AConditionThatStopsItsOwnCoroutineDoesNotResumeIt) {
    struct Case {
        bool until;
        Routines::StopBy how;
    };
    for (const Case& c : {Case{true, Routines::StopBy::Deactivating}, Case{false, Routines::StopBy::Deactivating},
                          Case{true, Routines::StopBy::StoppingAll}}) {
        SCOPED_TRACE(std::string(c.until ? "WaitUntil" : "WaitWhile") +
                     (c.how == Routines::StopBy::Deactivating ? ", deactivating" : ", stopping all"));
        // A deactivating case leaves the object inactive, and StartCoroutine starts nothing there,
        // so it is switched on again before each case.
        r->gameObject().SetActive(true);
        Journal().clear();
        r->StartCoroutine(r->StoppedByItsOwnCondition(c.until, c.how));
        Run(2);
        EXPECT_THAT(JournalOf("resumed"), ElementsAre());
        // Exactly one line: the locals are destroyed once, even though the stop came from inside
        // the wait's own check.
        EXPECT_THAT(JournalOf("stopped"), ElementsAre("stopped gone"));
        EXPECT_EQ(world_->coroutines().runningCount(), 0u);
    }
}

TEST_F(Coroutines, StopAllCoroutinesStopsOnlyThatBehavioursOnes) {
    auto* other = GameObject::Create("O")->AddComponent<Routines>();
    r->StartCoroutine(r->Forever("mine"));
    other->StartCoroutine(other->Forever("theirs"));
    r->StopAllCoroutines();
    Run(1);
    EXPECT_THAT(JournalOf("mine"), ElementsAre("mine gone"));
    EXPECT_THAT(JournalOf("theirs"), ElementsAre("theirs tick"));
}

TEST_F(Coroutines, OnAnInactiveObjectNothingRunsAndTheErrorIsLogged) {
    r->gameObject().SetActive(false);
    LogCapture log;
    engine::CoroutineId id = r->StartCoroutine(r->Frames(1));
    EXPECT_FALSE(id);
    // Calling Frames only makes the coroutine; its body is started by StartCoroutine, so here not
    // even "frames begin" is noted.
    EXPECT_TRUE(JournalOf("frames").empty());
    EXPECT_TRUE(log.AnyErrorContains("inactive"));
}

}  // namespace
}  // namespace enginetest
