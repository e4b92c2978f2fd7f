// Calls by method name: Invoke and InvokeRepeating on scaled time with catch-up and scheduling
// order, cancelling, and SendMessage.

#include <cmath>

#include "EngineTestSupport.h"
#include "engine/time/TimeTolerance.h"

namespace enginetest {
namespace {

using engine::GameObject;
using ::testing::ElementsAre;

// Invokes itself again, with no delay, from inside the invoked method.
class SelfInvoker : public engine::Behaviour {
    ENGINE_COMPONENT(SelfInvoker, engine::Behaviour)
public:
    int calls = 0;
    void Again() {
        ++calls;
        Invoke("Again", 0.0f);
    }
    static void Bind(engine::ComponentBinding<SelfInvoker>& b) { b.Method("Again", &SelfInvoker::Again); }
};

// A component with no methods callable by name.
class Mute : public engine::Behaviour {
    ENGINE_COMPONENT(Mute, engine::Behaviour)
};

class Calls : public WorldTest {
protected:
    Recorder* Make(const std::string& name) { return GameObject::Create(name)->AddComponent<Recorder>(); }
    std::vector<std::string> Pings() {
        std::vector<std::string> out;
        for (const std::string& line : Journal())
            if (line.find(".Ping") != std::string::npos) out.push_back(line);
        return out;
    }
};

TEST_F(Calls, EveryDueRepetitionRunsInTheFrameOnScaledTime) {
    Recorder* r = Make("R");
    r->InvokeRepeating("Ping", 0.1f, 0.1f);
    Run(1, 0.35);
    EXPECT_EQ(Pings().size(), 3u) << "0.1, 0.2 and 0.3 are all due at 0.35";

    Journal().clear();
    engine::Time::SetTimeScale(0.5f);
    Run(1, 0.35);  // scaled time 0.35 -> 0.525: 0.4 and 0.5
    EXPECT_EQ(Pings().size(), 2u);
    EXPECT_TRUE(r->IsInvoking("Ping"));
}

TEST_F(Calls, HalfTimeScaleHalvesTheCalls) {
    engine::Time::SetTimeScale(0.5f);
    Make("R")->InvokeRepeating("Ping", 0.1f, 0.1f);
    Run(1, 0.35);  // 0.175 s of scaled time
    EXPECT_EQ(Pings().size(), 1u);
}

TEST_F(Calls, DueCallsRunInDueOrderEqualTimesInSchedulingOrder) {
    Recorder* x = Make("X");
    Recorder* y = Make("Y");
    x->InvokeRepeating("Ping", 0.125f, 0.25f);  // 0.125, 0.375, 0.625
    y->Invoke("Ping", 0.375f);                  // after X's 0.375: scheduled later
    y->Invoke("Ping", 0.25f);
    y->Invoke("Ping", 0.375f);  // a second pending call of the same name is another call
    Run(1, 0.75);
    EXPECT_THAT(Pings(), ElementsAre("X/Recorder.Ping", "Y/Recorder.Ping", "X/Recorder.Ping", "Y/Recorder.Ping",
                                     "Y/Recorder.Ping", "X/Recorder.Ping"));
    EXPECT_FALSE(y->IsInvoking("Ping"));
    EXPECT_TRUE(x->IsInvoking());
}

TEST_F(Calls, TheyKeepRunningWhileDisabledOrInactiveUntilDestroyedAndCanBeCancelled) {
    Recorder* r = Make("R");
    r->InvokeRepeating("Ping", 0.0f, 0.25f);
    r->SetEnabled(false);
    Run(1, 0.25);
    r->gameObject().SetActive(false);
    Run(1, 0.25);
    EXPECT_EQ(Pings().size(), 3u) << "0, 0.25, 0.5";

    Journal().clear();
    Recorder* other = Make("Other");
    other->InvokeRepeating("Ping", 0.0f, 0.25f);
    other->Invoke("Ping", 0.1f);
    other->CancelInvoke("Ping");
    EXPECT_FALSE(other->IsInvoking());
    engine::Object::Destroy(&r->gameObject());
    Run(1, 0.25);  // R's call at 0.75 still runs in its last frame
    Run(3, 0.25);
    EXPECT_THAT(Pings(), ElementsAre("R/Recorder.Ping"));
}

TEST_F(Calls, CancelInvokeWithoutANameCancelsEveryCallOfThatBehaviourOnly) {
    Recorder* a = Make("A");
    Recorder* b = Make("B");
    a->Invoke("Ping", 0.1f);
    a->InvokeRepeating("Ping", 0.1f, 0.1f);
    b->Invoke("Ping", 0.1f);
    a->CancelInvoke();
    Run(1, 0.5);
    EXPECT_THAT(Pings(), ElementsAre("B/Recorder.Ping"));
}

TEST_F(Calls, ACallScheduledWhileCallsRunWaitsForTheNextFrame) {
    auto* s = GameObject::Create("S")->AddComponent<SelfInvoker>();
    s->Invoke("Again", 0.0f);
    Run(1);
    EXPECT_EQ(s->calls, 1);
    Run(2);
    EXPECT_EQ(s->calls, 3);
}

TEST_F(Calls, BadInvokesAreLoggedAndScheduleNothing) {
    Recorder* r = Make("R");
    LogCapture log;
    r->Invoke("Fly", 0.0f);
    EXPECT_TRUE(log.AnyErrorContains("no method \"Fly\""));
    r->Invoke("Add", 0.0f);
    EXPECT_TRUE(log.AnyErrorContains("\"Add\" takes an argument"));
    r->InvokeRepeating("Ping", 0.0f, 0.0f);
    EXPECT_TRUE(log.AnyErrorContains("the interval must be above 0"));
    EXPECT_FALSE(r->IsInvoking());
    Run(1);
    EXPECT_TRUE(Pings().empty());
}

// At t = 2, 2 + 1e-20 == 2: such an interval would never move the call past the frame's time.
TEST_F(Calls, AnIntervalTooShortToAdvanceTheClockIsRaisedToTheShortestAndLogged) {
    Run(100);  // t = 2
    Recorder* r = Make("R");
    LogCapture log;
    r->InvokeRepeating("Ping", 0.0f, 1e-20f);
    EXPECT_TRUE(log.AnyErrorContains("InvokeRepeating \"Ping\" on \"R\": the interval"));
    Run(1);
    // Every shortest interval from 2.000 to 2.020, both ends included.
    const auto perFrame = static_cast<std::size_t>(std::lround(0.02 / engine::kMinRepeatInterval)) + 1;
    EXPECT_EQ(Pings().size(), perFrame);
    EXPECT_TRUE(r->IsInvoking("Ping"));
}

TEST_F(Calls, ARepeatingCallDueTooOftenInOneFrameRunsAtMostTheBoundAndMovesOn) {
    Recorder* r = Make("R");
    Recorder* other = Make("Other");
    r->InvokeRepeating("Ping", 0.0f, static_cast<float>(engine::kMinRepeatInterval));
    other->Invoke("Ping", 5.0f);
    LogCapture log;
    Run(1, 10.0);  // ten thousand occurrences due at once
    EXPECT_EQ(JournalOf("R/Recorder.Ping").size(), static_cast<std::size_t>(engine::kMaxRepeatsPerFrame));
    EXPECT_THAT(JournalOf("Other/Recorder.Ping"), ElementsAre("Other/Recorder.Ping")) << "the other calls still run";
    EXPECT_TRUE(log.AnyErrorContains("\"Ping\" on \"R\""));

    Journal().clear();
    Run(1, 0.02);  // the dropped occurrences stay dropped: it goes on from now
    const auto perFrame = static_cast<std::size_t>(std::lround(0.02 / engine::kMinRepeatInterval));
    EXPECT_EQ(JournalOf("R/Recorder.Ping").size(), perFrame);
}

TEST_F(Calls, SendMessageReachesEveryDeclaringComponentWithOrWithoutTheArgument) {
    GameObject* go = GameObject::Create("Box");
    Recorder* plain = go->AddComponent<Recorder>();
    EarlyRecorder* early = go->AddComponent<EarlyRecorder>();  // declares Add through its base
    go->AddComponent<Mute>();
    Journal().clear();

    go->SendMessage("Add", 5);
    EXPECT_EQ(plain->value, 5);
    EXPECT_EQ(early->value, 5);
    plain->SendMessage("Add", 2.0f);  // converted to the parameter's type
    EXPECT_EQ(plain->value, 7);
    go->SendMessage("Ping", std::string("ignored"));  // a receiver without a parameter ignores it
    go->SendMessage("Ping");
    EXPECT_THAT(Journal(), ElementsAre("Box/Recorder.Add(5)", "Box/EarlyRecorder.Add(5)", "Box/Recorder.Add(2)",
                                       "Box/EarlyRecorder.Add(2)", "Box/Recorder.Ping", "Box/EarlyRecorder.Ping",
                                       "Box/Recorder.Ping", "Box/EarlyRecorder.Ping"));

    LogCapture log;
    go->SendMessage("Explode");
    EXPECT_TRUE(log.AnyErrorContains("SendMessage \"Explode\" to \"Box\""));
    std::size_t errors = log.Errors().size();
    go->SendMessage("Add");  // the receivers need an argument
    go->SendMessage("Add", std::string("many"));
    EXPECT_EQ(log.Errors().size(), errors + 4);
    EXPECT_EQ(plain->value, 7);
}

}  // namespace
}  // namespace enginetest
