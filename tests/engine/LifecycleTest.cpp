// Lifecycle of objects and components: order of the hooks at scene load, activation,
// Instantiate and AddComponent; destruction at the end of the frame; singletons; searches.

#include "EngineTestSupport.h"

namespace enginetest {
namespace {

using engine::GameObject;
using engine::Ref;
using ::testing::ElementsAre;

// Requests its own destruction from Awake. Start and Update leave notes only so that a call to
// either would show in the journal.
class SelfDestroyer : public engine::Behaviour {
    ENGINE_COMPONENT(SelfDestroyer, engine::Behaviour)
public:
    void Awake() override {
        Note(name() + "/SelfDestroyer.Awake");
        Destroy(&gameObject());
    }
    void Start() override { Note(name() + "/SelfDestroyer.Start"); }
    void Update() override { Note(name() + "/SelfDestroyer.Update"); }
};

class TestProfile : public engine::PersistentSingleton<TestProfile> {
    ENGINE_COMPONENT(TestProfile, engine::PersistentSingleton<TestProfile>)
public:
    std::string label;
    // The label comes from the scene's field values and tells the two profiles apart in the
    // journal.
    template <class V> void Fields(V& v) { v("label", label); }
    void Awake() override {
        // The base Awake has to run before the note, because the note reports isLaterCopy() as it
        // stands after that call.
        PersistentSingleton::Awake();
        Note("Profile(" + label + ").Awake later=" + (isLaterCopy() ? "yes" : "no"));
    }
    void OnDestroy() override { Note("Profile(" + label + ").OnDestroy"); }
};

class TestManager : public engine::SceneSingleton<TestManager> {
    ENGINE_COMPONENT(TestManager, engine::SceneSingleton<TestManager>)
};

// References of every kind, for copies.
class Linker : public engine::Behaviour {
    ENGINE_COMPONENT(Linker, engine::Behaviour)
public:
    Ref<GameObject> child;
    Ref<Recorder> childRecorder;
    Ref<GameObject> self;
    Ref<Recorder> outside;
    engine::TemplateRef spawn;
    // Left out of Fields, so a copy begins at 0 whatever the original had counted. A value of 1
    // right after Instantiate therefore means exactly one Awake on the copy.
    int awakeCount = 0;
    template <class V> void Fields(V& v) {
        v("child", child);
        v("childRecorder", childRecorder);
        v("self", self);
        v("outside", outside);
        v("spawn", spawn);
    }
    void Awake() override {
        ++awakeCount;
        Note(name() + "/Linker.Awake");
    }
};

// Destroys a target in its Update, and checks in LateUpdate that the target is still there.
class Destroyer : public engine::Behaviour {
    ENGINE_COMPONENT(Destroyer, engine::Behaviour)
public:
    Ref<GameObject> target;
    bool targetSeenInLateUpdate = false;
    void Update() override {
        // The reference reads empty once the target is gone, so later frames skip the call. Until
        // a test sets target, this does nothing.
        if (target) Destroy(target.get());
    }
    void LateUpdate() override { targetSeenInLateUpdate = static_cast<bool>(target); }
};

// Switches its own object back the other way from inside OnDisable or OnEnable, once armed.
class Flipper : public Recorder {
    ENGINE_COMPONENT(Flipper, Recorder)
public:
    enum class Flip { None, BackOnInOnDisable, BackOffInOnEnable };
    // Armed by the test for one toggle. The hook that uses it sets it back to None.
    Flip flip = Flip::None;
    void OnEnable() override {
        // Recorder's note is written before the nested switch, so the journal keeps the order in
        // which the hooks began. The other way round, the outer OnEnable would be noted after the
        // OnDisable it caused.
        Recorder::OnEnable();
        if (flip != Flip::BackOffInOnEnable) return;
        // Disarmed before SetActive because that call runs this object's hooks again, and because
        // the next real switch in the test must go through without being turned back.
        flip = Flip::None;
        gameObject().SetActive(false);
    }
    void OnDisable() override {
        Recorder::OnDisable();
        // Mirror of OnEnable: only the matching mode acts, so the nested OnEnable cannot switch
        // the object off again.
        if (flip != Flip::BackOnInOnDisable) return;
        flip = Flip::None;
        gameObject().SetActive(true);
    }
};

using Lifecycle = WorldTest;

TEST_F(Lifecycle, SceneLoadWakesInExecutionOrderThenStartsBeforeTheFirstUpdate) {
    LoadNow("Lifecycle");
    // Awake then OnEnable per component; execution order first (-10, 0, 10), then scene order
    // depth first. D is inactive (nothing); E is disabled (Awake only).
    EXPECT_THAT(Journal(), ElementsAre("B/EarlyRecorder.Awake", "B/EarlyRecorder.OnEnable",  //
                                       "A/Recorder.Awake", "A/Recorder.OnEnable",            //
                                       "C/Recorder.Awake", "C/Recorder.OnEnable",            //
                                       "E/Recorder.Awake",                                   //
                                       "A/LateRecorder.Awake", "A/LateRecorder.OnEnable"));
    Journal().clear();
    Run(1);
    // Keeps Start and Update lines only. The leading dot matters: FixedUpdate and LateUpdate have
    // other text straight after the dot and do not match .Update.
    std::vector<std::string> startsAndUpdates;
    for (const std::string& line : Journal())
        if (line.find(".Start") != std::string::npos || line.find(".Update") != std::string::npos)
            startsAndUpdates.push_back(line);
    // All Starts come before the first Update, and each group follows execution order. D and E
    // appear in neither, D being inactive and E disabled.
    EXPECT_THAT(startsAndUpdates,
                ElementsAre("B/EarlyRecorder.Start", "A/Recorder.Start", "C/Recorder.Start", "A/LateRecorder.Start",
                            "B/EarlyRecorder.Update", "A/Recorder.Update", "C/Recorder.Update",
                            "A/LateRecorder.Update"));
}

TEST_F(Lifecycle, InactiveAtLoadWakesWhenFirstActivatedAndDisabledStartsWhenEnabled) {
    LoadNow("Lifecycle");
    Run(1);
    Journal().clear();

    EXPECT_EQ(GameObject::Find("D"), nullptr) << "Find covers active objects only";
    GameObject* d = nullptr;
    // GameObject::Find cannot reach D while it is inactive, so the test goes through all
    // Recorders, inactive ones included, and picks D by name.
    for (Recorder* r : engine::Object::FindObjectsOfType<Recorder>(true))
        if (r->name() == "D") d = &r->gameObject();
    ASSERT_NE(d, nullptr);
    d->SetActive(true);
    // Both hooks have run by the time SetActive returns; no frame has passed yet.
    EXPECT_THAT(Journal(), ElementsAre("D/Recorder.Awake", "D/Recorder.OnEnable"));

    Recorder* e = GameObject::Find("E")->GetComponent<Recorder>();
    // E had its Awake at load, since a disabled component on an active object still wakes.
    // Enabling it adds only OnEnable.
    e->SetEnabled(true);
    EXPECT_THAT(Journal(), ElementsAre("D/Recorder.Awake", "D/Recorder.OnEnable", "E/Recorder.OnEnable"));

    Journal().clear();
    Run(1);
    // A behaviour gets its first FixedUpdate in the frame after its Start.
    EXPECT_THAT(JournalOf("D/"), ElementsAre("D/Recorder.Start", "D/Recorder.Update", "D/Recorder.LateUpdate"));
    EXPECT_THAT(JournalOf("E/"), ElementsAre("E/Recorder.Start", "E/Recorder.Update", "E/Recorder.LateUpdate"));

    // Deactivating and reactivating: OnDisable, then OnEnable, never a second Awake or Start.
    Journal().clear();
    d->SetActive(false);
    d->SetActive(true);
    Run(1);
    // The two toggles ran before the frame, so they are the first two lines. Whatever follows is
    // from the frame itself and must hold neither Awake nor Start.
    std::vector<std::string> again = JournalOf("D/");
    EXPECT_EQ(again[0], "D/Recorder.OnDisable");
    EXPECT_EQ(again[1], "D/Recorder.OnEnable");
    EXPECT_EQ(std::count(again.begin(), again.end(), "D/Recorder.Awake"), 0);
    EXPECT_EQ(std::count(again.begin(), again.end(), "D/Recorder.Start"), 0);
}

// SetActive(true) inside OnDisable, or SetActive(false) inside OnEnable: afterwards every
// behaviour's last OnEnable/OnDisable matches whether it runs, and the next real switch reaches
// every one of them.
TEST_F(Lifecycle, SwitchingAnObjectBackFromInsideItsOwnToggleLeavesEveryBehaviourBalanced) {
    struct Case {
        const char* name;
        Flipper::Flip flip;
        bool flipperFirst;
    };
    // The two modes are each tried with the Flipper ahead of the plain Recorder and behind it.
    // This changes how many behaviours the outer switch has already reached when the nested one
    // begins.
    const Case cases[] = {
        {"back on in the first OnDisable", Flipper::Flip::BackOnInOnDisable, true},
        {"back on in the last OnDisable", Flipper::Flip::BackOnInOnDisable, false},
        {"back off in the first OnEnable", Flipper::Flip::BackOffInOnEnable, true},
        {"back off in the last OnEnable", Flipper::Flip::BackOffInOnEnable, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = GameObject::Create("O");
        Flipper* flipper = nullptr;
        if (c.flipperFirst) flipper = go->AddComponent<Flipper>();
        Recorder* plain = go->AddComponent<Recorder>();
        if (!c.flipperFirst) flipper = go->AddComponent<Flipper>();
        GameObject* child = GameObject::Create("Child");
        child->transform().SetParent(&go->transform());
        Recorder* childRecorder = child->AddComponent<Recorder>();
        // One frame gets the Starts out of the way before any switching.
        Run(1);
        const std::pair<const char*, Recorder*> all[] = {
            {"O/Flipper.", flipper}, {"O/Recorder.", plain}, {"Child/Recorder.", childRecorder}};

        // OnEnable can fire only on an object that is off, so this case begins switched off. It is
        // done before arming the Flipper and clearing the journal, which leaves the switch under
        // test as the only one recorded.
        if (c.flip == Flipper::Flip::BackOffInOnEnable) go->SetActive(false);
        flipper->flip = c.flip;
        Journal().clear();
        // Switches to the opposite state: off for the OnDisable cases, on for the OnEnable cases.
        // The armed Flipper then switches back from inside this call.
        go->SetActive(!go->activeSelf());

        // The end state is read from the object and the checks below follow it, so they test that
        // behaviours agree with the object rather than which state won.
        const bool running = go->activeInHierarchy();
        for (const auto& [who, b] : all) {
            SCOPED_TRACE(who);
            // Stays "none" when a behaviour got neither hook. That is balanced too, as when the
            // nested switch came before the outer one reached it, so the check below refuses only
            // a last hook that contradicts the end state.
            std::string last = "none";
            for (const std::string& line : JournalOf(who))
                if (line.ends_with("OnEnable") || line.ends_with("OnDisable")) last = line.substr(line.find('.') + 1);
            EXPECT_EQ(b->isActiveAndEnabled(), running);
            EXPECT_NE(last, running ? "OnDisable" : "OnEnable");
        }
        Journal().clear();
        Run(1);
        // The behaviour must also act on its state: one Update in the frame if it runs, none if it
        // does not. The prefix, such as O/Recorder.Update, leaves out FixedUpdate.
        for (const auto& [who, b] : all)
            EXPECT_EQ(JournalOf(std::string(who) + "Update").size(), running ? 1u : 0u) << who;

        Journal().clear();
        // A real switch with the Flipper disarmed. Each behaviour must get exactly one hook; one
        // left out of step earlier would get none or an extra one.
        go->SetActive(!running);
        for (const auto& [who, b] : all)
            EXPECT_THAT(JournalOf(who), ElementsAre(std::string(who) + (running ? "OnDisable" : "OnEnable")));
        // The next case uses the names O and Child again, so these objects must be gone before it
        // starts or their lines would mix with the new ones.
        engine::Object::Destroy(go);
        Run(1);
    }
}

TEST_F(Lifecycle, InstantiateWakesTheCopyInsideTheCallAndStartsItBeforeItsFirstUpdate) {
    GameObject* original = GameObject::Create("Orig");
    original->AddComponent<Recorder>()->value = 5;
    original->AddComponent<EarlyRecorder>();
    // AddComponent on an active object wakes the component at once, so the order here is the order
    // of adding, with the Recorder ahead.
    EXPECT_THAT(Journal(), ElementsAre("Orig/Recorder.Awake", "Orig/Recorder.OnEnable", "Orig/EarlyRecorder.Awake",
                                       "Orig/EarlyRecorder.OnEnable"));
    Run(1);
    Journal().clear();

    Recorder* copy = engine::Object::Instantiate(*original->GetComponent<Recorder>());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(&copy->gameObject(), original);
    EXPECT_EQ(copy->value, 5) << "fields are copied";
    // The copy's components wake together and so follow execution order: EarlyRecorder at -10
    // comes before Recorder at 0, the reverse of how the original woke.
    EXPECT_THAT(Journal(), ElementsAre("Orig/EarlyRecorder.Awake", "Orig/EarlyRecorder.OnEnable",
                                       "Orig/Recorder.Awake", "Orig/Recorder.OnEnable"));
    Journal().clear();
    Run(1);
    std::vector<std::string> lines = Journal();
    // Gives the position of a line in the frame's journal, or lines.size() if it is absent.
    auto at = [&](const std::string& s) { return std::find(lines.begin(), lines.end(), s) - lines.begin(); };
    // The copy has the original's name; its Start lines come before any Update of the frame.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Orig/Recorder.Start"), 1);
    EXPECT_LT(at("Orig/Recorder.Start"), at("Orig/EarlyRecorder.Update"));
}

TEST_F(Lifecycle, AnInactiveCopyOrTemplateWakesOnlyWhenActivated) {
    GameObject* original = GameObject::Create("Sleeper");
    original->AddComponent<Recorder>();
    original->SetActive(false);
    // Drops the lines from when the original was still active, leaving an empty journal to compare
    // against.
    Journal().clear();
    GameObject* copy = engine::Object::Instantiate(*original);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_TRUE(Journal().empty());
    // The original stays inactive, so the lines that follow can only come from the copy, although
    // both bear the same name.
    copy->SetActive(true);
    EXPECT_THAT(Journal(), ElementsAre("Sleeper/Recorder.Awake", "Sleeper/Recorder.OnEnable"));
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrameAndHandlesReadEmpty) {
    GameObject* victim = GameObject::Create("Victim");
    victim->AddComponent<Recorder>();
    GameObject* child = GameObject::Create("Child");
    child->AddComponent<Recorder>();
    child->transform().SetParent(&victim->transform());
    // Killer is created after Victim and Child, so in the frame of the Destroy call their Update
    // has already run. That is why Update appears in the expected lines and LateUpdate does not.
    Destroyer* destroyer = GameObject::Create("Killer")->AddComponent<Destroyer>();
    // Three kinds of handle are held across the destruction: a reference to the object, one to a
    // component on its child, and a watch. All must report it gone.
    Ref<GameObject> victimRef = victim;
    Ref<Recorder> childRecorder = child->GetComponent<Recorder>();
    engine::LifeWatch watch = victim->Watch();
    Run(1);  // Starts
    Journal().clear();
    // Set only after the first frame, because the Destroyer acts in the first Update that finds a
    // target.
    destroyer->target = victim;

    Run(1);
    EXPECT_TRUE(destroyer->targetSeenInLateUpdate) << "a destroyed object stays until the end of the frame";
    EXPECT_FALSE(victimRef);
    // Only the parent was passed to Destroy; the child and its component go with it.
    EXPECT_FALSE(childRecorder);
    EXPECT_FALSE(watch.alive());
    EXPECT_EQ(GameObject::Find("Child"), nullptr);
    // OnDisable then OnDestroy, the object before its child; no Update after the Destroy call.
    EXPECT_THAT(JournalOf("Victim/"), ElementsAre("Victim/Recorder.FixedUpdate", "Victim/Recorder.Update",
                                                  "Victim/Recorder.OnDisable", "Victim/Recorder.OnDestroy"));
    EXPECT_THAT(JournalOf("Child/"), ElementsAre("Child/Recorder.FixedUpdate", "Child/Recorder.Update",
                                                 "Child/Recorder.OnDisable", "Child/Recorder.OnDestroy"));
}

// destroyRequested reads true for everything under a destroyed object, as the tree is at the
// time it is asked, and what is under it at the end of the frame goes with it.
TEST_F(Lifecycle, DestroyRequestedFollowsTheTreeAsItChangesBeforeTheEndOfTheFrame) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child");
    child->transform().SetParent(&root->transform());
    GameObject* leaver = GameObject::Create("Leaver");
    leaver->transform().SetParent(&child->transform());
    Recorder* onLeaver = leaver->AddComponent<Recorder>();
    GameObject* joiner = GameObject::Create("Joiner");
    Recorder* onJoiner = joiner->AddComponent<Recorder>();
    Run(1);

    // Called between frames, so the tree stays in place until the end of the next Run. The test
    // uses that gap to move objects in and out.
    engine::Object::Destroy(root);
    EXPECT_TRUE(child->destroyRequested());
    EXPECT_TRUE(onLeaver->destroyRequested());
    EXPECT_FALSE(joiner->destroyRequested());

    // Four changes after the request: Leaver moves out, Joiner moves in, a copy of Leaver is made
    // directly under Child, and Made goes under Joiner. A flag stored on each object at the
    // Destroy call would be wrong for all four.
    leaver->transform().SetParent(nullptr);
    joiner->transform().SetParent(&child->transform());
    GameObject* copy = engine::Object::Instantiate(*leaver, &child->transform());
    GameObject* made = GameObject::Create("Made");
    made->transform().SetParent(&joiner->transform());
    EXPECT_FALSE(leaver->destroyRequested()) << "moved out of the destroyed tree";
    EXPECT_FALSE(onLeaver->destroyRequested());
    EXPECT_TRUE(joiner->destroyRequested()) << "moved into it";
    EXPECT_TRUE(onJoiner->destroyRequested());
    EXPECT_TRUE(copy->destroyRequested()) << "copied into it";
    EXPECT_TRUE(made->destroyRequested()) << "put under something moved into it";

    // The raw pointers to the doomed objects must not be used after the frame, so their fate is
    // read through references. Leaver survives and its pointer stays usable.
    Ref<GameObject> leaverRef = leaver, joinerRef = joiner, copyRef = copy, madeRef = made;
    Journal().clear();
    Run(1);
    EXPECT_TRUE(leaverRef);
    EXPECT_FALSE(joinerRef || copyRef || madeRef);
    EXPECT_THAT(JournalOf("Joiner/"), ElementsAre("Joiner/Recorder.OnDisable", "Joiner/Recorder.OnDestroy"))
        << "no Update once it was under the destroyed tree";
    // Leaver ran normally in the same frame, so leaving the tree cancelled its destruction in
    // full, not just the flag.
    EXPECT_FALSE(JournalOf("Leaver/Recorder.Update").empty());
    EXPECT_FALSE(leaver->destroyRequested());
}

TEST_F(Lifecycle, DestroyOfOneComponentLeavesTheObject) {
    GameObject* go = GameObject::Create("Holder");
    Recorder* a = go->AddComponent<Recorder>();
    go->AddComponent<EarlyRecorder>();
    Ref<Recorder> ra = a;
    Journal().clear();
    engine::Object::Destroy(a);
    EXPECT_TRUE(ra) << "until the end of the frame";
    Run(1);
    EXPECT_FALSE(ra);
    ASSERT_NE(go->GetComponent<EarlyRecorder>(), nullptr);
    // components() does not count the Transform, so the EarlyRecorder alone gives 1.
    EXPECT_EQ(go->components().size(), 1u);
    EXPECT_THAT(JournalOf("Holder/Recorder"), ElementsAre("Holder/Recorder.OnDisable", "Holder/Recorder.OnDestroy"));
}

TEST_F(Lifecycle, DestroyWithADelayCountsScaledTime) {
    GameObject* go = GameObject::Create("Later");
    Ref<GameObject> ref = go;
    engine::Time::SetTimeScale(0.5f);
    engine::Object::Destroy(go, 1.0f);
    // Each frame of 0.5 s at scale 0.5 advances scaled time by 0.25 s, so three frames give 0.75 s
    // and the fourth reaches the delay of 1 s. Counted in unscaled time, the object would be gone
    // after two frames.
    Run(3, 0.5);  // 0.75 s of scaled time
    EXPECT_TRUE(ref);
    Run(1, 0.5);  // 1.0 s
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, AnObjectDestroyedInItsOwnAwakeAtLoadGetsNoStartOrUpdate) {
    LoadNow("SelfDestroy");
    // Destruction was requested during the load, yet the object stays active and can be found by
    // name until a frame ends.
    Ref<GameObject> doomed = GameObject::Find("Doomed");
    ASSERT_TRUE(doomed) << "it is still there until the end of the next frame";
    Run(2);
    EXPECT_FALSE(doomed);
    // Its components ran Awake and OnEnable, then OnDisable and OnDestroy, nothing between.
    EXPECT_THAT(JournalOf("Doomed/"),
                ElementsAre("Doomed/SelfDestroyer.Awake", "Doomed/Recorder.Awake", "Doomed/Recorder.OnEnable",
                            "Doomed/Recorder.OnDisable", "Doomed/Recorder.OnDestroy"));
    // Shows that updates did run in these frames, so Doomed's missing lines are not due to an idle
    // world.
    EXPECT_FALSE(JournalOf("Keeper/Recorder.Update").empty());
}

TEST_F(Lifecycle, APersistentSingletonsLaterCopyRunsAwakeThenDestroysItsOwnObject) {
    LoadNow("ProfileFirst");
    TestProfile* first = TestProfile::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->label, "first");
    EXPECT_EQ(first->transform().parent(), nullptr) << "the first copy moves to the top level";
    // Kept across the scene change to show that the first copy itself survives, not just that some
    // instance exists.
    Ref<TestProfile> firstRef = first;

    // Only asks for the load. The frame still runs with the old scene, then the new one is loaded
    // and its profile wakes within the same Run.
    engine::SceneManager::LoadScene("ProfileAgain");
    Run(1);  // the load happens at the end of this frame
    EXPECT_THAT(JournalOf("Profile("), ElementsAre("Profile(first).Awake later=no", "Profile(second).Awake later=yes"));
    EXPECT_EQ(GameObject::Find("Holder"), nullptr) << "the first copy's old parent went with its scene";
    // The later copy is alive at this point, but Instance() must keep answering with the first.
    EXPECT_EQ(TestProfile::Instance(), first);
    Run(1);  // the later copy is destroyed at the end of this frame
    EXPECT_TRUE(firstRef);
    // The search counts one profile again, and the journal below shows that the second was the one
    // destroyed.
    EXPECT_EQ(engine::Object::FindObjectsOfType<TestProfile>().size(), 1u);
    EXPECT_THAT(JournalOf("Profile("), ElementsAre("Profile(first).Awake later=no", "Profile(second).Awake later=yes",
                                                   "Profile(second).OnDestroy"));
    EXPECT_NE(GameObject::Find("Level2"), nullptr);
}

TEST_F(Lifecycle, SceneSingletonFindsItsInstanceAgainAfterTheCachedOneIsDestroyed) {
    // With no manager in the world, Instance() returns null.
    EXPECT_EQ(TestManager::Instance(), nullptr);
    TestManager* a = GameObject::Create("M1")->AddComponent<TestManager>();
    EXPECT_EQ(TestManager::Instance(), a);
    TestManager* b = GameObject::Create("M2")->AddComponent<TestManager>();
    EXPECT_EQ(TestManager::Instance(), a) << "cached";
    // Takes away the object behind the cached answer. The next Instance() call after the frame
    // must not return the dead component but search again and find b.
    engine::Object::Destroy(&a->gameObject());
    Run(1);
    EXPECT_EQ(TestManager::Instance(), b);
}

TEST_F(Lifecycle, InstantiateCopiesReferencesIntoTheCopyAndKeepsOutsideOnes) {
    LoadNow("Links");
    Linker* original = engine::Object::FindObjectOfType<Linker>();
    ASSERT_NE(original, nullptr);
    // All four references have to be set by the load first; otherwise the comparisons below could
    // pass on two empty ones.
    ASSERT_TRUE(original->child && original->childRecorder && original->self && original->outside);
    EXPECT_EQ(original->childRecorder->value, 7);
    EXPECT_EQ(original->spawn.name, "Crate");
    EXPECT_EQ(original->gameObject().layer(), 8);
    EXPECT_EQ(original->tag(), "Player");

    Linker* copy = engine::Object::Instantiate(*original);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->awakeCount, 1);
    EXPECT_EQ(copy->self.get(), &copy->gameObject());
    // The copied reference must lead to the copy's own child, checked through the hierarchy, and
    // the next line shows that it is not the original's child.
    EXPECT_EQ(copy->child->transform().parent(), &copy->transform());
    EXPECT_NE(copy->child.get(), original->child.get());
    EXPECT_EQ(copy->childRecorder.get(), copy->child->GetComponent<Recorder>());
    EXPECT_EQ(copy->outside.get(), original->outside.get()) << "a reference out of the copied tree stays";
    EXPECT_EQ(copy->spawn, original->spawn);
    EXPECT_EQ(copy->gameObject().layer(), 8);
    glm::vec3 p = copy->transform().position();
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
    EXPECT_NEAR(p.z, 3, 1e-5);
    EXPECT_NEAR(copy->transform().forward().x, 1, 1e-5) << "rotation [0, 90, 0] faces +X";

    // A template copy: ids are local to the template file.
    Linker* crate = engine::Object::InstantiateAs<Linker>(copy->spawn, {5, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->self.get(), &crate->gameObject());
    ASSERT_TRUE(crate->child);
    EXPECT_EQ(crate->child->name(), "Lid");
    EXPECT_EQ(crate->child->GetComponent<Recorder>()->value, 3);
    EXPECT_NEAR(crate->transform().position().x, 5, 1e-6);
    EXPECT_EQ(crate->tag(), "Pickup");
}

TEST_F(Lifecycle, ABadTemplateIsRefusedWithNothingCreated) {
    LogCapture log;
    // Compared again after all three refusals: a template that fails must not leave even its root
    // object in the world.
    std::size_t before = world_->objectCount();
    GameObject* copy = engine::Object::Instantiate(engine::TemplateRef{"BrokenCrate"});
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(world_->objectCount(), before);
    // The message names the file, the path to the field inside it, and the id that matched no
    // object, enough to find the bad entry by hand.
    EXPECT_TRUE(log.AnyErrorContains("templates/BrokenCrate.json: /components/0/fields/child: no object has the id 99"));
    EXPECT_EQ(engine::Object::Instantiate(engine::TemplateRef{"NoSuchCrate"}), nullptr);
    EXPECT_TRUE(log.AnyErrorContains("NoSuchCrate"));
    // Here the text itself fails to parse, and the parser's line, column and reason are passed on
    // behind the file name.
    EXPECT_EQ(engine::Object::Instantiate(engine::TemplateRef{"HugeCrate"}), nullptr);
    EXPECT_TRUE(log.AnyErrorContains("templates/HugeCrate.json: parse error at line 1, column 53: number overflow"))
        << ::testing::PrintToString(log.Errors());
    EXPECT_EQ(world_->objectCount(), before);
}

TEST_F(Lifecycle, SearchesCoverActiveObjectsWhateverEnabledUnlessAskedForInactive) {
    GameObject* root = GameObject::Create("Root");
    // Hidden goes under Root before Shown. In depth-first order it is met first, so a search that
    // includes inactive objects must return its Recorder and one that does not must pass over it.
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->transform().SetParent(&root->transform());
    Recorder* hiddenRecorder = hidden->AddComponent<Recorder>();
    hidden->SetActive(false);
    GameObject* shown = GameObject::Create("Shown");
    shown->SetTag("Enemy");
    shown->transform().SetParent(&root->transform());
    Recorder* disabled = shown->AddComponent<Recorder>();
    // Shown is active but its Recorder is disabled, which separates the two switches: the searches
    // look at the object's state only.
    disabled->SetEnabled(false);

    EXPECT_EQ(engine::Object::FindObjectOfType<Recorder>(), disabled) << "enabled does not matter";
    EXPECT_EQ(engine::Object::FindObjectOfType<Recorder>(true), hiddenRecorder) << "scene order, depth first";
    EXPECT_EQ(engine::Object::FindObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(engine::Object::FindObjectsOfType<Recorder>(true).size(), 2u);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), disabled);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), hiddenRecorder);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 2u);
    EXPECT_EQ(GameObject::FindWithTag("Enemy"), shown);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy").size(), 1u);
    // The rules differ by call: GameObject::Find skips inactive objects, Transform::Find on a
    // direct child does not, and FindInChildren skips them unless passed true.
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
    EXPECT_EQ(root->transform().Find("Hidden"), &hidden->transform()) << "a child by name, inactive included";
    EXPECT_EQ(root->transform().FindInChildren("Hidden"), nullptr);
    EXPECT_EQ(root->transform().FindInChildren("Hidden", true), &hidden->transform());

    // Added only now so that the upward searches have something to find on Root, which has no
    // Recorder.
    Linker* onRoot = root->AddComponent<Linker>();
    EXPECT_EQ(disabled->GetComponentInParent<Linker>(), onRoot);
    EXPECT_EQ(hiddenRecorder->GetComponentInParent<Linker>(), onRoot) << "the inactive object itself is skipped";
    // The search upwards starts at the object itself. Hidden is inactive and skipped, and Root has
    // no Recorder, so the result is null; with true, the starting object's own Recorder is the
    // first match.
    EXPECT_EQ(hiddenRecorder->GetComponentInParent<Recorder>(), nullptr);
    EXPECT_EQ(hiddenRecorder->GetComponentInParent<Recorder>(true), hiddenRecorder);
}

TEST_F(Lifecycle, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetRotation(glm::quat(glm::radians(glm::vec3(0, 90, 0))));
    parent->transform().SetLocalScale({2, 2, 2});
    GameObject* a = GameObject::Create("A");
    a->transform().SetPosition({0, 0, 5});
    // True keeps the world pose. Under a parent scaled by 2, A's local scale has to become 0.5 for
    // its world scale to stay 1.
    a->transform().SetParent(&parent->transform(), true);
    EXPECT_NEAR(glm::distance(a->transform().position(), glm::vec3(0, 0, 5)), 0, 1e-4);
    EXPECT_NEAR(a->transform().lossyScale().x, 1, 1e-5);

    GameObject* b = GameObject::Create("B");
    b->transform().SetLocalPosition({0, 0, 1});
    // False keeps the local pose, so B moves in the world: local (0, 0, 1) is turned to +X,
    // doubled to 2, and added to the parent's x of 10, giving 12.
    b->transform().SetParent(&parent->transform(), false);
    EXPECT_NEAR(glm::distance(b->transform().localPosition(), glm::vec3(0, 0, 1)), 0, 1e-6);
    // Local +Z of a parent turned 90° about Y is world +X, scaled by 2.
    EXPECT_NEAR(glm::distance(b->transform().position(), glm::vec3(12, 0, 0)), 0, 1e-4);
    EXPECT_EQ(parent->transform().childCount(), 2);
    // Children keep the order in which they were attached: A is 0 and B is 1.
    EXPECT_EQ(parent->transform().GetChild(1), &b->transform());

    // B stands at (12, 0, 0), so the target lies straight along world +Z. The result must hold in
    // world space although the parent is turned by 90 degrees.
    b->transform().LookAt({12, 0, 10});
    EXPECT_NEAR(glm::distance(b->transform().forward(), glm::vec3(0, 0, 1)), 0, 1e-4);

    // A parent cannot go under its own child.
    LogCapture log;
    // B is already a child of Parent, so this would close a loop in the tree. The call changes
    // nothing and logs an error.
    parent->transform().SetParent(&b->transform());
    EXPECT_EQ(parent->transform().parent(), nullptr);
    EXPECT_FALSE(log.Errors().empty());

    // Moving an active object under an inactive one switches it off.
    a->AddComponent<Recorder>();
    // Clears the Awake and OnEnable that AddComponent just caused, leaving only what the move
    // brings about.
    Journal().clear();
    GameObject* off = GameObject::Create("Off");
    off->SetActive(false);
    a->transform().SetParent(&off->transform());
    EXPECT_FALSE(a->activeInHierarchy());
    EXPECT_THAT(Journal(), ElementsAre("A/Recorder.OnDisable"));
}

}  // namespace
}  // namespace enginetest
