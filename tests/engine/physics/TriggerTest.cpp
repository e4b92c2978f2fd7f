// Trigger events: enter, stay and exit per listening behaviour, through switching colliders,
// objects and behaviours off and on, destruction, bodies, two triggers and the layer matrix.

#include <algorithm>
#include <functional>

#include "PhysicsTestSupport.h"

namespace physicstest {
namespace {

using engine::GameObject;

// A static trigger box "Zone" (2 m, at the origin) and a ball "Ball" (0.5 m radius, on a
// kinematic body) 5 m away, each with a TriggerLog. `in` and `out` teleport the ball.
struct Stage {
    GameObject* zone = nullptr;
    GameObject* ball = nullptr;
    engine::BoxCollider* zoneBox = nullptr;
    engine::SphereCollider* ballSphere = nullptr;
    engine::Rigidbody* ballBody = nullptr;
    TriggerLog* zoneLog = nullptr;
    TriggerLog* ballLog = nullptr;

    void in() const { ball->transform().SetPosition({0, 0, 0}); }
    void out() const { ball->transform().SetPosition({5, 0, 0}); }
};

using Action = std::function<void(Stage&)>;

struct Scenario {
    const char* name;
    Action setup;                  // after the stage is built, before the first frame
    std::vector<Action> beforeStep;  // run before each frame (one physics step each)
    // What was heard in each step, the step's events joined by ", ".
    std::vector<std::string> heard;
};

void PrintTo(const Scenario& scenario, std::ostream* os) { *os << scenario.name; }

const Action kNothing = [](Stage&) {};
const Action kIn = [](Stage& s) { s.in(); };
const Action kOut = [](Stage& s) { s.out(); };

const char* const kBothEnter = "Zone Enter Ball, Ball Enter Zone";
const char* const kBothStay = "Zone Stay Ball, Ball Stay Zone";
const char* const kBothExit = "Zone Exit Ball, Ball Exit Zone";

class Triggers : public PhysicsTest, public ::testing::WithParamInterface<Scenario> {
protected:
    Stage Build() {
        Stage s;
        s.zone = Make("Zone", {0, 0, 0});
        s.zoneBox = AddBox(s.zone, glm::vec3(2.0f), true);
        s.zoneLog = s.zone->AddComponent<TriggerLog>();
        s.ball = Make("Ball", {5, 0, 0});
        s.ballSphere = AddSphere(s.ball, 0.5f);
        s.ballBody = AddBody(s.ball, true);
        s.ballLog = s.ball->AddComponent<TriggerLog>();
        return s;
    }

    // Runs the actions, one step after each, and returns what each step heard.
    std::vector<std::string> Play(Stage& s, const std::vector<Action>& actions) {
        std::vector<std::string> heard;
        for (const Action& a : actions) {
            a(s);
            TriggerLines().clear();
            Steps(1);
            std::string line;
            for (const std::string& l : TriggerLines()) line += (line.empty() ? "" : ", ") + l;
            heard.push_back(line);
        }
        return heard;
    }
};

TEST_P(Triggers, HearWhatTheRulesSay) {
    const Scenario& scenario = GetParam();
    Stage s = Build();
    scenario.setup(s);
    EXPECT_THAT(Play(s, scenario.beforeStep), ::testing::ElementsAreArray(scenario.heard));
}

const Scenario kScenarios[] = {
    {"EnterStayExit", kNothing, {kIn, kNothing, kOut, kNothing}, {kBothEnter, kBothStay, kBothExit, ""}},

    {"ColliderOffAndOnBetweenTwoStepsGivesAFreshEnterAndNoExit", kNothing,
     {kIn, kNothing,
      [](Stage& s) {
          s.ballSphere->SetEnabled(false);
          s.ballSphere->SetEnabled(true);
      },
      kNothing},
     {kBothEnter, kBothStay, kBothEnter, kBothStay}},

    {"ColliderOffWhileOverlappingGivesNoExitAndOnAgainAnEnter", kNothing,
     {kIn, [](Stage& s) { s.ballSphere->SetEnabled(false); }, kNothing,
      [](Stage& s) { s.ballSphere->SetEnabled(true); }, kNothing},
     {kBothEnter, "", "", kBothEnter, kBothStay}},

    {"ObjectDeactivatedWhileOverlappingGivesNoExit", kNothing,
     {kIn, [](Stage& s) { s.ball->SetActive(false); }, kNothing, [](Stage& s) { s.ball->SetActive(true); }},
     {kBothEnter, "", "", kBothEnter}},

    // Destroy takes effect at the end of the frame: that frame's step still sees the ball, but
    // the ball's own behaviour, on its way out, hears no more.
    {"DestroyedWhileOverlappingGivesNoExit", kNothing,
     {kIn, [](Stage& s) { engine::Object::Destroy(s.ball); }, kNothing, kNothing},
     {kBothEnter, "Zone Stay Ball", "", ""}},

    {"DestroyedColliderComponentGivesNoExit", kNothing,
     {kIn, [](Stage& s) { engine::Object::Destroy(s.zoneBox); }, kNothing, kOut},
     {kBothEnter, kBothStay, "", ""}},

    {"BehaviourEnabledMidOverlapHearsTheEnterAtTheNextStep", [](Stage& s) { s.zoneLog->SetEnabled(false); },
     {kIn, kNothing, [](Stage& s) { s.zoneLog->SetEnabled(true); }, kNothing},
     {"Ball Enter Zone", "Ball Stay Zone", "Zone Enter Ball, Ball Stay Zone", kBothStay}},

    {"BehaviourDisabledMidOverlapHearsNoExitNorAnythingOnceBack", kNothing,
     {kIn, [](Stage& s) { s.zoneLog->SetEnabled(false); }, kOut, [](Stage& s) { s.zoneLog->SetEnabled(true); },
      kNothing},
     {kBothEnter, "Ball Stay Zone", "Ball Exit Zone", "", ""}},

    {"BehaviourOffAndOnBetweenTwoStepsHearsAFreshEnter", kNothing,
     {kIn, kNothing,
      [](Stage& s) {
          s.zoneLog->SetEnabled(false);
          s.zoneLog->SetEnabled(true);
      },
      kNothing},
     {kBothEnter, kBothStay, "Zone Enter Ball, Ball Stay Zone", kBothStay}},

    {"TwoTriggersMeet", [](Stage& s) { s.ballSphere->isTrigger = true; }, {kIn, kNothing, kOut},
     {kBothEnter, kBothStay, kBothExit}},

    {"TriggerOnOneDynamicBodyAndColliderOnAnother",
     [](Stage& s) {
         s.ballBody->isKinematic = false;
         s.zone->AddComponent<engine::Rigidbody>();
     },
     {kIn, kNothing, kOut}, {kBothEnter, kBothStay, kBothExit}},

    {"TwoStaticCollidersNeverMeet", [](Stage& s) { engine::Object::Destroy(s.ballBody); }, {kNothing, kIn, kNothing},
     {"", "", ""}},

    {"PartsOfOneBodyDoNotTriggerEachOther",
     [](Stage& s) {
         s.ball->transform().SetPosition({0, 0, 0});
         s.zone->transform().SetParent(&s.ball->transform());
     },
     {kNothing, kNothing}, {"", ""}},

    {"LayersThatDoNotMeetDoNotTrigger",
     [](Stage& s) {
         s.ball->SetLayer(engine::Layers::NameToLayer("Player"));
         s.zone->SetLayer(engine::Layers::NameToLayer("Enemy"));
         engine::Physics::IgnoreLayerCollision(8, 9);
     },
     {kIn, kNothing, [](Stage&) { engine::Physics::IgnoreLayerCollision(9, 8, false); }, kNothing},
     {"", "", kBothEnter, kBothStay}},

    {"LayersTheContentMatrixKeepsApartDoNotTrigger",
     [](Stage& s) { s.ball->SetLayer(engine::Layers::NameToLayer("Ghost")); }, {kIn, kNothing}, {"", ""}},

    {"EachColliderOfABodyIsAPairOfItsOwn",
     [](Stage& s) {
         engine::SphereCollider* second = s.ball->AddComponent<engine::SphereCollider>();
         second->radius = 0.25f;
     },
     {kIn, kOut},
     {"Zone Enter Ball, Ball Enter Zone, Zone Enter Ball, Ball Enter Zone",
      "Zone Exit Ball, Ball Exit Zone, Zone Exit Ball, Ball Exit Zone"}},

    {"AChildColliderOfABodyTriggersForItsOwnObject",
     [](Stage& s) {
         engine::Object::Destroy(s.ballSphere);
         GameObject* hand = engine::GameObject::Create("Hand");
         hand->transform().SetParent(&s.ball->transform(), false);
         hand->transform().SetLocalPosition({0, 2, 0});
         hand->AddComponent<engine::SphereCollider>()->radius = 0.5f;
         hand->AddComponent<TriggerLog>();
     },
     {kNothing, [](Stage& s) { s.ball->transform().SetPosition({0, -2, 0}); }, kNothing},
     {"", "Zone Enter Hand, Hand Enter Zone", "Zone Stay Hand, Hand Stay Zone"}},
};

INSTANTIATE_TEST_SUITE_P(Rules, Triggers, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

using TriggerEvents = PhysicsTest;

TEST_F(TriggerEvents, ASleepingBodyStillOverlaps) {
    GameObject* zone = Make("Zone", {0, 0, 0});
    AddBox(zone, glm::vec3(2.0f), true);
    zone->AddComponent<TriggerLog>();
    GameObject* ball = Make("Ball", {0, 0, 0});
    AddSphere(ball, 0.5f);
    engine::Rigidbody* body = AddBody(ball);
    Steps(1);
    body->Sleep();
    TriggerLines().clear();
    Steps(3);
    EXPECT_TRUE(body->IsSleeping());
    EXPECT_THAT(TriggerLines(), ::testing::ElementsAre("Zone Stay Ball", "Zone Stay Ball", "Zone Stay Ball"));
}

// The hooks run inside the physics step, where deltaTime reads the fixed step.
TEST_F(TriggerEvents, HooksReadTheFixedStepAsDeltaTime) {
    GameObject* zone = Make("Zone", {0, 0, 0});
    AddBox(zone, glm::vec3(2.0f), true);
    TriggerLog* log = zone->AddComponent<TriggerLog>();
    GameObject* ball = Make("Ball", {0, 0, 0});
    AddSphere(ball, 0.5f);
    AddBody(ball, true);
    world_->Step(0.05);  // two steps and a half
    ASSERT_EQ(TriggerLines().size(), 2u);
    EXPECT_FLOAT_EQ(log->deltaTimeSeen, 0.02f);
}

// Two dynamic bodies driving along z on parallel lines, one overtaking the other: the fast one
// ("Fast") carries a wide trigger beside its solid box, the slow one ("Slow") a solid box and a
// trigger child ("Ahead") in front of it. Each frame the fast body's velocity is set and its x
// written (drifting towards the other line), as a car steering between lanes does.
class Driver : public engine::Behaviour {
    ENGINE_COMPONENT(Driver, engine::Behaviour)
public:
    float speed = 0.0f;
    float lane = 0.0f;
    void LateUpdate() override {
        GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, -speed});
        glm::vec3 p = transform().position();
        p.x += (lane - p.x) * 0.1f;
        transform().SetPosition(p);
    }
};

TEST_F(TriggerEvents, TriggersOnTwoMovingBodiesMeetEachOtherAndTheirSolidParts) {
    GameObject* fast = Make("Fast", {-1, 0, 10});
    AddBox(fast, {2, 1, 4});
    AddBox(fast, {9, 1, 5}, true);
    engine::Rigidbody* fastBody = AddBody(fast);
    fastBody->constraints = engine::RigidbodyConstraints::FreezePositionY | engine::RigidbodyConstraints::FreezeRotation;
    Driver* driver = fast->AddComponent<Driver>();
    driver->speed = 20.0f;
    fast->AddComponent<TriggerLog>();

    GameObject* slow = Make("Slow", {5, 0, 0});
    AddBox(slow, {2, 1, 4});
    engine::Rigidbody* slowBody = AddBody(slow);
    slowBody->constraints = engine::RigidbodyConstraints::FreezePositionX | engine::RigidbodyConstraints::FreezePositionY |
                            engine::RigidbodyConstraints::FreezeRotation;
    slowBody->SetVelocity({0, 0, -5});
    GameObject* ahead = Make("Ahead", {0, 0, 0}, &slow->transform());
    ahead->transform().SetLocalPosition({-2, 0, -8});
    AddBox(ahead, {10, 1, 2}, true);
    ahead->AddComponent<TriggerLog>();

    std::vector<std::string> heard;
    for (int i = 0; i < 150; ++i) {
        TriggerLines().clear();
        Steps(1);
        for (const std::string& line : TriggerLines())
            if (line.find("Stay") == std::string::npos && (heard.empty() || heard.back() != line)) heard.push_back(line);
    }
    // The wide trigger meets the slow body alongside and its trigger ahead, then leaves both.
    EXPECT_THAT(heard, ::testing::IsSupersetOf({"Fast Enter Slow", "Fast Exit Slow", "Fast Enter Ahead",
                                                "Ahead Enter Fast", "Fast Exit Ahead", "Ahead Exit Fast"}));
    EXPECT_LT(std::find(heard.begin(), heard.end(), "Fast Enter Slow") - heard.begin(),
              std::find(heard.begin(), heard.end(), "Fast Exit Slow") - heard.begin());
    EXPECT_EQ(slow->transform().position().x, 5.0f) << "the slow body kept its line";
    EXPECT_NEAR(slowBody->velocity().z, -5.0f, 1e-4f) << "and its speed: nothing touched it";
    EXPECT_LT(fast->transform().position().z, slow->transform().position().z - 20.0f) << "the fast one got past";
}

// A hook that switches the other collider off stops that pair's later events of the step.
class SwitchOffOnEnter : public engine::Behaviour {
    ENGINE_COMPONENT(SwitchOffOnEnter, engine::Behaviour)
public:
    void OnTriggerEnter(engine::Collider& other) override { other.SetEnabled(false); }
};

TEST_F(TriggerEvents, AColliderSwitchedOffByAHookHearsNothingMoreThatStep) {
    GameObject* zone = Make("Zone", {0, 0, 0});
    AddBox(zone, glm::vec3(2.0f), true);
    zone->AddComponent<SwitchOffOnEnter>();
    GameObject* ball = Make("Ball", {0, 0, 0});
    AddSphere(ball, 0.5f);
    AddBody(ball, true);
    ball->AddComponent<TriggerLog>();
    Steps(2);
    EXPECT_THAT(TriggerLines(), ::testing::IsEmpty());
}

// A zone that collects what enters it by switching its object off.
class Collector : public engine::Behaviour {
    ENGINE_COMPONENT(Collector, engine::Behaviour)
public:
    int collected = 0;
    void OnTriggerEnter(engine::Collider& other) override {
        ++collected;
        other.gameObject().SetActive(false);
    }
};

// Drops a coin (a kinematic ball) at the origin in its first FixedUpdate.
class CoinDropper : public engine::Behaviour {
    ENGINE_COMPONENT(CoinDropper, engine::Behaviour)
public:
    void FixedUpdate() override {
        if (dropped) return;
        dropped = true;
        GameObject* coin = GameObject::Create("Coin");
        coin->AddComponent<engine::SphereCollider>()->radius = 0.25f;
        coin->AddComponent<engine::Rigidbody>()->isKinematic = true;
        coin->AddComponent<TriggerLog>();
    }
    bool dropped = false;
};

TEST_F(TriggerEvents, ObjectsMadeInFixedUpdateAndSwitchedOffByAHookAreHandled) {
    GameObject* zone = Make("Zone", {0, 0, 0});
    AddBox(zone, glm::vec3(2.0f), true);
    Collector* collector = zone->AddComponent<Collector>();
    zone->AddComponent<CoinDropper>();
    Steps(1);  // Start
    Steps(1);  // the coin is made, meets the zone in the same step and is collected
    EXPECT_EQ(collector->collected, 1);
    GameObject* coin = GameObject::Find("Coin");
    EXPECT_EQ(coin, nullptr) << "switched off";
    EXPECT_THAT(TriggerLines(), ::testing::IsEmpty()) << "the coin, switched off first, hears nothing";
    Steps(3);
    EXPECT_EQ(collector->collected, 1);
    EXPECT_FALSE(engine::Physics::Raycast({0, 5, 0}, {0, -1, 0}));
}

}  // namespace
}  // namespace physicstest
