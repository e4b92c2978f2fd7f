/*
 * Spins the pickup until a collider tagged as the player enters, then hands over to the Collect
 * coroutine, which plays the effects, flies and shrinks it, adds to the GameManager's counter and
 * destroys the object. Update goes on spinning it during the flight. The private flag is raised
 * before the coroutine starts, so a second touch in the same frame is turned away.
 */
#include "game/minigames/MinigamePickup.h"

#include <algorithm>
#include <cstdio>

#include "game/core/effects/FXManager.h"
#include "game/core/effects/HapticsManager.h"
#include "game/minigames/GameManager.h"
#include "game/minigames/PoliceCarMinigame1.h"

namespace {

std::string PositionText(glm::vec3 p) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    return text;
}

}  // namespace

void MinigamePickup::Update() {
    // Multiplying on the right turns it about its own z axis, however it is tilted in the scene.
    transform().SetLocalRotation(transform().localRotation() *
                                 glm::angleAxis(glm::radians(rotationSpeed * engine::Time::deltaTime()),
                                                glm::vec3(0.0f, 0.0f, 1.0f)));
}

void MinigamePickup::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag(kPlayerTag)) return;
    if (collecting_ || isAlreadyPickuedUp) return;  // a second collider of the same car
    collecting_ = true;
    StartCoroutine(Collect());
}

engine::Coroutine MinigamePickup::Collect() {
    engine::Log("Pickup! " + PositionText(transform().position()) + " " + name());
    if (engine::ParticleSystem* confetti = confettiFX.get()) confetti->Play();
    if (FXManager* fx = FXManager::Instance()) fx->PlaySoundFX(fx->badgePickupSound, 1.0f);

    const glm::vec3 start = transform().position();
    glm::vec3 end = start;  // no dodge car to fly into: collected where it lies
    if (const PoliceCarMinigame1* car = FindObjectOfType<PoliceCarMinigame1>()) end = car->transform().position();
    // With a speed of zero or less t would not reach 1 and the loop would not end, so such a
    // pickup flies for one second. A speed of 2 takes half a second.
    const float speed = transitionSpeed > 0.0f ? transitionSpeed : 1.0f;
    float t = 0.0f;
    while (t < 1.0f) {
        t += engine::Time::deltaTime() * speed;
        // The last step may overshoot: 0.97 + 0.05 = 1.02 becomes 1, which puts the pickup exactly
        // at the end with a scale of zero.
        const float k = std::clamp(t, 0.0f, 1.0f);
        transform().SetPosition(glm::mix(start, end, k));
        // Each step blends from the scale already reached, so it shrinks faster than linearly.
        transform().SetLocalScale(glm::mix(transform().localScale(), glm::vec3(0.0f), k));
        // Leaves before the wait, so the pickup is counted in the frame in which it arrives.
        if (t >= 1.0f) break;
        co_await engine::NextFrame{};
    }

    isAlreadyPickuedUp = true;
    if (GameManager* gm = FindObjectOfType<GameManager>()) gm->minigamePickupsCollected += 1;
    else engine::LogError("MinigamePickup: no GameManager in the scene to count \"" + name() + "\" in");
    if (HapticsManager* haptics = HapticsManager::Instance()) haptics->LightVibrate();
    Destroy(&gameObject());
}
