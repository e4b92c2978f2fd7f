// The dodge's pickups (spinning, collected by the player's car only, flown into it while
// shrinking, counted once at the end of the flight, even with no dodge car to fly to) and the
// lane camera (easing sideways from the middle, following along the road while the car drives,
// tilting once per change of lane).

#include "tests/game/minigames/MinigameFixture.h"

namespace minigame_tests {
namespace {

class Pickups : public MinigameTest {
protected:
    // A badge in the player's lane, `ahead` units in front of the car, spinning at 90°/s.
    MinigamePickup* Badge(float x, float z, float transitionSpeed = 2.0f) {
        GameObject* go = Make("Badge", {x, 1.0f, z});
        go->AddComponent<engine::SphereCollider>()->isTrigger = true;
        go->GetComponent<engine::SphereCollider>()->radius = 0.6f;
        GameObject* confetti = Make("Confetti", glm::vec3(0.0f), go);
        auto* burst = confetti->AddComponent<engine::ParticleSystem>();
        burst->playOnAwake = false;
        burst->burstCount = 10;
        MinigamePickup* pickup = go->AddComponent<MinigamePickup>();
        pickup->rotationSpeed = 90.0f;
        pickup->transitionSpeed = transitionSpeed;
        pickup->confettiFX = burst;
        return pickup;
    }
    // Frames until the pickup's flight has begun (at most a second).
    void UntilCollecting(const MinigamePickup& pickup) {
        for (int i = 0; i < 60 && !pickup.collecting(); ++i) Frames(1);
    }
};

TEST_F(Pickups, SpinAboutTheirOwnForwardAxis) {
    MakeManager();
    MinigamePickup* pickup = Badge(0.0f, -50.0f);
    Frames(1);
    const glm::quat start = pickup->transform().rotation();
    Seconds(1.0);
    const glm::quat turned = glm::inverse(start) * pickup->transform().rotation();
    EXPECT_NEAR(glm::degrees(glm::angle(turned)), 90.0f, 0.5f);
    EXPECT_NEAR(std::abs(glm::axis(turned).z), 1.0f, 1e-4f);
}

TEST_F(Pickups, OnlyThePlayersCarCollectsThem) {
    Manager m = MakeManager();
    MinigamePickup* pickup = Badge(2.5f, -8.0f);
    MakeTraffic({2.5f, 0.0f, 0.0f});  // drives through it
    Seconds(2.0);
    EXPECT_FALSE(pickup->collecting());
    EXPECT_FALSE(pickup->isAlreadyPickuedUp);
    EXPECT_EQ(m.gm->minigamePickupsCollected, 0);
}

// Sees the last of its object: where it was, how big, and the count, as it is destroyed.
class LastLook : public engine::Behaviour {
    ENGINE_COMPONENT(LastLook, engine::Behaviour)
public:
    struct Seen {
        bool destroyed = false;
        glm::vec3 position{0.0f}, scale{0.0f};
        int counted = -1;
    };
    Seen* seen = nullptr;
    void OnDestroy() override {
        seen->destroyed = true;
        seen->position = transform().position();
        seen->scale = transform().localScale();
        if (const GameManager* gm = FindObjectOfType<GameManager>()) seen->counted = gm->minigamePickupsCollected;
    }
};

TEST_F(Pickups, FlyIntoTheDodgeCarShrinkingToNothingAndCountOnceAtTheEndOfTheFlight) {
    LogCapture log;
    Manager m = MakeManager();
    Make("Haptics")->AddComponent<HapticsManager>();
    MakeCamera();
    PoliceCarMinigame1* car = MakeDodgeCar(-2.5f, 20.0f);
    MinigamePickup* pickup = Badge(-2.5f, -12.0f);
    LastLook::Seen last;
    pickup->gameObject().AddComponent<LastLook>()->seen = &last;
    const engine::Ref<MinigamePickup> ref = pickup;
    Frames(1);
    UntilCollecting(*pickup);
    ASSERT_TRUE(pickup->collecting()) << "both the car's body and its wide trigger touch it";
    EXPECT_NE(log.Find("Pickup! (-2.50, 1.00, -12.00) Badge"), nullptr);
    EXPECT_TRUE(pickup->confettiFX->isPlaying());
    const glm::vec3 start(-2.5f, 1.0f, -12.0f);
    const glm::vec3 target = car->transform().position();  // the car's place when it touched
    std::vector<float> scales;
    while (MinigamePickup* flying = ref.get()) {
        scales.push_back(flying->transform().localScale().x);
        const float along = glm::length(flying->transform().position() - start) / glm::length(target - start);
        EXPECT_LE(along, 1.0f + 1e-5f) << "on the line from where it lay to where the car was";
        EXPECT_EQ(m.gm->minigamePickupsCollected, 0) << "not counted during the flight";
        Frames(1);
        ASSERT_LT(scales.size(), 60u);
    }
    // Its last frame: it got there, shrunk to nothing, was counted, and went.
    ASSERT_TRUE(last.destroyed);
    EXPECT_NEAR(glm::distance(last.position, target), 0.0f, 1e-4f);
    EXPECT_NEAR(last.scale.x, 0.0f, 1e-6f);
    EXPECT_EQ(last.counted, 1);
    EXPECT_EQ(m.gm->minigamePickupsCollected, 1);
    EXPECT_EQ(log.Count("Pickup!"), 1) << "one collection for its two touches";
    EXPECT_NE(log.Find("HapticsManager: Light"), nullptr);
    // 0.5 s of flight; each step blends from the scale already reached, so it shrinks faster than
    // a straight line to nothing.
    ASSERT_GE(scales.size(), 25u);
    EXPECT_LT(scales[scales.size() / 2], 0.5f * scales.front());
    Seconds(1.0);
    EXPECT_EQ(m.gm->minigamePickupsCollected, 1);
}

TEST_F(Pickups, WithNoDodgeCarToFlyToOneIsCollectedWhereItLies) {
    Manager m = MakeManager();
    MakeCamera();
    MakePlayerCar<PoliceCar>(-2.5f, 20.0f);
    MinigamePickup* pickup = Badge(-2.5f, -12.0f);
    const engine::Ref<MinigamePickup> ref = pickup;
    UntilCollecting(*pickup);
    ASSERT_TRUE(pickup->collecting());
    for (int i = 0; i < 40 && ref.get(); ++i) {
        EXPECT_NEAR(glm::distance(ref->transform().position(), glm::vec3(-2.5f, 1.0f, -12.0f)), 0.0f, 1e-5f);
        Frames(1);
    }
    EXPECT_EQ(ref.get(), nullptr) << "collected and gone";
    EXPECT_EQ(m.gm->minigamePickupsCollected, 1);
}

using LaneCamera = MinigameTest;

TEST_F(LaneCamera, EasesSidewaysFromTheMiddleAndFollowsTheCarAlongTheRoadUntilItRams) {
    MakeManager();
    CamFollower* camera = MakeCamera({0.0f, 6.0f, 9.0f}, 9.0f);
    PoliceCar* car = MakePlayerCar<PoliceCar>(-2.5f, 20.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(camera->height, 6.0f);
    EXPECT_NEAR(camera->transform().position().x, 0.085f * -2.5f, 1e-5f) << "from x = 0, 8.5 % a frame";
    float x = camera->hLerp.x;
    Frames(1);
    EXPECT_NEAR(camera->hLerp.x, x + (-2.5f - x) * 0.085f, 1e-5f);
    Seconds(1.0);
    glm::vec3 p = camera->transform().position();
    EXPECT_FLOAT_EQ(p.y, 6.0f);
    EXPECT_FLOAT_EQ(p.z, car->transform().position().z + 9.0f);

    car->finished = true;
    car->pos = 2.5f;
    const float heldZ = p.z;
    Seconds(1.0);
    p = camera->transform().position();
    EXPECT_FLOAT_EQ(p.z, heldZ) << "it stops along the road once the car has rammed";
    EXPECT_GT(p.x, 2.0f) << "and still eases sideways";
}

TEST_F(LaneCamera, SlideFiresTheTiltOfItsDirectionOncePerChange) {
    CamFollower* camera = MakeCamera();
    engine::Animator* tilt = camera->GetComponent<engine::Animator>();
    camera->Slide(1);
    EXPECT_TRUE(tilt->GetTrigger("1"));
    Frames(1);  // the tilt takes the trigger
    EXPECT_EQ(tilt->GetCurrentStateInfo(0).name, "TiltRight");
    camera->Slide(1);
    EXPECT_FALSE(tilt->GetTrigger("1")) << "the same direction again fires nothing";
    camera->Slide(-1);
    EXPECT_TRUE(tilt->GetTrigger("-1"));
    EXPECT_EQ(camera->d, -1);
}

}  // namespace
}  // namespace minigame_tests
