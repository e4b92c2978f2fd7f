/*
 * Holds what the controllers share: finger listening, the action layer with its pending hit, the
 * HUD and camera calls, and the steering step. Finger events reach the OnFingerDown and OnFingerUp
 * overrides only between OnEnable and OnDisable. PlayAction stores a callback together with the
 * run it belongs to, and OnActionHit releases it once if that run is still current. SteerStep
 * reads steer1 and steer2, so a controller fills them from JoystickDeflection before calling it.
 */
#include "game/player/control/PlayerControllerBase.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/Camera.h"
#include "engine/tween/Scheduler.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "game/core/manager/GameCalls.h"
#include "game/core/records/ShopItemDatabase.h"
#include "game/player/weapons/ActivateWeaponButton.h"
#include "game/ui/canvas/CanvasManager.h"

namespace {

// Vector3.Slerp: the direction turns from a's toward b's by `t` of the angle between them, the
// length goes linearly from |a| to |b|.
glm::vec3 SlerpVectors(glm::vec3 a, glm::vec3 b, float t) {
    const float la = glm::length(a), lb = glm::length(b);
    // A vector of almost no length has no usable direction to divide out, so the two are blended
    // linearly.
    if (la < 1e-9f || lb < 1e-9f) return glm::mix(a, b, t);
    const glm::vec3 ua = a / la, ub = b / lb;
    const float cosine = std::clamp(glm::dot(ua, ub), -1.0f, 1.0f);
    const float length = la + (lb - la) * t;
    // Within about 0.8 degrees the perpendicular below is too short to normalize reliably; a
    // straight blend of the directions hardly differs.
    if (cosine > 0.9999f) return glm::normalize(glm::mix(ua, ub, t)) * length;
    // The part of b's direction at right angles to a's. From (0,0,1) to (1,0,0) at t 0.5 it is
    // (1,0,0), the angle is 45 degrees and the result (0.707,0,0.707).
    glm::vec3 across = ub - ua * cosine;
    if (glm::dot(across, across) < 1e-12f) {
        // Opposite directions: turn about the vertical (or, for a vertical vector, about x).
        across = glm::cross(glm::vec3(0, 1, 0), ua);
        if (glm::dot(across, across) < 1e-12f) across = glm::cross(glm::vec3(1, 0, 0), ua);
    }
    across = glm::normalize(across);
    const float angle = std::acos(cosine) * t;
    return (ua * std::cos(angle) + across * std::sin(angle)) * length;
}

}  // namespace

void PlayerControllerBase::Awake() {
    // The nested delays fix the order: upgrades are refreshed at 0.25 s, before the weapon
    // button's Init at 0.4 s.
    CallLater(*this, 0.25, [this] {
        if (ShopItemDatabase* shop = ShopItemDatabase::Instance()) shop->RefreshFromUpgrades();
        CallLater(*this, 0.15, [] {
            CanvasManager* canvas = CanvasManager::Instance();
            if (canvas == nullptr) return;
            if (!canvas->weaponButtons.empty()) {
                if (ActivateWeaponButton* first = canvas->weaponButtons.front().get()) first->Init();
            }
            for (const engine::Ref<ActivateWeaponButton>& button : canvas->weaponButtons) {
                if (ActivateWeaponButton* b = button.get()) {
                    if (engine::Button* widget = b->b.get()) widget->interactable = true;
                }
            }
        });
    });
}

void PlayerControllerBase::OnEnable() {
    // 0 stands for no listener. A second registration would deliver each finger event twice and
    // lose the first id, which OnDisable needs.
    if (fingerListener_ != 0) return;
    fingerListener_ = engine::Input::AddFingerListener([this](const engine::FingerEvent& e) {
        if (e.kind == engine::FingerEvent::Kind::Down) OnFingerDown(e);
        else if (e.kind == engine::FingerEvent::Kind::Up) OnFingerUp(e);
    });
}

void PlayerControllerBase::OnDisable() {
    if (fingerListener_ == 0) return;
    engine::Input::RemoveFingerListener(fingerListener_);
    fingerListener_ = 0;
}

float PlayerControllerBase::Speed() const {
    if (const engine::Animator* animator = animationPlayer.get()) {
        if (const engine::AnimatorController* c = animator->controllerAsset(); c && c->FindParameter("Speed") >= 0)
            return animator->GetFloat("Speed");
    }
    return speedWithoutAnimator_;
}

void PlayerControllerBase::SetSpeed(float speed) {
    // Kept even with an animator, so Speed() still has the last value if the animator or its
    // parameter goes away.
    speedWithoutAnimator_ = speed;
    if (engine::Animator* animator = animationPlayer.get()) {
        if (const engine::AnimatorController* c = animator->controllerAsset(); c && c->FindParameter("Speed") >= 0)
            animator->SetFloat("Speed", speed);
    }
}

// ---------------------------------------------------------------- the action layer

void PlayerControllerBase::PlayAction(const std::string& state, float fade, float speed, std::function<void()> hit) {
    engine::Animator* animator = animationPlayer.get();
    if (animator == nullptr || animator->controllerAsset() == nullptr || !animator->isActiveAndEnabled()) {
        // A model without animations still strikes: the hit lands at once.
        actionRun_ = {};
        // Dropping the earlier run and its hit first keeps them from firing after this one.
        actionHit_ = {};
        if (hit) hit();
        return;
    }
    actionHit_ = std::move(hit);
    animator->FadeLayerWeight(ActionLayer, 1.0f, fade);
    actionRun_ = animator->Play(state, ActionLayer, fade, speed, engine::Animator::kFromStart);
    const engine::Ref<engine::Animator> ref(animator);
    const int layer = ActionLayer;
    // The callback captures copies and no `this`, so the fade-out does not depend on the
    // controller still existing.
    actionRun_.OnEnd([ref, layer, fade] {
        if (engine::Animator* a = ref.get()) a->FadeLayerWeight(layer, 0.0f, fade);
    });
}

bool PlayerControllerBase::IsPlayingAction(const std::string& state) const {
    const engine::Animator* animator = animationPlayer.get();
    if (animator == nullptr || animator->controllerAsset() == nullptr) return false;
    const engine::AnimatorStateInfo info = animator->GetCurrentStateInfo(ActionLayer);
    return info.name == state && info.normalizedTime < 1.0;
}

void PlayerControllerBase::StopActionAndPlayLocomotion() {
    // The pending hit is dropped first, so a stopped swing cannot strike, even when there is no
    // animator.
    actionRun_ = {};
    actionHit_ = {};
    engine::Animator* animator = animationPlayer.get();
    if (animator == nullptr || animator->controllerAsset() == nullptr) return;
    animator->SetLayerWeight(ActionLayer, 0.0f);
    animator->Play(_Controller, BaseLayer);
}

void PlayerControllerBase::OnActionHit() {
    if (!actionRun_.isCurrent() || !actionHit_) return;
    // Moved out and cleared before the call: a repeated event finds nothing, and a hit that starts
    // another action does not have its new callback wiped.
    std::function<void()> hit = std::move(actionHit_);
    actionHit_ = {};
    hit();
}

// ---------------------------------------------------------------- the HUD and the camera

glm::vec2 PlayerControllerBase::JoystickDeflection() {
    const CanvasManager* canvas = CanvasManager::Instance();
    const engine::Joystick* stick = canvas != nullptr ? canvas->joyStick.get() : nullptr;
    if (stick == nullptr) return glm::vec2(0.0f);
    return glm::clamp(stick->Direction(), glm::vec2(-1.0f), glm::vec2(1.0f));
}

void PlayerControllerBase::SetKnobAlpha(float alpha) {
    const CanvasManager* canvas = CanvasManager::Instance();
    if (canvas == nullptr) return;
    if (engine::CanvasGroup* knob = canvas->circleKnobCanvasGroup.get()) knob->SetAlpha(alpha);
}

void PlayerControllerBase::ShowKnobAt(glm::vec2 screen) {
    const CanvasManager* canvas = CanvasManager::Instance();
    engine::CanvasGroup* knob = canvas != nullptr ? canvas->circleKnobCanvasGroup.get() : nullptr;
    if (knob == nullptr) return;
    if (engine::RectTransform* rect = knob->GetComponent<engine::RectTransform>()) {
        const engine::Rect now = rect->screenRect();
        const glm::vec2 units = rect->rectSize();
        // Pixels per canvas unit: a 100-unit knob drawn 200 px wide gives 2, so a finger 50 px
        // right of its centre moves it 25 units. The lower limits avoid a division by zero for an
        // empty rect.
        const glm::vec2 scale = glm::max(now.size() / glm::max(units, glm::vec2(1e-6f)), glm::vec2(1e-6f));
        rect->anchoredPosition += (screen - now.center()) / scale;
    }
    knob->SetAlpha(1.0f);
}

void PlayerControllerBase::TweenFieldOfView(float fieldOfView, double duration, const engine::TweenId& id) {
    engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) return;
    engine::FloatTween& tween = engine::Scheduler::Main().Float([camera] { return camera->fieldOfView; },
                                                               [camera](float f) { camera->fieldOfView = f; },
                                                               fieldOfView, duration);
    // Both lambdas hold a raw camera pointer, so the tween is bound to the camera's watch.
    tween.SetTarget(camera, camera->Watch());
    if (!id.empty()) tween.SetId(id);
}

// ---------------------------------------------------------------- movement

bool PlayerControllerBase::SteerStep() {
    // One axis beyond the zone lets both through: (0.04, 0.5) moves and turns by both values.
    if (std::fabs(steer1) <= kDeadZone && std::fabs(steer2) <= kDeadZone) return false;
    const float dt = engine::Time::deltaTime();
    const float s = baseMovementSpeed * movementMultiplier;
    currentMovementSpeed = s;
    // Counts time spent moving, not ground covered; stick deflection and speed do not change it.
    distanceTravelled += 5.0f * dt;

    const glm::vec3 toward(steer1 * s * dt, 0.0f, steer2 * s * dt);
    // The share of the turn made in this step: speed 6 and a 0.02 s step give 0.96; from speed
    // 6.25 on it is 1 and the player faces the stick at once.
    const float factor = std::clamp(s * 8.0f * dt, 0.0f, 1.0f);
    const glm::vec3 d = SlerpVectors(transform().forward(), toward, factor);
    if (glm::dot(d, d) >= 1e-10f) {
        glm::vec3 up(0, 1, 0);
        const glm::vec3 dir = glm::normalize(d);
        if (std::fabs(dir.y) > 0.9999f) up = glm::vec3(0, 0, 1);
        transform().SetRotation(glm::quatLookAtLH(dir, up));
    }
    oldLookDir = d;

    const glm::vec3 step = glm::vec3(steer1, 0.0f, steer2) * dt * s;
    // With a body the move goes through physics, from the body's own position; only without one is
    // the transform set directly.
    if (engine::Rigidbody* body = rb.get()) body->MovePosition(body->position() + step);
    else transform().SetPosition(transform().position() + step);
    return true;
}
