/*
 * Carries a dropped chest from the first touch to its dialog, gated by two flags: isPickedUp
 * admits one touch, isDone one arrival. OnTriggerEnter only schedules Collect, and Update moves
 * nothing until Collect has stored the player's transform, so the pickup stands still during the
 * delay. Update then flies and shrinks it frame by frame and calls OnDone once it is close enough.
 * Init has to run before the touch, since it sets the tier that selects both the model and the
 * dialog's content.
 */
#include "game/progression/ChestPickup.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/tween/Scheduler.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/effects/FXManager.h"
#include "game/core/effects/HapticsManager.h"
#include "game/core/manager/GameCalls.h"
#include "game/player/control/PlayerControllerBase.h"

namespace {

constexpr double kGlowShrink = 0.3;

// Spherical interpolation of two points about the origin (angle and length each interpolated),
// as the flight uses; a plain line when either point is at the origin.
glm::vec3 Slerp(const glm::vec3& from, const glm::vec3& to, float t) {
    const float a = glm::length(from);
    const float b = glm::length(to);
    if (a < 1e-6f || b < 1e-6f) return from + (to - from) * t;
    const glm::vec3 u = from / a;
    const glm::vec3 v = to / b;
    // Rounding can push the dot product of two unit vectors slightly past 1, for which acos gives
    // NaN.
    const float cosine = std::clamp(glm::dot(u, v), -1.0f, 1.0f);
    const float angle = std::acos(cosine);
    glm::vec3 direction;
    // Nearly parallel directions make the sine below almost 0, so they are blended linearly
    // instead of divided by it.
    if (angle < 1e-4f) {
        direction = glm::normalize(u + (v - u) * t);
    } else {
        const float s = std::sin(angle);
        // At 90 degrees and t = 0.5 both weights are sin 45 / sin 90, about 0.707, which keeps the
        // direction at unit length.
        direction = u * (std::sin((1.0f - t) * angle) / s) + v * (std::sin(t * angle) / s);
    }
    return direction * (a + (b - a) * t);
}

// The touching collider may sit on a child of the player, so the parents are searched as well.
PlayerControllerBase* PlayerOf(engine::Collider& other) {
    engine::GameObject& object = other.gameObject();
    if (PlayerControllerBase* player = object.GetComponent<PlayerControllerBase>()) return player;
    return object.GetComponentInParent<PlayerControllerBase>();
}

}  // namespace

void ChestPickup::Awake() {
    PickupBase::Awake();
    if (engine::GameObject* canvas = canvasObj.get()) canvas->SetActive(false);
}

void ChestPickup::Init(ChestTier ct) {
    thisChestTier = ct;
    for (const ChestPair& pair : chestPairs)
        if (engine::GameObject* mesh = pair.chestMesh.get()) mesh->SetActive(false);
    if (const ChestPair* pair = PairOf(ct)) {
        if (engine::GameObject* mesh = pair->chestMesh.get()) mesh->SetActive(true);
    } else {
        engine::LogError("ChestPickup: no chest pair of tier " + ChestTierName(ct) + " on the template");
    }
    engine::tween::PunchScale(engine::Scheduler::Main(), transform(), glm::vec3(2.0f), 1.0, 10, 1.0f);
}

const ChestPair* ChestPickup::PairOf(ChestTier ct) const {
    for (const ChestPair& pair : chestPairs)
        if (pair.ct == ct) return &pair;
    return nullptr;
}

void ChestPickup::OnTriggerEnter(engine::Collider& other) {
    if (isVisualOnly || isPickedUp) return;
    PlayerControllerBase* player = PlayerOf(other);
    if (player == nullptr) return;
    // Set at the touch, not at the flight, so further touches during the delay cannot schedule a
    // second Collect.
    isPickedUp = true;
    engine::Ref<engine::Transform> playerNode = &player->transform();
    CallLater(*this, kPickUpDelay, [this, playerNode] { Collect(playerNode); });
}

void ChestPickup::Collect(engine::Ref<engine::Transform> player) {
    transform().SetParent(nullptr, true);
    pickedUpByTransform = player;
    if (FXManager* fx = FXManager::Instance()) fx->PlaySoundFX(fx->badgePickupSound, 1.0f);
    engine::GameObject* glow = fxInstance.get();
    // Without a glow the flight still happens, because the player's transform is already stored.
    if (glow == nullptr) return;
    engine::Ref<engine::GameObject> glowRef = glow;
    engine::tween::Scale(engine::Scheduler::Main(), glow->transform(), glm::vec3(0.0f), kGlowShrink)
        .OnComplete([glowRef] {
            engine::GameObject* g = glowRef.get();
            if (g == nullptr) return;
            if (HapticsManager* haptics = HapticsManager::Instance()) haptics->LightVibrate();
            engine::Object::Destroy(g);
        });
}

void ChestPickup::Update() {
    if (isVisualOnly || !isPickedUp || isDone) return;
    const engine::Transform* player = pickedUpByTransform.get();
    if (player == nullptr) return;
    const float dt = static_cast<float>(engine::Time::deltaTime());
    const glm::vec3 target = player->position() + moveToTargetOffset;
    // Covers a share of the remaining way each frame, so the flight slows as it nears the player:
    // a speed of 5 at 0.02 s per frame covers a tenth.
    const glm::vec3 at = Slerp(transform().position(), target, moveToTargetSpeed * dt);
    transform().SetPosition(at);
    const glm::vec3 scale = transform().localScale();
    // Loses 4% of the scale in a 0.02 s frame. The cap matters in frames over 0.5 s, where the
    // scale would otherwise turn negative.
    transform().SetLocalScale(scale + (glm::vec3(0.0f) - scale) * std::min(2.0f * dt, 1.0f));
    if (glm::length(target - at) < distanceAtWhichItsConsideredPickedUp) OnDone();
}

void ChestPickup::OnDone() {
    if (isDone) return;
    isDone = true;
    OnPickedUpChestCanvas* dialog = onPickedUpChestCanvas.get();
    const ChestPair* pair = PairOf(thisChestTier);
    if (dialog == nullptr || pair == nullptr) {
        engine::LogError(std::string("ChestPickup: ") + (dialog == nullptr ? "no dialog" : "no chest pair of its tier") +
                         " to open at the player; the chest is lost");
    } else {
        dialog->OnChestOpenView(*pair);
        ActivateView();
    }
    gameObject().SetActive(false);
    engine::Object::Destroy(&gameObject(), kDestroyDelay);
}

void ChestPickup::ActivateView() {
    engine::GameObject* canvas = canvasObj.get();
    if (canvas == nullptr) return;
    // Detached first, because OnDone deactivates and later destroys the pickup, and a dialog still
    // under it would go too.
    canvas->transform().SetParent(nullptr, true);
    canvas->SetActive(true);
    engine::Time::SetTimeScale(0.0f);
}
