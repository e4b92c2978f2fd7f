// The camera rig and the small orienting components.

#include <cmath>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "game/core/manager/QELGameManager.h"
#include "game/player/control/CameraController.h"
#include "game/player/control/CameraFollow.h"
#include "game/player/control/FaceUp.h"
#include "game/player/control/LookAtCamera.h"
#include "game/player/control/PlayerController.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace {

// Checks the components that place or turn a camera or an object towards it, by running frames in
// a small world and comparing transforms. The following rig moves towards its target plus an
// offset by a fixed share of the remaining way per frame, then turns to a point just above the
// target. A rig without a target takes the hero from the game manager's pc, which is why SpawnHero
// stores it there. Time scale and key states are shared by the whole program, so the tests that
// change them put them back.
class CamerasTest : public rendertest::RenderWorldTest {
protected:
    // A rig at `at` with its camera on a child, following `target` (null: the hero).
    CameraFollow* MakeRig(glm::vec3 at, engine::Transform* target, float smooth = 0.125f) {
        engine::GameObject* rig = engine::GameObject::Create("CameraRig");
        rig->transform().SetPosition(at);
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetParent(&rig->transform(), false);
        cam->AddComponent<engine::Camera>();
        auto* follow = rig->AddComponent<CameraFollow>();
        follow->target = target;
        follow->smoothSpeed = smooth;
        // The rig's goal is the target's position plus this offset. It looks at the target plus
        // offsetOfTarget, so for a target at the origin it heads for (0, 10, -8) and faces (0, 1,
        // 0).
        follow->offset = {0, 10, -8};
        follow->offsetOfTarget = {0, 1, 0};
        return follow;
    }
    engine::Transform* MakeTarget(glm::vec3 at) {
        engine::GameObject* t = engine::GameObject::Create("Target");
        t->transform().SetPosition(at);
        return &t->transform();
    }
    // A hero at `at`, spawned as the game manager spawns it: kept in its `pc`.
    PlayerController* SpawnHero(QELGameManager& gm, glm::vec3 at, const std::string& name) {
        engine::GameObject* hero = engine::GameObject::Create(name);
        hero->transform().SetPosition(at);
        gm.pc = hero->AddComponent<PlayerController>();
        return gm.pc.get();
    }
};

void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(CamerasTest, TheRigCoversItsShareOfTheRemainingDistanceEachFrameAndLooksAtTheTarget) {
    engine::Transform* target = MakeTarget({0, 0, 0});
    CameraFollow* rig = MakeRig({0, 0, 0}, target);
    const glm::vec3 goal(0, 10, -8);
    Run(1);
    EXPECT_NE(rig->camera.get(), nullptr);  // taken from the children at start
    ExpectNear(rig->transform().position(), goal * 0.125f);
    Run(1);
    // Two frames at 0.125 leave 0.875 × 0.875 = 0.766 of the way, so the rig has covered 0.234 of
    // it and stands near (0, 2.34, -1.88).
    ExpectNear(rig->transform().position(), goal * (1.0f - 0.875f * 0.875f));
    // Worked out from the position after the move: turning before moving would leave the rig
    // facing slightly off.
    const glm::vec3 toLook = glm::normalize(glm::vec3(0, 1, 0) - rig->transform().position());
    ExpectNear(rig->transform().forward(), toLook);

    // smoothSpeed is used clamped: above 1 lands at once, below 0 stays.
    rig->smoothSpeed = 4.0f;
    Run(1);
    ExpectNear(rig->transform().position(), goal);
    // The target has to move first. The rig is already at its old goal, so staying there would
    // otherwise prove nothing about a share of 0.
    target->SetPosition({5, 0, 0});
    rig->smoothSpeed = -1.0f;
    Run(1);
    ExpectNear(rig->transform().position(), goal);
}

TEST_F(CamerasTest, TheRigConvergesWhileTheWorldIsPausedAndPerFrameWhateverTheFrameRate) {
    // 0.0 stands for the paused world: the time scale is set to 0 and the frames are run at 1/60
    // s.
    for (double dt : {1.0 / 30.0, 1.0 / 60.0, 0.0}) {
        SCOPED_TRACE(dt);
        engine::Transform* target = MakeTarget({0, 0, 0});
        CameraFollow* rig = MakeRig({0, 0, 0}, target, 0.5f);
        engine::Time::SetTimeScale(dt == 0.0 ? 0.0f : 1.0f);
        Run(10, dt == 0.0 ? 1.0 / 60.0 : dt);
        // After n frames the rig has covered 1 - 0.5^n of the way, frame time or not.
        ExpectNear(rig->transform().position(), glm::vec3(0, 10, -8) * (1.0f - std::pow(0.5f, 10.0f)), 1e-3f);
        // The scale is global and would carry over into the next case and the tests after it.
        engine::Time::SetTimeScale(1.0f);
        engine::Object::Destroy(&rig->gameObject());
        engine::Object::Destroy(&target->gameObject());
        // A frame for the destruction to take effect, so the next case starts without this rig and
        // target.
        Run(1);
    }
}

TEST_F(CamerasTest, ARigPlacedBeforeTheHeroPicksItUpTheFrameAfterTheSpawnAndMovesTheFrameAfter) {
    auto* gm = engine::GameObject::Create("QELGameManager")->AddComponent<QELGameManager>();
    CameraFollow* rig = MakeRig({0, 0, 0}, nullptr);
    // With a manager but no hero the rig has to wait in place, not fail or drift.
    Run(3);
    EXPECT_FALSE(rig->target);
    EXPECT_EQ(rig->transform().position(), glm::vec3(0, 0, 0));

    SpawnHero(*gm, {10, 0, 0}, "Hero");
    Run(1);
    ASSERT_TRUE(rig->target);
    EXPECT_EQ(rig->target->name(), "Hero");
    EXPECT_EQ(rig->transform().position(), glm::vec3(0, 0, 0));  // picking up is that frame's whole step
    Run(1);
    // The hero at (10, 0, 0) gives the goal (10, 10, -8), and one frame covers an eighth of it:
    // (1.25, 1.25, -1).
    ExpectNear(rig->transform().position(), glm::vec3(10, 10, -8) * 0.125f);

    // Once the hero is gone the rig waits for the next one, and takes it when it spawns.
    engine::Object::Destroy(&rig->target->gameObject());
    Run(1);
    // Taken after the frame in which the hero goes, so a last move during that frame does not
    // count against the rig.
    const glm::vec3 held = rig->transform().position();
    Run(2);
    EXPECT_EQ(rig->transform().position(), held);
    SpawnHero(*gm, {-20, 0, 4}, "Revived");
    Run(1);
    ASSERT_TRUE(rig->target);
    EXPECT_EQ(rig->target->name(), "Revived");
    Run(1);
    // The new goal is (-20, 0, 4) plus the offset, (-20, 10, -4). The rig sets off from where it
    // was held and does not jump.
    ExpectNear(rig->transform().position(), glm::mix(held, glm::vec3(-20, 10, -4), 0.125f));
}

TEST_F(CamerasTest, ARigWithATargetOfItsOwnKeepsItWhateverTheHero) {
    auto* gm = engine::GameObject::Create("QELGameManager")->AddComponent<QELGameManager>();
    SpawnHero(*gm, {10, 0, 0}, "Hero");
    engine::Transform* ship = MakeTarget({0, 0, 40});
    // With a share of 1 the rig lands on its goal in one frame: z = 40 - 8 = 32. Had it taken the
    // hero, it would stand at (10, 10, -8).
    CameraFollow* rig = MakeRig({0, 0, 0}, ship, 1.0f);
    Run(2);
    EXPECT_EQ(rig->target.get(), ship);
    ExpectNear(rig->transform().position(), glm::vec3(0, 10, 32));
}

TEST_F(CamerasTest, LookAtCameraTakesTheCameraOrientationNotTheDirectionToIt) {
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    cam->transform().SetPosition({0, 20, -20});
    // Turned on all three axes and not aimed at the label, so copying the camera's orientation and
    // facing the camera give different results. The roll of 5 shows in the up vector only.
    cam->transform().SetEulerAngles({40, 25, 5});
    engine::GameObject* label = engine::GameObject::Create("Label");
    label->transform().SetPosition({7, 1, 3});
    label->AddComponent<LookAtCamera>();
    engine::GameObject* flat = engine::GameObject::Create("Marker");
    flat->AddComponent<FaceUp>();
    // A tilted start, so that the upward forward below has to come from FaceUp.
    flat->transform().SetEulerAngles({10, 70, 30});
    Run(1);
    ExpectNear(label->transform().forward(), cam->transform().forward());
    ExpectNear(label->transform().up(), cam->transform().up());
    ExpectNear(label->transform().position(), {7, 1, 3});
    ExpectNear(flat->transform().forward(), {0, 1, 0});
}

// Up to two keys held together, null for an unused slot, and the direction expected from them. It
// is not normalised: Right with Up gives (1, 0, 1), full speed on both axes.
struct Keys {
    const char* held[2];
    glm::vec3 direction;
};

TEST_F(CamerasTest, CameraControllerMovesWithTheArrowsLeftOverRightAndDownOverUp) {
    const Keys cases[] = {
        {{"Left", nullptr}, {-1, 0, 0}}, {{"Right", nullptr}, {1, 0, 0}}, {{"Left", "Right"}, {-1, 0, 0}},
        {{"Up", nullptr}, {0, 0, 1}},    {{"Down", "Up"}, {0, 0, -1}},     {{"Right", "Up"}, {1, 0, 1}},
        {{nullptr, nullptr}, {0, 0, 0}},
    };
    engine::InputSystem input(*world_);  // applies the keys set below at the start of each frame
    engine::GameObject* go = engine::GameObject::Create("Free Camera");
    auto* controller = go->AddComponent<CameraController>();
    controller->movementspeed = 4.0f;
    for (const Keys& c : cases) {
        SCOPED_TRACE(std::string(c.held[0] ? c.held[0] : "none") + "+" + (c.held[1] ? c.held[1] : ""));
        go->transform().SetPosition({0, 0, 0});
        for (const char* k : c.held)
            if (k) engine::Input::SetKey(k, true);
        // 10 × 0.05 s × 4 = 2 units along each axis in use, so the diagonal case ends at (2, 0,
        // 2).
        Run(10, 0.05);  // half a second at 4 units per second
        // Released before the next case, which would otherwise run with these keys still held.
        for (const char* k : c.held)
            if (k) engine::Input::SetKey(k, false);
        ExpectNear(go->transform().position(), c.direction * 2.0f);
    }
    engine::Input::Reset();
}

}  // namespace
