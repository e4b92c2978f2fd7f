// Animator: events at their normalised times forward and backward, every loop and in order
// across long frames; a run's own callbacks and end; Rebind; pausing when disabled; unscaled
// mode; parameters driving transitions (a trigger used once) and a 1-D blend; layer weights,
// fades and masks; the pose the window reads; and the controller content it refuses.

#include "../EngineTestSupport.h"
#include "engine/animation/Animator.h"

namespace enginetest {
namespace {

using engine::Animator;
using engine::AnimatorPlayback;
using engine::GameObject;
using ::testing::ElementsAre;

// Receives the Hero controller's events by name and notes each with the scaled time it came at.
class AnimListener : public engine::Behaviour {
    ENGINE_COMPONENT(AnimListener, engine::Behaviour)
public:
    // Kept apart from the journal: clearing the journal leaves this list alone, so times from
    // earlier runs stay in it for as long as the listener lives.
    std::vector<std::pair<std::string, double>> heard;
    void Hear(const std::string& what) {
        heard.emplace_back(what, engine::Time::time());
        Note(what);
    }
    void Left() { Hear("Left"); }
    void Right() { Hear("Right"); }
    void Wind() { Hear("Wind"); }
    void Strike() { Hear("Strike"); }
    void Recover() { Hear("Recover"); }
    void Fire() { Hear("Fire"); }
    // Events carry a function name as text, and these bindings turn it into a call. An event whose
    // name is not bound here would be logged as an error instead of being heard.
    static void Bind(engine::ComponentBinding<AnimListener>& b) {
        b.Method("Left", &AnimListener::Left);
        b.Method("Right", &AnimListener::Right);
        b.Method("Wind", &AnimListener::Wind);
        b.Method("Strike", &AnimListener::Strike);
        b.Method("Recover", &AnimListener::Recover);
        b.Method("Fire", &AnimListener::Fire);
    }
    // When `what` was first heard; -1 when never.
    double When(const std::string& what) const {
        // Entries are in order of arrival, so the first match is the earliest time, even when a
        // loop or a second run repeats the event.
        for (const auto& [name, t] : heard)
            if (name == what) return t;
        return -1.0;
    }
};

class AnimatorTest : public WorldTest {
protected:
    // Each call points listener_ at the newest hero's listener, so a test with two heroes must
    // save the pointer before making the second. The check inside is an EXPECT because a fatal
    // ASSERT cannot be used in a function that returns a value.
    Animator* MakeHero(const std::string& name = "Hero") {
        GameObject* go = GameObject::Create(name);
        listener_ = go->AddComponent<AnimListener>();
        Animator* animator = go->AddComponent<Animator>();
        EXPECT_TRUE(animator->SetController("Hero"));
        return animator;
    }
    AnimListener* listener_ = nullptr;
};

TEST_F(AnimatorTest, AnEventFiresAtItsNormalisedTimeForwardFasterAndBackward) {
    struct Case {
        const char* what;
        // The two speeds multiply: 2 on either one with 1 on the other halves every time. A
        // negative product plays the state backward.
        float playSpeed;
        float animatorSpeed;
        float from;
        std::vector<std::string> order;
        double strikeAt;  // Strike is at 0.5 of the 1 s Swing
        double windAt;    // Wind at 0.2
        double endAt;
    };
    // Times are seconds after Play: the normalised distance from the starting point, divided by
    // the speed. At speed -0.5 from 1, Strike comes at (1 - 0.5) / 0.5 = 1.0, Wind at (1 - 0.2) /
    // 0.5 = 1.6, and the end, now at 0, after 1 / 0.5 = 2.0.
    const Case cases[] = {
        {"speed 1", 1.0f, 1.0f, Animator::kFromStart, {"Wind", "Strike", "Recover"}, 0.5, 0.2, 1.0},
        {"speed 2", 2.0f, 1.0f, Animator::kFromStart, {"Wind", "Strike", "Recover"}, 0.25, 0.1, 0.5},
        {"animator speed 2", 1.0f, 2.0f, Animator::kFromStart, {"Wind", "Strike", "Recover"}, 0.25, 0.1, 0.5},
        {"speed -1 from 1", -1.0f, 1.0f, 1.0f, {"Recover", "Strike", "Wind"}, 0.5, 0.8, 1.0},
        {"speed -0.5 from 1", -0.5f, 1.0f, 1.0f, {"Recover", "Strike", "Wind"}, 1.0, 1.6, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Animator* hero = MakeHero();
        hero->speed = c.animatorSpeed;
        // The clock runs on from case to case, so every time below is measured from this moment.
        const double start = engine::Time::time();
        double endedAt = -1.0;
        hero->Play("Swing", 0, 0.0f, c.playSpeed, c.from).OnEnd([&] { endedAt = engine::Time::time(); });
        // The slowest case ends after 2 s, so the callback has run before endedAt, which it holds
        // by reference, goes out of scope.
        Run(150);  // 3 s at 0.02
        std::vector<std::string> order;
        for (const auto& [name, t] : listener_->heard) order.push_back(name);
        EXPECT_EQ(order, c.order) << "each once, in the order they are passed";
        // Due within the frame that reaches it: at or after its time, less than a frame later.
        EXPECT_GE(listener_->When("Strike") - start, c.strikeAt - 1e-9);
        // An event at 0.25 falls between frames and is heard at 0.26. One at 0.5 falls on a frame,
        // and taking 1e-9 off the upper bound keeps the following frame, 0.52, from passing as
        // well.
        EXPECT_LT(listener_->When("Strike") - start, c.strikeAt + 0.02 - 1e-9);
        EXPECT_GE(listener_->When("Wind") - start, c.windAt - 1e-9);
        EXPECT_LT(listener_->When("Wind") - start, c.windAt + 0.02 - 1e-9);
        // This narrow tolerance works because each endAt is a whole number of 0.02 s frames; a new
        // case whose end fell between two frames would need a range like the one above.
        EXPECT_NEAR(endedAt - start, c.endAt, 1e-6) << "the end comes in the frame that reaches it";
        engine::Object::Destroy(&hero->gameObject());
        Run(1);
    }
}

TEST_F(AnimatorTest, ALoopingStateFiresItsEventsAndItsRunsCallbacksEveryLoop) {
    Animator* hero = MakeHero();
    int halfway = 0;
    int ends = 0;
    // A callback belongs to a point in the loop and repeats with it, while OnEnd belongs to the
    // run and is used up at the end of the first loop.
    hero->Play("Step").AddCallback(0.5f, [&] { ++halfway; }).OnEnd([&] { ++ends; });
    Run(150);  // three loops of 1 s
    EXPECT_THAT(JournalOf(""), ElementsAre("Left", "Right", "Left", "Right", "Left", "Right"));
    EXPECT_EQ(halfway, 3);
    EXPECT_EQ(ends, 1) << "the end of the first loop; the state plays on";
    // The normalised time of a looping state is not wrapped: its whole part counts the loops, so
    // three loops read as 3.0 and not 0.
    EXPECT_NEAR(hero->GetCurrentStateInfo(0).normalizedTime, 3.0, 1e-6);
    hero->speed = -1.0f;
    Run(150);  // back through 0
    EXPECT_EQ(ends, 1) << "a run ends once, whichever way it then goes";
    // Back to 1 before the next Play: an animator speed of -1 times a play speed of -1 would go
    // forward, and Left would come before Right.
    hero->speed = 1.0f;

    // Backward, a loop fires them going down.
    Journal().clear();
    // Two seconds take the time from 1 down to -1, so the second pair of events comes from below
    // 0. Looping works on that side too.
    hero->Play("Step", 0, 0.0f, -1.0f, 1.0f);
    Run(100);
    EXPECT_THAT(JournalOf(""), ElementsAre("Right", "Left", "Right", "Left"));

    // Events at 0 and 1 meet at each loop's seam: the end of one loop, then the start of the
    // next. The start of the first loop is not the end of one before it.
    Journal().clear();
    // One second holds two loops: Fire at 0, then Recover and Fire together at 0.5 s, and the same
    // pair again at 1 s. That is five notes, the last one from the start of a third loop.
    hero->Play("Pulse");  // 0.5 s
    Run(50);
    EXPECT_THAT(JournalOf(""), ElementsAre("Fire", "Recover", "Fire", "Recover", "Fire"));
}

TEST_F(AnimatorTest, OneLongFrameFiresEveryEventAndCallbackItPassesOnceInOrder) {
    Animator* hero = MakeHero();
    // The callbacks are added latest first, so the expected order can only come from their times
    // and not from the order of these calls.
    hero->Play("Swing")
        .AddCallback(0.6f, [] { Note("callback 0.6"); })
        .AddCallback(0.5f, [] { Note("callback 0.5"); })
        .AddCallback(0.3f, [] { Note("callback 0.3"); })
        .OnEnd([] { Note("end"); });
    // A single step longer than the 1 s state: everything from 0 to 1 is passed in one go, and the
    // remaining 0.5 s has nothing to fire.
    world_->Step(1.5);
    EXPECT_THAT(JournalOf(""), ElementsAre("Wind", "callback 0.3", "Strike", "callback 0.5", "callback 0.6", "Recover",
                                           "end"))
        << "a state's event comes before a callback at the same time";
    world_->Step(1.5);
    // Seven is the count from the first step: three events, three callbacks and the end.
    EXPECT_EQ(Journal().size(), 7u) << "a finished state fires nothing more";

    Journal().clear();
    // This is a new run, so the three callbacks of the run before it must not show up among the
    // notes.
    hero->Play("Swing", 0, 0.0f, -1.0f, 1.0f).OnEnd([] { Note("end"); });
    world_->Step(1.5);
    EXPECT_THAT(JournalOf(""), ElementsAre("Recover", "Strike", "Wind", "end")) << "backward, in falling time";

    Journal().clear();
    hero->Play("Step");
    // Two whole loops give two pairs; the remaining 0.6 of the third reaches Left but not Right.
    world_->Step(2.6);
    EXPECT_THAT(JournalOf(""), ElementsAre("Left", "Right", "Left", "Right", "Left"));
}

TEST_F(AnimatorTest, ARunsCallbacksAreItsOwnAndEndWithIt) {
    Animator* hero = MakeHero();
    GameObject* other = GameObject::Create("Other");
    Recorder* recorder = other->AddComponent<Recorder>();
    engine::Ref<Recorder> otherRef(recorder);

    AnimatorPlayback first = hero->Play("Swing");
    // The callback holds a Ref and not a bare pointer, and asks it for the object each time,
    // because the other object's life is not tied to this animator's run.
    first.AddCallback(0.5f, [otherRef] {
        if (Recorder* r = otherRef.get()) r->Add(1);
    });
    first.OnEnd([] { Note("first end"); });
    first.OnEnd([] { Note("first end, replaced"); });
    Run(30);  // 0.6 s
    EXPECT_EQ(recorder->value, 1) << "a callback can call into another object";

    // Playing the state again starts a new run even though the state is the same. The old handle
    // then stops being current, and the run's callbacks and its end go with it.
    AnimatorPlayback second = hero->Play("Swing");
    EXPECT_FALSE(first.isCurrent());
    EXPECT_TRUE(second.isCurrent());
    // A stale handle accepts the call but does nothing with it. If it reached the new run, the
    // note would appear within the next 1.2 s, since 0.9 of Swing is at 0.9 s.
    first.AddCallback(0.9f, [] { Note("too late"); });
    Run(60);
    EXPECT_EQ(recorder->value, 1) << "the second run of the same state has none of the first's callbacks";
    EXPECT_TRUE(JournalOf("first end").empty()) << "a replaced run does not end";
    EXPECT_TRUE(JournalOf("too late").empty());
    EXPECT_EQ(listener_->When("Strike") >= 0.0, true) << "the state's own events fire on every run";

    AnimatorPlayback third = hero->Play("Swing");
    // A run keeps one end callback, and the later call replaces the earlier one. AddCallback
    // differs: each call adds another.
    third.OnEnd([] { Note("third end"); });
    third.OnEnd([] { Note("third end, replaced"); });
    Run(60);
    // The filter matches the beginning of a note as well as the whole of it, so the first
    // callback's "third end" would be caught here too.
    EXPECT_THAT(JournalOf("third end"), ElementsAre("third end, replaced"));
}

TEST_F(AnimatorTest, RebindReturnsToTheControllersStart) {
    Animator* hero = MakeHero();
    hero->SetFloat("Speed", 0.8f);
    hero->SetBool("hasAlert", true);
    hero->SetInteger("Lane", 0);
    hero->SetLayerWeight(1, 0.7f);
    hero->SetLayerMask(1, "");
    bool called = false;
    hero->Play("Swing").AddCallback(0.9f, [&] { called = true; });
    hero->SetTrigger("Jump");
    Run(20);

    hero->Rebind();
    // Read straight after Rebind with no frame in between, which is why the time can be compared
    // with exactly 0.
    const engine::AnimatorStateInfo info = hero->GetCurrentStateInfo(0);
    EXPECT_EQ(info.name, "Locomotion");
    EXPECT_EQ(info.normalizedTime, 0.0);
    EXPECT_EQ(hero->GetFloat("Speed"), 0.0f);
    EXPECT_FALSE(hero->GetBool("hasAlert"));
    EXPECT_FALSE(hero->GetTrigger("Jump"));
    EXPECT_EQ(hero->GetLayerWeight(1), 0.0f);
    EXPECT_EQ(hero->BodyPartWeight(1, "LegL"), 0.0f) << "the mask is the controller's again";
    // A full second is enough for a callback left at 0.9 to come due. It also gives a leftover
    // trigger or bool the frames it would need to pull the animator out of Locomotion.
    Run(50);
    EXPECT_FALSE(called) << "the runs before the rebind and their callbacks are gone";
    EXPECT_EQ(hero->GetCurrentStateInfo(0).name, "Locomotion");
}

TEST_F(AnimatorTest, ADisabledAnimatorHoldsItsPoseAndFiresNothing) {
    Animator* hero = MakeHero();
    bool ended = false;
    hero->Play("Swing").OnEnd([&] { ended = true; });
    Run(20);  // 0.4 s: Wind fired
    ASSERT_THAT(JournalOf(""), ElementsAre("Wind"));

    // Swing is stopped at 0.4, between Wind at 0.2 and Strike at 0.5, so two more seconds of play
    // would show up as new notes.
    hero->SetEnabled(false);
    Run(100);
    EXPECT_THAT(JournalOf(""), ElementsAre("Wind"));
    EXPECT_NEAR(hero->GetCurrentStateInfo(0).normalizedTime, 0.4, 1e-6);
    hero->SetEnabled(true);
    // No frame runs between enabling the animator and deactivating its object, so the time is
    // still 0.4 when the second pause begins.
    hero->gameObject().SetActive(false);
    Run(100);
    EXPECT_THAT(JournalOf(""), ElementsAre("Wind")) << "nor on an inactive object";
    EXPECT_FALSE(ended);

    hero->gameObject().SetActive(true);
    const double resumed = engine::Time::time();
    Run(50);
    EXPECT_THAT(JournalOf(""), ElementsAre("Wind", "Strike", "Recover"));
    // Strike is 0.1 s past the point where Swing stopped. Had the paused time been made up, it
    // would come in the first frame; had the run restarted, after 0.5 s.
    EXPECT_NEAR(listener_->When("Strike") - resumed, 0.1, 0.02 + 1e-6) << "it goes on from where it stopped";
    EXPECT_TRUE(ended);
}

TEST_F(AnimatorTest, AtTimeScaleZeroOnlyAnUnscaledAnimatorPlays) {
    Animator* scaled = MakeHero("Scaled");
    // MakeHero is about to overwrite listener_, so the first listener is saved here.
    AnimListener* scaledEars = listener_;
    Animator* unscaled = MakeHero("Unscaled");
    AnimListener* unscaledEars = listener_;
    unscaled->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    scaled->Play("Swing");
    unscaled->Play("Swing");

    // Frames still pass at scale 0, but scaled time stands still. The 30 frames therefore add 0.6
    // s to the unscaled animator and exactly nothing to the other.
    engine::Time::SetTimeScale(0.0f);
    Run(30);
    EXPECT_EQ(scaled->GetCurrentStateInfo(0).normalizedTime, 0.0);
    EXPECT_TRUE(scaledEars->heard.empty());
    EXPECT_NEAR(unscaled->GetCurrentStateInfo(0).normalizedTime, 0.6, 1e-6);
    // By 0.6 Wind and Strike have passed and Recover has not. Only names are checked, because the
    // listener notes scaled time, which does not move here.
    ASSERT_EQ(unscaledEars->heard.size(), 2u);
    EXPECT_EQ(unscaledEars->heard[1].first, "Strike");

    engine::Time::SetTimeScale(0.5f);
    Run(10);
    // Ten frames are 0.2 s unscaled and half of that scaled: 0 + 0.1 for this animator, 0.6 + 0.2
    // for the other.
    EXPECT_NEAR(scaled->GetCurrentStateInfo(0).normalizedTime, 0.1, 1e-6) << "scaled time at half speed";
    EXPECT_NEAR(unscaled->GetCurrentStateInfo(0).normalizedTime, 0.8, 1e-6);
}

TEST_F(AnimatorTest, ParametersDriveTransitionsAndATriggerIsUsedOnce) {
    Animator* hero = MakeHero();
    hero->SetTrigger("Jump");
    EXPECT_TRUE(hero->GetTrigger("Jump"));
    // Setting a parameter changes no state by itself; transitions are tried when the world steps,
    // and one step is enough to take this one.
    world_->Step(0.02);
    EXPECT_EQ(hero->GetCurrentStateInfo(0).name, "Hop");
    EXPECT_FALSE(hero->GetTrigger("Jump")) << "used up by the transition";
    Run(25);  // Hop is 0.5 s, then fades back by its exit time
    // During a fade the current state is the one being entered, so Locomotion is reported here
    // although Hop is still fading out.
    EXPECT_EQ(hero->GetCurrentStateInfo(0).name, "Locomotion");
    EXPECT_TRUE(hero->IsInTransition(0));
    Run(10);
    EXPECT_FALSE(hero->IsInTransition(0));
    EXPECT_EQ(hero->GetCurrentStateInfo(0).name, "Locomotion") << "no second hop";

    // A trigger no transition can use yet stays set: "any state" does not lead to itself.
    hero->SetTrigger("Jump");
    world_->Step(0.02);
    hero->SetTrigger("Jump");
    world_->Step(0.02);
    EXPECT_EQ(hero->GetCurrentStateInfo(0).name, "Hop");
    EXPECT_TRUE(hero->GetTrigger("Jump"));
    // Hop ends after 0.5 s and the animator turns to Locomotion. The waiting trigger can then be
    // used, so within these 0.6 s a second Hop has begun.
    Run(30);
    EXPECT_EQ(hero->GetCurrentStateInfo(0).name, "Hop") << "used again once Hop is left";
    EXPECT_FALSE(hero->GetTrigger("Jump"));
    hero->ResetTrigger("Jump");
    // Lets the second Hop finish and its fade back run out, since the checks below start from
    // Locomotion.
    Run(40);

    // Bools and ints, both ways.
    ASSERT_EQ(hero->GetCurrentStateInfo(0).name, "Locomotion");
    hero->SetBool("hasAlert", true);
    world_->Step(0.02);
    EXPECT_EQ(hero->GetCurrentStateInfo(0).name, "Alert");
    hero->SetBool("hasAlert", false);
    world_->Step(0.02);
    EXPECT_EQ(hero->GetCurrentStateInfo(0).name, "Locomotion");
    hero->SetInteger("Lane", -1);
    world_->Step(0.02);
    EXPECT_EQ(hero->GetCurrentStateInfo(0).name, "Sidestep");
    // Taking a transition uses up a trigger only; an integer keeps its value until it is set
    // again.
    EXPECT_EQ(hero->GetInteger("Lane"), -1);

    LogCapture log;
    // A wrong type or an unknown name is reported with the call, the parameter and the object, and
    // the test goes on: neither call throws.
    hero->SetFloat("Jump", 1.0f);
    hero->SetBool("Nothing", true);
    EXPECT_TRUE(log.AnyErrorContains("SetFloat \"Jump\" on \"Hero\": the parameter is a trigger"));
    EXPECT_TRUE(log.AnyErrorContains("SetBool \"Nothing\" on \"Hero\": the animator's controller has no such parameter"));
}

TEST_F(AnimatorTest, ABlendWeighsItsClipsByTheParameterAndTakesTheirLength) {
    Animator* hero = MakeHero();
    struct Case {
        float speed;
        std::vector<float> weights;  // Idle (2 s), Walk (1 s), Run (0.5 s) at 0, 0.5, 1
        float length;
    };
    // Below the first threshold and above the last, the outer clip takes all the weight. Speed 0.9
    // lies (0.9 - 0.5) / 0.5 = 0.8 of the way from Walk to Run, so the weights are 0.2 and 0.8 and
    // the length is 0.2 * 1 + 0.8 * 0.5 = 0.6 s.
    const Case cases[] = {
        {-1.0f, {1.0f, 0.0f, 0.0f}, 2.0f}, {0.0f, {1.0f, 0.0f, 0.0f}, 2.0f},   {0.25f, {0.5f, 0.5f, 0.0f}, 1.5f},
        {0.5f, {0.0f, 1.0f, 0.0f}, 1.0f},  {0.9f, {0.0f, 0.2f, 0.8f}, 0.6f},   {3.0f, {0.0f, 0.0f, 1.0f}, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Speed " << c.speed);
        hero->SetFloat("Speed", c.speed);
        // No frame is stepped after SetFloat: the pose and the length below already follow the new
        // value.
        const std::vector<engine::AnimatorLayerPose> pose = hero->Pose();
        ASSERT_EQ(pose.size(), 2u);
        ASSERT_EQ(pose[0].states.size(), 1u);
        const engine::AnimatorStatePose& state = pose[0].states[0];
        EXPECT_EQ(state.state, "Locomotion");
        // Clips of weight 0 are listed too, so an index stands for the same clip at every speed.
        ASSERT_EQ(state.clips.size(), 3u);
        EXPECT_EQ(state.clips[0].clip, "Idle");
        EXPECT_EQ(state.clips[2].clip, "Run");
        for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(state.clips[i].weight, c.weights[i], 1e-5f) << "clip " << i;
        EXPECT_NEAR(hero->GetCurrentStateInfo(0).length, c.length, 1e-5f);
    }
    // Half-way from walk to run, a cycle lasts 0.75 s and every clip shows the same time.
    hero->SetFloat("Speed", 0.75f);
    hero->Play("Locomotion");
    // The cycle lasts 0.5 * 1 + 0.5 * 0.5 = 0.75 s, and 0.6 / 0.75 = 0.8. Clip times are
    // normalised, which keeps clips of different lengths in step.
    Run(30);  // 0.6 s
    const engine::AnimatorStatePose state = hero->Pose()[0].states[0];
    for (const engine::AnimatorClipPose& clip : state.clips) EXPECT_NEAR(clip.time, 0.8f, 1e-5f) << clip.clip;
}

TEST_F(AnimatorTest, LayerWeightsFadeAndMasksDecideWhichPartsALayerMoves) {
    Animator* hero = MakeHero();
    EXPECT_EQ(hero->GetLayerIndex("Action"), 1);
    EXPECT_EQ(hero->GetLayerWeight(1), 0.0f);
    // With no layer given, the state is looked up by name and played on the layer that has it; the
    // base layer goes on undisturbed.
    hero->Play("Shoot");  // found on the Action layer
    EXPECT_EQ(hero->GetCurrentStateInfo(1).name, "Shoot");
    EXPECT_EQ(hero->GetCurrentStateInfo(0).name, "Locomotion");

    // The weight moves evenly from 0 to 1 over 0.5 s: 0.2 s gives 0.4, and the 15 frames after
    // that complete it.
    hero->FadeLayerWeight(1, 1.0f, 0.5f);
    Run(10);
    EXPECT_NEAR(hero->GetLayerWeight(1), 0.4f, 1e-5f);
    Run(15);
    EXPECT_FLOAT_EQ(hero->GetLayerWeight(1), 1.0f);
    EXPECT_THAT(JournalOf(""), ElementsAre("Fire")) << "a layer plays its events whatever its weight";

    hero->SetLayerWeight(1, 0.75f);
    struct Case {
        int layer;
        const char* part;
        float weight;
    };
    // A layer takes its weight of the parts in its mask and leaves the rest to the layer below:
    // Head is shared 0.75 to 0.25. LegL is outside the mask, so the base layer keeps all of it.
    const Case masked[] = {{1, "Head", 0.75f}, {0, "Head", 0.25f}, {1, "LegL", 0.0f}, {0, "LegL", 1.0f}};
    for (const Case& c : masked)
        EXPECT_NEAR(hero->BodyPartWeight(c.layer, c.part), c.weight, 1e-6f) << c.layer << " " << c.part;
    const std::vector<engine::AnimatorLayerPose> pose = hero->Pose();
    ASSERT_NE(pose[1].bodyParts, nullptr);
    EXPECT_EQ(pose[1].bodyParts->size(), 4u);
    // Null means that there is no mask and the layer covers every part, so a reader must check the
    // pointer before using it.
    EXPECT_EQ(pose[0].bodyParts, nullptr);

    hero->SetLayerMask(1, "");
    EXPECT_NEAR(hero->BodyPartWeight(0, "LegL"), 0.25f, 1e-6f) << "without a mask the layer covers every part";
    hero->SetLayerMask(1, "UpperBody");
    EXPECT_NEAR(hero->BodyPartWeight(0, "LegL"), 1.0f, 1e-6f);

    // A cross-fade shows both states, the incoming one first, weights moving over the fade.
    hero->Play("Step", 0, 0.2f);
    Run(5);
    ASSERT_TRUE(hero->IsInTransition(0));
    // This is a copy of the layer's pose, so stepping on to the end of the fade does not change
    // it.
    const engine::AnimatorLayerPose base = hero->Pose()[0];
    ASSERT_EQ(base.states.size(), 2u);
    EXPECT_EQ(base.states[0].state, "Step");
    EXPECT_NEAR(base.states[0].weight, 0.5f, 1e-5f);
    EXPECT_EQ(base.states[1].state, "Locomotion");
    EXPECT_NEAR(base.states[1].weight, 0.5f, 1e-5f);
    Run(5);
    EXPECT_FALSE(hero->IsInTransition(0));
    EXPECT_EQ(hero->Pose()[0].states.size(), 1u);
}

TEST_F(AnimatorTest, AnAnimatorFromSceneContentPlaysOnItsOwnObjectHeadless) {
    LoadNow("AnimatedHero");
    GameObject* go = GameObject::Find("Hero");
    ASSERT_NE(go, nullptr);
    Animator* hero = go->GetComponent<Animator>();
    EXPECT_EQ(hero->updateMode, engine::AnimatorUpdateMode::UnscaledTime);
    EXPECT_EQ(hero->GetCurrentStateInfo(0).name, "Locomotion");
    hero->Play("Step");
    Run(20);
    EXPECT_THAT(JournalOf(""), ElementsAre("Left")) << "the event reached the object's listener by name";

    // A copy gets its own animator on the same controller, started afresh.
    GameObject* copy = engine::Object::Instantiate(*go);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<Animator>()->GetCurrentStateInfo(0).name, "Locomotion");
}

TEST_F(AnimatorTest, BadControllersAndBadCallsAreRefusedWithTheReason) {
    {
        // This capture has a block of its own, so the scene's errors cannot satisfy the checks on
        // the later calls.
        LogCapture log;
        LoadNow("AnimBadController");
        EXPECT_TRUE(log.AnyErrorContains("scenes/AnimBadController.json"));
        EXPECT_TRUE(log.AnyErrorContains("animators/Nobody.json: no such animator controller"));
        // A scene that fails to load does not become the active one.
        EXPECT_NE(engine::SceneManager::GetActiveScene().name, "AnimBadController");
    }
    struct Case {
        const char* what;
        const char* json;
        const char* error;
    };
    // Each text has a single mistake, and the expected error begins with the path to it, array
    // indexes counted from 0. A clip that leaves out its length is refused just like one whose
    // length is not above 0.
    const Case cases[] = {
        {"no layers", R"({"layers": []})", "/layers: a controller needs at least one layer"},
        {"unknown member", R"({"layers": [{"name": "B", "states": [{"name": "S", "length": 1, "lenght": 2}]}]})",
         "/layers/0/states/0: unknown field \"lenght\""},
        {"length 0", R"({"layers": [{"name": "B", "states": [{"name": "S"}]}]})",
         "/layers/0/states/0/length: a clip's length must be above 0 seconds"},
        {"event past the end",
         R"({"layers": [{"name": "B", "states": [{"name": "S", "length": 1, "events": [{"time": 1.5, "function": "F"}]}]}]})",
         "/layers/0/states/0/events/0/time: an event's normalised time must be from 0 to 1"},
        {"transition to nowhere",
         R"({"layers": [{"name": "B", "states": [{"name": "S", "length": 1}], "transitions": [{"from": "S", "to": "T", "hasExitTime": true}]}]})",
         "/layers/0/transitions/0/to: no state \"T\" in the layer"},
        {"mode that does not fit",
         R"({"parameters": [{"name": "On", "type": "bool"}], "layers": [{"name": "B", "states": [{"name": "S", "length": 1}],
             "transitions": [{"from": "*", "to": "S", "conditions": [{"parameter": "On", "mode": "greater"}]}]}]})",
         "/layers/0/transitions/0/conditions/0/mode: \"greater\" does not fit the parameter \"On\""},
        {"blend on a bool",
         R"({"parameters": [{"name": "On", "type": "bool"}], "layers": [{"name": "B", "states": [{"name": "S",
             "blend": {"parameter": "On", "motions": [{"threshold": 0, "clip": "A", "length": 1}]}}]}]})",
         "/layers/0/states/0/blend/parameter: \"On\" is not a float parameter"},
        {"falling thresholds",
         R"({"parameters": [{"name": "X", "type": "float"}], "layers": [{"name": "B", "states": [{"name": "S",
             "blend": {"parameter": "X", "motions": [{"threshold": 1, "clip": "A", "length": 1}, {"threshold": 0, "clip": "B", "length": 1}]}}]}]})",
         "/layers/0/states/0/blend/motions/1/threshold: thresholds must rise"},
        {"two states of a name",
         R"({"layers": [{"name": "B", "states": [{"name": "S", "length": 1}, {"name": "S", "length": 2}]}]})",
         "/layers/0/states/1/name: a second state \"S\" in the layer"},
        {"a default of the wrong kind", R"({"parameters": [{"name": "On", "type": "bool", "default": 1}], "layers": [{"name": "B", "states": [{"name": "S", "length": 1}]}]})",
         "/parameters/0/default: expected true or false"},
        {"not JSON", R"({"layers": [)", "animators/Test.json: parse error at line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> errors;
        EXPECT_FALSE(engine::AnimatorControllerLibrary::Parse(c.json, "animators/Test.json", errors).has_value());
        bool found = false;
        // The expected text may stand in any of the reported errors, since one mistake can lead to
        // more than one message.
        for (const std::string& e : errors) found = found || e.find(c.error) != std::string::npos;
        EXPECT_TRUE(found) << ::testing::PrintToString(errors);
        // Searching backward from position 0 can only match at the very start, so this requires
        // each message to begin with the file's name.
        for (const std::string& e : errors) EXPECT_EQ(e.rfind("animators/Test.json: ", 0), 0u) << e;
    }

    Animator* hero = MakeHero();
    GameObject* deaf = GameObject::Create("Deaf");
    Animator* mute = deaf->AddComponent<Animator>();
    LogCapture log;
    // A refused Play still returns a handle; it is simply never current, so callers can chain
    // calls on it without a null check.
    EXPECT_FALSE(hero->Play("Moonwalk").isCurrent());
    EXPECT_TRUE(log.AnyErrorContains("Play \"Moonwalk\" on \"Hero\": the controller \"Hero\" has no such state"));
    // Naming a layer limits the search to it, unlike Play without one, which finds Shoot on the
    // Action layer.
    EXPECT_FALSE(hero->Play("Shoot", 0).isCurrent()) << "Shoot is on layer 1";
    EXPECT_FALSE(mute->Play("Swing").isCurrent());
    EXPECT_TRUE(log.AnyErrorContains("Play \"Swing\" on \"Deaf\": the animator has no controller"));
    EXPECT_FALSE(mute->SetController("Nobody"));
    // The failed attempt just before does not spoil the animator: it accepts a valid controller
    // afterwards.
    ASSERT_TRUE(mute->SetController("Hero"));
    // Deaf has an animator but no listener. Wind comes due at 0.2 s, well within the 0.6 s run,
    // and the message finds nobody to take it.
    mute->Play("Swing");
    Run(30);
    EXPECT_TRUE(log.AnyErrorContains("SendMessage \"Wind\" to \"Deaf\": no component of it declares that method"))
        << "an event with no receiver is logged";
}

}  // namespace
}  // namespace enginetest
