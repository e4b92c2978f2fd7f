/*
 * Takes a pickup from touch to disappearance. OnTriggerEnter claims it and schedules Collect,
 * which either releases the claim or pays the wallet and sets collected_. From then on Update
 * moves and shrinks it each frame until Vanish hides it and schedules its destruction. The flags
 * isPickedUp, collected_ and vanished_ are set in that order, and Update acts only between the
 * last two.
 */
#include "game/player/carry/PickupBase.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/core/effects/FXManager.h"
#include "game/core/effects/HapticsManager.h"
#include "game/core/manager/GameCalls.h"
#include "game/core/manager/QELGameManager.h"
#include "game/player/carry/PlayerCarryMultiple.h"
#include "game/player/control/PlayerControllerBase.h"

namespace {

// Spherical interpolation of two points taken as vectors from the origin: the direction turns
// by the fraction t of the angle between them and the length moves linearly; t is clamped to
// [0, 1]. Falls back to the straight line when either point is at the origin or they are
// (anti)parallel.
glm::vec3 Slerp(glm::vec3 from, glm::vec3 to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float lengthFrom = glm::length(from);
    const float lengthTo = glm::length(to);
    if (lengthFrom < 1e-6f || lengthTo < 1e-6f) return from + (to - from) * t;
    const glm::vec3 a = from / lengthFrom;
    const glm::vec3 b = to / lengthTo;
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives NaN.
    const float cosine = std::clamp(glm::dot(a, b), -1.0f, 1.0f);
    const float angle = std::acos(cosine);
    const float length = lengthFrom + (lengthTo - lengthFrom) * t;
    // A sine near zero would blow up the division below, so nearly parallel or opposite vectors
    // take the straight line.
    if (angle < 1e-5f || std::abs(std::sin(angle)) < 1e-5f) return from + (to - from) * t;
    const float s = std::sin(angle);
    // From (2,0,0) to (0,4,0) with t = 0.5 the angle is 90 degrees, both weights are about 0.707
    // and length is 3, giving about (2.12, 2.12, 0).
    const glm::vec3 direction = a * (std::sin((1.0f - t) * angle) / s) + b * (std::sin(t * angle) / s);
    return glm::normalize(direction) * length;
}

}  // namespace

void PickupBase::Awake() {
    if (isVisualOnly) return;
    const FXManager* fx = FXManager::Instance();
    if (fx == nullptr) return;
    const engine::TemplateRef& glow = pickupCarryableType == CarryableType::Cash ? fx->lootGlowGreen : fx->lootGlow;
    if (glow.empty()) return;  // the scene shows its loot without a glow
    fxInstance = Instantiate(glow, &transform());
}

void PickupBase::OnTriggerEnter(engine::Collider& other) {
    if (isVisualOnly || isPickedUp) return;
    PlayerControllerBase* player = other.gameObject().GetComponent<PlayerControllerBase>();
    if (player == nullptr) return;
    // Claimed before the wait begins, so a second touch stops at the guard above and schedules no
    // second collection.
    isPickedUp = true;
    QELGameManager* gm = QELGameManager::Instance();
    wallet_ = gm != nullptr ? gm->playerCarryMultiple.get() : nullptr;
    touchedBy_ = player;
    CallLater(*this, kCollectDelay, [this] { Collect(); });
}

void PickupBase::Collect() {
    if (isVisualOnly) return;
    PlayerControllerBase* player = touchedBy_.get();
    if (player == nullptr) {
        isPickedUp = false;
        return;
    }
    PlayerCarryMultiple* wallet = wallet_.get();
    if (wallet == nullptr) {
        engine::LogError("PickupBase " + gameObject().name() + ": no wallet in the scene to collect into");
        isPickedUp = false;
        return;
    }
    if (!wallet->CanCarryMoreOfThatType(pickupCarryableType)) {
        isPickedUp = false;
        return;
    }
    if (shouldGoToInventory) wallet->AddItem(pickupCarryableType, amountToGive, nullptr);
    transform().SetParent(nullptr, true);
    pickedUpByTransform = &player->transform();
    // Update needs this besides isPickedUp, which is already true during the wait.
    collected_ = true;
    if (FXManager* fx = FXManager::Instance()) fx->PlaySoundFX(fx->badgePickupSound, 1.0f);
    // The vibration depends on the glow: a pickup that has none is collected without it.
    if (engine::GameObject* glow = fxInstance.get()) {
        if (HapticsManager* haptics = HapticsManager::Instance()) haptics->LightVibrate();
        Destroy(glow);
    }
}

void PickupBase::Update() {
    if (!isPickedUp || isVisualOnly || !collected_ || vanished_) return;
    engine::Transform* target = pickedUpByTransform.get();
    if (target == nullptr) {
        // The player it flew to is gone; its amount is in the wallet already.
        Vanish();
        return;
    }
    const float dt = engine::Time::deltaTime();
    const glm::vec3 goal = target->position() + moveToTargetOffset;
    // The factor applies to what remains: speed 5 and dt 0.02 cover a tenth of it per frame, so
    // the approach slows and ends by the distance test below. The path bends around the world
    // origin.
    const glm::vec3 at = Slerp(transform().position(), goal, moveToTargetSpeed * dt);
    transform().SetPosition(at);
    // At dt 0.02 the scale loses 4 percent of its current value. The clamp keeps a frame longer
    // than half a second from turning the scale negative.
    const float shrink = std::clamp(2.0f * dt, 0.0f, 1.0f);
    transform().SetLocalScale(transform().localScale() * (1.0f - shrink));
    if (glm::distance(at, goal) < distanceAtWhichItsConsideredPickedUp) Vanish();
}

void PickupBase::Vanish() {
    // Stops Update from calling Vanish again before the delayed destruction.
    vanished_ = true;
    gameObject().SetActive(false);
    Destroy(&gameObject(), kDestroyDelay);
}
