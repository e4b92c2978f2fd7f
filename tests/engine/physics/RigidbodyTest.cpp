// Rigid bodies: gravity, our drag, constraints, the force modes, torque, explosions, kinematic
// moves, transform writes, contacts, sleep, inactive objects, re-parenting and determinism.

#include "../EngineTestSupport.h"
#include "PhysicsTestSupport.h"

namespace physicstest {
namespace {

using engine::ForceMode;
using engine::GameObject;
using engine::Rigidbody;
using engine::RigidbodyConstraints;

// Base of the body tests. The world has no gravity until a test sets it, so a ball moves only by
// what the test does to it.
class Bodies : public PhysicsTest {
protected:
    // A dynamic ball without drag, at `position`.
    Rigidbody* Ball(glm::vec3 position, const std::string& name = "Ball") {
        GameObject* go = Make(name, position);
        AddSphere(go, 0.5f);
        Rigidbody* body = AddBody(go);
        // Without this the spin would decay by itself, and exact checks on angular velocity would
        // need to allow for it.
        body->angularDrag = 0.0f;
        return body;
    }
};

// One fall: the gravity along y, whether the body obeys it, and the number of 0.02 s steps.
struct Fall {
    float gravity;
    bool useGravity;
    int steps;
};

class Falling : public Bodies, public ::testing::WithParamInterface<Fall> {};

// Semi-implicit Euler: v_n = g·dt·n and y_n = y0 + g·dt²·n(n+1)/2.
TEST_P(Falling, FallsByGravityEachStep) {
    const Fall f = GetParam();
    // Set through the static interface, where the other tests here call the world directly; the
    // fall shows that it reaches the fixture's world.
    engine::Physics::SetGravity({0.0f, f.gravity, 0.0f});
    Rigidbody* body = Ball({0, 10, 0});
    body->useGravity = f.useGravity;
    Steps(f.steps);
    // For 25 steps at -9.81 the speed is -9.81 × 0.5 = -4.905, and the drop is 9.81 × 0.0004 × 325
    // = 1.2753, ending at y 8.7247. Velocity is updated before position, so even the first step
    // moves the body, by 0.0039 m.
    const float g = f.useGravity ? f.gravity : 0.0f;
    const float n = static_cast<float>(f.steps);
    EXPECT_NEAR(body->velocity().y, g * kStep * n, 1e-4f);
    EXPECT_NEAR(body->transform().position().y, 10.0f + g * kStep * kStep * n * (n + 1.0f) / 2.0f, 1e-4f);
    EXPECT_EQ(body->transform().position().x, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Gravity, Falling,
                         ::testing::Values(Fall{-9.81f, true, 1}, Fall{-9.81f, true, 2}, Fall{-9.81f, true, 25},
                                           Fall{-20.0f, true, 10}, Fall{-9.81f, false, 10}));

// The parameter is the linear drag; 150 is large enough to expose a formula that is stable only
// for small steps.
class Dragging : public Bodies, public ::testing::WithParamInterface<float> {};

// v *= 1 / (1 + drag·dt) each step: never reverses, never blows up, whatever the drag.
TEST_P(Dragging, SlowsByOurDragEachStep) {
    const float drag = GetParam();
    Rigidbody* body = Ball({0, 0, 0});
    body->drag = drag;
    body->SetVelocity({10, 0, 0});
    float expectedV = 10.0f;
    float expectedX = 0.0f;
    for (int i = 0; i < 5; ++i) {
        Steps(1);
        // At drag 150 the divisor is 1 + 150 × 0.02 = 4, so the speed goes 10, 2.5, 0.625.
        // Multiplying by 1 - drag × dt instead would give a factor of -2 and turn the ball round.
        // Drag comes before the move, so the first step covers 2.5 × 0.02 = 0.05 m.
        expectedV /= 1.0f + drag * kStep;
        expectedX += expectedV * kStep;
        EXPECT_NEAR(body->velocity().x, expectedV, 1e-4f * 10.0f) << "step " << i + 1;
        EXPECT_GT(body->velocity().x, 0.0f);
    }
    EXPECT_NEAR(body->transform().position().x, expectedX, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Drag, Dragging, ::testing::Values(0.0f, 1.0f, 150.0f));

TEST_F(Bodies, FrozenAxesStayWhereTheyWere) {
    world_->SetGravity({0, -9.81f, 0});
    Rigidbody* body = Ball({1, 2, 3});
    body->constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezePositionZ |
                        RigidbodyConstraints::FreezeRotation;
    // The y and z parts and the torque below push against frozen axes and must have no effect;
    // only x may move, by 10 × 0.02 = 0.2 m. The frozen values are compared exactly, as even a
    // tiny drift would count as movement.
    body->SetVelocity({1, 5, 1});
    body->AddTorque({0, 3, 0}, ForceMode::VelocityChange);
    Steps(10);
    const glm::vec3 p = body->transform().position();
    EXPECT_EQ(p.y, 2.0f);
    EXPECT_EQ(p.z, 3.0f);
    EXPECT_NEAR(p.x, 1.0f + 10 * kStep, 1e-4f) << "the free axis still moves";
    EXPECT_EQ(body->velocity().y, 0.0f);
    EXPECT_EQ(body->transform().rotation(), glm::quat(1, 0, 0, 0));

    // The 5 m/s given to the frozen axis must not come back: it would lift the body 0.1 m in this
    // step, where gravity alone lowers it.
    body->constraints = RigidbodyConstraints::None;
    Steps(1);
    EXPECT_LT(body->transform().position().y, 2.0f) << "freed, it falls";
}

struct Push {
    ForceMode mode;
    float expectedDv;  // for (4, 0, 0) on 2 kg over one 0.02 s step
};

// Runs the same push of 4 along x on 2 kg in each mode. Force and Impulse divide by the mass,
// Acceleration and VelocityChange do not; Force and Acceleration are also multiplied by the step
// length. That gives 0.04, 0.08, 2 and 4 m/s.
class Pushing : public Bodies, public ::testing::WithParamInterface<Push> {};

TEST_P(Pushing, ChangesVelocityByItsMode) {
    Rigidbody* body = Ball({0, 0, 0});
    body->mass = 2.0f;
    Steps(1);
    body->AddForce({4, 0, 0}, GetParam().mode);
    EXPECT_EQ(body->velocity().x, 0.0f) << "forces apply at the next step";
    Steps(1);
    EXPECT_NEAR(body->velocity().x, GetParam().expectedDv, 1e-5f);
    // A second step without a new AddForce: a push that stayed queued would double the change.
    Steps(1);
    EXPECT_NEAR(body->velocity().x, GetParam().expectedDv, 1e-5f) << "a force lasts one step";
}

INSTANTIATE_TEST_SUITE_P(ForceModes, Pushing,
                         ::testing::Values(Push{ForceMode::Force, 4.0f / 2.0f * 0.02f},
                                           Push{ForceMode::Acceleration, 4.0f * 0.02f},
                                           Push{ForceMode::Impulse, 4.0f / 2.0f},
                                           Push{ForceMode::VelocityChange, 4.0f}));

TEST_F(Bodies, RelativeForceAndTorqueUseTheBodysAxes) {
    GameObject* go = Make("Crate", {0, 0, 0});
    // The box sets the inertia the torque check relies on: for a 1 m cube of 1 kg it is (1 + 1) /
    // 12 = 1/6. A ball would turn at another rate.
    AddBox(go, glm::vec3(1.0f));
    Rigidbody* body = AddBody(go);
    body->angularDrag = 0.0f;
    go->transform().SetEulerAngles({0, 90, 0});  // forward (+z) now points along +x
    // No step runs between the rotation and these calls, yet both must act along the turned axes.
    // The torque about local z therefore shows up about world x, as 0.5 × 6 × 0.02 = 0.06 rad/s.
    body->AddRelativeForce({0, 0, 1}, ForceMode::VelocityChange);
    // A unit cube of 1 kg turns at torque × 6 (inertia 1/6) per second of torque.
    body->AddRelativeTorque({0, 0, 0.5f}, ForceMode::Force);
    Steps(1);
    EXPECT_NEAR(body->velocity().x, 1.0f, 1e-5f);
    EXPECT_NEAR(body->velocity().z, 0.0f, 1e-5f);
    EXPECT_NEAR(body->angularVelocity().x, 0.5f * 6.0f * kStep, 1e-4f);
    EXPECT_NEAR(body->angularVelocity().z, 0.0f, 1e-5f);
}

TEST_F(Bodies, ExplosionsPushAwayAndFallOffWithDistance) {
    Rigidbody* near = Ball({1, 0, 0}, "Near");
    Rigidbody* far = Ball({-3, 0, 0}, "Far");
    Rigidbody* outside = Ball({0, 0, 5}, "Outside");
    Rigidbody* lifted = Ball({2, 0, -10}, "Lifted");
    // Strength falls linearly to zero at the radius of 4 and is measured to the body's centre: at
    // 1 m, 100 × (1 - 1/4) = 75. Measured to the near ball's surface, 0.5 m away, it would be
    // 87.5.
    for (Rigidbody* b : {near, far, outside}) b->AddExplosionForce(100.0f, {0, 0, 0}, 4.0f, 0.0f, ForceMode::VelocityChange);
    // A radius of 0 switches the falloff off, so the full 10 arrives. The upward shift of 2 lowers
    // the apparent source to y -2, making the push direction (2, 2, 0) and each component 10 / √2,
    // about 7.07.
    lifted->AddExplosionForce(10.0f, {0, 0, -10}, 0.0f, 2.0f, ForceMode::VelocityChange);
    Steps(1);
    EXPECT_NEAR(near->velocity().x, 75.0f, 1e-3f);   // 1 m of 4: three quarters
    EXPECT_NEAR(far->velocity().x, -25.0f, 1e-3f);   // 3 m of 4: one quarter, the other way
    EXPECT_EQ(outside->velocity(), glm::vec3(0.0f));  // beyond the radius
    // Seen from 2 m below the explosion, the body is up and away at 45 degrees.
    EXPECT_NEAR(lifted->velocity().x, 10.0f / std::sqrt(2.0f), 1e-3f);
    EXPECT_NEAR(lifted->velocity().y, 10.0f / std::sqrt(2.0f), 1e-3f);
}

// Moves a kinematic body along x by MovePosition, `stride` a step.
class Carriage : public engine::Behaviour {
    ENGINE_COMPONENT(Carriage, engine::Behaviour)
public:
    float stride = 0.5f;
    float x = 0.0f;
    void FixedUpdate() override {
        // MovePosition takes an absolute target, not an offset, so the running x is kept here. It
        // starts at 0 and matches the cart's starting place.
        x += stride;
        GetComponent<Rigidbody>()->MovePosition({x, 0, 0});
    }
};

TEST_F(Bodies, AKinematicBodyReachesItsMoveTargetEachStepAndTriggersOnTheWay) {
    world_->SetGravity({0, -9.81f, 0});
    GameObject* gate = Make("Gate", {3, 0, 0});
    AddBox(gate, {1, 4, 4}, true);
    gate->AddComponent<TriggerLog>();
    GameObject* cart = Make("Cart", {0, 0, 0});
    AddSphere(cart, 0.25f);
    AddBody(cart, true);
    Carriage* carriage = cart->AddComponent<Carriage>();
    Steps(1);  // Start: the carriage moves from the next step on
    std::vector<std::string> perStep;
    for (int i = 0; i < 8; ++i) {
        // Cleared before each step, so that the front line is the first event of this step alone.
        // Only the gate carries a TriggerLog, hence lines that start with "Gate".
        TriggerLines().clear();
        Steps(1);
        EXPECT_EQ(cart->transform().position(), glm::vec3(carriage->x, 0, 0)) << "gravity does not move it";
        perStep.push_back(TriggerLines().empty() ? "" : TriggerLines().front());
    }
    // The gate spans x 2.5 to 3.5; the cart, 0.25 either side of 0.5, 1.0, ... 4.0, overlaps it
    // at 2.5, 3.0 and 3.5.
    EXPECT_THAT(perStep, ::testing::ElementsAre("", "", "", "", "Gate Enter Cart", "Gate Stay Cart", "Gate Stay Cart",
                                                "Gate Exit Cart"));
}

TEST_F(Bodies, AKinematicBodyPushesDynamicOnes) {
    GameObject* pusher = Make("Pusher", {0, 0, 0});
    AddBox(pusher, glm::vec3(1.0f));
    Rigidbody* kinematic = AddBody(pusher, true);
    Rigidbody* crate = Ball({1.2f, 0, 0}, "Crate");
    for (int i = 1; i <= 20; ++i) {
        // The pusher advances 0.05 m a step, or 2.5 m/s. Its face starts at 0.5 and the ball's
        // surface at 0.7, so they meet after about four steps. At the end the face is at 1.5, and
        // a ball left behind would have its centre below that.
        kinematic->MovePosition({0.05f * i, 0, 0});
        Steps(1);
    }
    EXPECT_GT(crate->transform().position().x, 1.0f + 0.5f) << "pushed along ahead of the pusher";
    EXPECT_GT(crate->velocity().x, 0.0f);
}

TEST_F(Bodies, AKinematicBodyMadeDynamicFallsAndOneMadeKinematicAgainHolds) {
    world_->SetGravity({0, -9.81f, 0});
    GameObject* part = Make("Part", {0, 5, 0});
    AddBox(part, glm::vec3(0.4f));
    Rigidbody* body = AddBody(part, true);
    body->useGravity = false;
    Steps(5);
    EXPECT_EQ(part->transform().position(), glm::vec3(0, 5, 0)) << "held while kinematic";

    // A ragdoll let go: from the next step it falls as any dynamic body does (a quarter second: 0.3 m).
    body->isKinematic = false;
    body->useGravity = true;
    body->mass = 150.0f;
    Steps(12);
    // Twelve semi-implicit steps fall 9.81 × 0.0004 × 78, which is 0.5 × 9.81 × 0.24 × 0.26, about
    // 0.31 m. The mass of 150 does not enter into it.
    EXPECT_NEAR(part->transform().position().y, 5.0f - 0.5f * 9.81f * 0.24f * 0.26f, 0.05f);
    EXPECT_LT(body->velocity().y, -2.0f);

    body->isKinematic = true;
    // One step lets the switch back to kinematic take hold before the height to compare with is
    // read.
    Steps(1);
    const float held = part->transform().position().y;
    Steps(10);
    EXPECT_EQ(part->transform().position().y, held) << "kinematic again: gravity does not move it";
}

TEST_F(Bodies, ATransformWriteTeleportsAndAVelocitySetWithItMovesOnFromThere) {
    Rigidbody* body = Ball({0, 0, 0});
    // Puts the body through a step first, so the write below moves a body already being simulated.
    Steps(1);
    body->transform().SetPosition({10, 0, 0});
    body->SetVelocity({1, 0, 0});
    Steps(1);
    EXPECT_NEAR(body->transform().position().x, 10.0f + kStep, 1e-5f);
    EXPECT_NEAR(body->velocity().x, 1.0f, 1e-5f);

    // MovePosition in the same frame as a transform write wins.
    body->transform().SetPosition({-5, 0, 0});
    body->MovePosition({20, 0, 0});
    Steps(1);
    // Both calls place the body, but the velocity of 1 m/s survives them and the same step still
    // adds 0.02 m on top of the target.
    EXPECT_NEAR(body->transform().position().x, 20.0f + kStep, 1e-5f);
}

TEST_F(Bodies, ChildrenOfABodyMoveWithItAndTheirCollidersAreItsShape) {
    world_->SetGravity({0, -9.81f, 0});
    GameObject* ground = Make("Ground", {0, -0.5f, 0});
    AddBox(ground, {20, 1, 20});
    GameObject* cart = Make("Cart", {0, 3, 0});
    Rigidbody* body = AddBody(cart);
    // The only shape is a sphere, on which a free cart would be able to roll or topple; frozen
    // rotation keeps it upright above the wheel.
    body->constraints = RigidbodyConstraints::FreezeRotation;
    GameObject* wheel = Make("Wheel", {0, 0, 0}, &cart->transform());
    wheel->transform().SetLocalPosition({0, -1, 0});
    AddSphere(wheel, 0.5f);
    // Three seconds, ample for the 1.5 m drop and settling. The ground's top is at y 0, so the
    // wheel's centre rests at its radius, 0.5, and the cart 1 m above that.
    Steps(150);
    // The cart rests on its wheel: the wheel's bottom on the ground.
    EXPECT_NEAR(wheel->transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(cart->transform().position().y, 1.5f, 0.02f);
}

TEST_F(Bodies, ACrateRestsOnTheGroundAndFallsAsleep) {
    world_->SetGravity({0, -9.81f, 0});
    GameObject* ground = Make("Ground", {0, -0.5f, 0});
    AddBox(ground, {20, 1, 20});
    GameObject* crate = Make("Crate", {0, 2, 0});
    AddBox(crate, glm::vec3(1.0f));
    Rigidbody* body = AddBody(crate);
    // The 1.5 m drop takes about 0.55 s, or 28 steps. After one second the crate has lain still
    // for less than half a second, too short to fall asleep.
    Steps(50);
    EXPECT_FALSE(body->IsSleeping());
    Steps(200);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
    EXPECT_TRUE(body->IsSleeping()) << "at rest for over two seconds";
}

TEST_F(Bodies, ASleepingBodyStaysPutUntilWoken) {
    world_->SetGravity({0, -9.81f, 0});
    Rigidbody* body = Ball({0, 10, 0});
    Steps(1);
    body->Sleep();
    EXPECT_TRUE(body->IsSleeping());
    // The step before gave the ball about -0.2 m/s; putting it to sleep discards that speed at
    // once, without waiting for a step.
    EXPECT_EQ(body->velocity(), glm::vec3(0.0f));
    const float y = body->transform().position().y;
    Steps(20);
    EXPECT_EQ(body->transform().position().y, y);
    body->WakeUp();
    EXPECT_FALSE(body->IsSleeping());
    Steps(1);
    EXPECT_LT(body->transform().position().y, y);

    body->Sleep();
    // No WakeUp call here: the queued impulse alone has to rouse the body when the step runs.
    body->AddForce({0, 1, 0}, ForceMode::Impulse);
    Steps(1);
    EXPECT_FALSE(body->IsSleeping()) << "a force wakes it";
}

TEST_F(Bodies, ABodyOnAnInactiveObjectIsOutOfTheWorld) {
    world_->SetGravity({0, -9.81f, 0});
    Rigidbody* body = Ball({0, 10, 0});
    body->SetVelocity({0, -1, 0});
    Steps(1);
    body->gameObject().SetActive(false);
    const glm::vec3 at = body->transform().position();
    Steps(10);
    EXPECT_EQ(body->transform().position(), at);
    // While the object is inactive its collider is gone from the queries too, not just its body
    // from the simulation.
    EXPECT_FALSE(engine::Physics::Raycast({0, 20, 0}, {0, -1, 0}));
    body->gameObject().SetActive(true);
    EXPECT_TRUE(engine::Physics::Raycast({0, 20, 0}, {0, -1, 0})) << "back in, queries see it at once";
    const float vy = body->velocity().y;
    Steps(1);
    EXPECT_LT(body->transform().position().y, at.y);
    // One step of gravity adds 9.81 × 0.02 = 0.196 m/s downward to the speed read just before it.
    EXPECT_NEAR(body->velocity().y, vy - 9.81f * kStep, 1e-4f) << "its velocity was kept";
}

TEST_F(Bodies, AColliderReparentedUnderABodyBecomesPartOfIt) {
    Rigidbody* cart = Ball({0, 0, 0}, "Cart");
    GameObject* flag = Make("Flag", {0, 3, 0});
    AddBox(flag, glm::vec3(0.5f));
    Steps(1);
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    // Until it is parented, the flag is a static collider with no body of its own. The same ray is
    // cast again afterwards to show that it now reports the cart's.
    EXPECT_EQ(hit.rigidbody(), nullptr);

    flag->transform().SetParent(&cart->transform());
    cart->SetVelocity({1, 0, 0});
    Steps(10);
    // Only the cart is given a velocity; the flag covers 10 × 0.02 = 0.2 m because it is carried
    // along.
    EXPECT_NEAR(flag->transform().position().x, 10 * kStep, 1e-4f);
    ASSERT_TRUE(engine::Physics::Raycast({10 * kStep, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Flag");
    EXPECT_EQ(hit.rigidbody(), cart);
}

TEST_F(Bodies, BadMassOrDragIsLoggedOnceAndTheNearestValidValueUsed) {
    enginetest::LogCapture log;
    Rigidbody* body = Ball({0, 0, 0});
    body->mass = 0.0f;
    body->drag = -3.0f;
    body->SetVelocity({2, 0, 0});
    Steps(5);
    // Five steps with both values out of range still leave a single message.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(log.AnyErrorContains("Rigidbody on \"Ball\": mass must be above 0"));
    EXPECT_NEAR(body->velocity().x, 2.0f, 1e-5f) << "a drag below 0 is no drag";
    // An impulse of 1e-7 on the substituted mass of 1e-7 kg adds exactly 1 m/s, taking the speed
    // from 2 to 3; this makes the mass in use visible.
    body->AddForce({1e-7f, 0, 0}, ForceMode::Impulse);
    Steps(1);
    EXPECT_NEAR(body->velocity().x, 3.0f, 1e-3f) << "a mass of 0 is taken as 1e-7 kg";
}

// The same scene, run twice from scratch, ends in exactly the same poses.
std::vector<glm::vec3> RunPile() {
    // Local to this call, so the second run shares no object with the first and has to repeat
    // everything from the start.
    engine::World world;
    world.SetGravity({0, -9.81f, 0});
    GameObject* ground = world.CreateGameObject("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->size = {20, 1, 20};
    std::vector<GameObject*> crates;
    for (int i = 0; i < 12; ++i) {
        GameObject* crate = world.CreateGameObject("Crate" + std::to_string(i));
        // Three close columns, each crate 1.1 m higher than the last and turned differently, so
        // they tumble into one another. Crate 11 starts at 1 + 12.1 = 13.1, the height checked by
        // the caller.
        crate->transform().SetPosition({0.3f * static_cast<float>(i % 3), 1.0f + 1.1f * static_cast<float>(i), 0.2f});
        crate->transform().SetEulerAngles({7.0f * i, 13.0f * i, 3.0f * i});
        crate->AddComponent<engine::BoxCollider>();
        crate->AddComponent<Rigidbody>()->mass = 1.0f + 0.25f * static_cast<float>(i);
        crates.push_back(crate);
    }
    std::vector<glm::vec3> poses;
    for (int frame = 0; frame < 120; ++frame) {
        if (frame == 30) crates[5]->GetComponent<Rigidbody>()->AddExplosionForce(300.0f, {0, 3, 0}, 10.0f, 1.0f);
        // Frames of 1/60 s are shorter than the 0.02 s physics step, so some frames run no step.
        // The repeat therefore covers the time carried over between frames as well as the solver.
        world.Step(1.0 / 60.0);
    }
    for (GameObject* crate : crates) {
        poses.push_back(crate->transform().position());
        poses.push_back(crate->transform().eulerAngles());
    }
    return poses;
}

TEST(PhysicsDeterminism, TheSameSceneEndsInTheSamePosesRunAfterRun) {
    const std::vector<glm::vec3> first = RunPile();
    const std::vector<glm::vec3> second = RunPile();
    ASSERT_EQ(first.size(), second.size());
    // Exact comparison on purpose: a tolerance would hide small differences between the runs.
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "value " << i;
    // Each crate adds a position and then its angles, so index 22 is the position of crate 11. The
    // check keeps two runs in which nothing moved from passing as equal.
    EXPECT_LT(first[22].y, 13.1f - 5.0f) << "the top crate fell onto the pile";
}

}  // namespace
}  // namespace physicstest
