/*
 * Runs the hero on foot: finger events set the flags, the physics step moves or slows the body by
 * them, and the two range callbacks turn into attacks or chops. `ais` and `isFingerUp` are the
 * shared state; a press clears both, a lift sets both, and the range callbacks return at once
 * while `ais` is false. A chop goes from ThereIsDamageableObjectsInRange through the swing to
 * DamageTheDamageableObjects, which runs when the clip's hit event fires.
 */
#include "game/player/control/PlayerController.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Layers.h"
#include "engine/tween/Scheduler.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/effects/FXManager.h"
#include "game/core/effects/HapticsManager.h"
#include "game/player/control/PlayerCalls.h"
#include "game/progression/AchievementManager.h"
#include "game/services/AdCreativeTools.h"

namespace {

// The squared distance from `npc`'s model (its own object when it has none) to `from`.
float DistanceSquared(const NPC& npc, glm::vec3 from) {
    const engine::GameObject* model = npc.npcMesh.get();
    const glm::vec3 at = model != nullptr ? model->transform().position() : npc.transform().position();
    const glm::vec3 d = at - from;
    return glm::dot(d, d);
}

}  // namespace

void PlayerController::Awake() {
    PlayerControllerBase::Awake();
    if (engine::Animator* animator = animationPlayer.get(); animator && animator->controllerAsset()) {
        animator->Play(_Controller, BaseLayer);
        if (ActionLayer < animator->layerCount()) animator->SetLayerMask(ActionLayer, _ActionMask);
    }
    if (const FXManager* fx = FXManager::Instance(); fx != nullptr && !fx->walkingDust.empty())
        onWalkDustInstance = Instantiate(fx->walkingDust, &transform());
    if (engine::GameObject* trail = swordTrail.get()) trail->SetActive(false);
}

void PlayerController::OnEnable() { PlayerControllerBase::OnEnable(); }
void PlayerController::OnDisable() { PlayerControllerBase::OnDisable(); }

// ---------------------------------------------------------------- movement, every physics step

void PlayerController::FixedUpdate() {
    // Death is tested before the control lock, so this step leaves a dead hero's knob and Speed as
    // they are.
    if (const PlayerHealth* health = playerHealth.get(); health != nullptr && health->isDead) return;
    if (!isControllable) {
        SetKnobAlpha(0.0f);
        SetSpeed(0.0f);
        return;
    }
    const glm::vec2 stick = JoystickDeflection();
    steer1 = stick.x;
    steer2 = stick.y;
    if (engine::GameObject* model = meshParent.get()) model->transform().SetLocalPosition(localConstantPositionForMeshParent);
    if (isFingerUp) {
        const float speed = Speed();
        const float step = 5.0f * engine::Time::deltaTime();
        // Speed approaches zero by 5 per second from either side, and the max and min stop it
        // there: with a 0.02 s step it loses 0.1 each time, so 1.0 takes ten steps.
        SetSpeed(speed > 0.0f ? std::max(0.0f, speed - step) : std::min(0.0f, speed + step));
        if (engine::Rigidbody* body = rb.get()) body->Sleep();
        return;
    }
    // The sum of both axes, not the stick's length, drives the blend, so it ranges from 0 to 2; a
    // stick at (0.6, 0.8) gives 1.4.
    SetSpeed(std::fabs(steer1) + std::fabs(steer2));
    SteerStep();
}

// ---------------------------------------------------------------- fingers

void PlayerController::OnFingerDown(const engine::FingerEvent& finger) {
    if (!isControllable) {
        SetKnobAlpha(0.0f);
        SetSpeed(0.0f);
        return;
    }
    if (engine::Animator* animator = animationPlayer.get(); animator && animator->controllerAsset()) {
        // The blend is started only from another state, so a press during locomotion does not
        // restart it.
        if (animator->GetCurrentStateInfo(BaseLayer).name != _Controller) animator->Play(_Controller, BaseLayer);
    }
    // Both flags are cleared before the UI test, so a press on a button also holds back attacks;
    // it just leaves the camera and the knob alone.
    ais = false;
    isFingerUp = false;
    if (finger.overUi) return;
    TweenFieldOfView(cameraFovOnMove, 0.2);
    if (!AdCreativeTools::WantsFixedJoystick()) ShowKnobAt(finger.position);
}

void PlayerController::OnFingerUp(const engine::FingerEvent&) {
    if (!isControllable) {
        SetKnobAlpha(0.0f);
        SetSpeed(0.0f);
        return;
    }
    if (!AdCreativeTools::WantsFixedJoystick()) SetKnobAlpha(0.0f);
    ais = true;
    // The distance is reported before it is reset, in whole units: 3.5 s of movement counts 17.5
    // and reports 17, and the rest is dropped.
    if (AchievementManager* achievements = AchievementManager::Instance())
        achievements->AddProgressToAchievement("travelDistance", static_cast<int>(std::floor(distanceTravelled)));
    isFingerUp = true;
    distanceTravelled = 0.0f;
    TweenFieldOfView(cameraFovOnIdle, 0.2);
}

// ---------------------------------------------------------------- targeting

void PlayerController::ThereIsNPCInPlayerRange() {
    if (!ais) return;
    if (PlayerItems* items = playerItems.get()) {
        if (engine::GameObject* axe = items->choppingAxe.get()) axe->SetActive(false);
    }
    InfrontOfPlayerTrigger* front = frontTrigger.get();
    // Cleared before the trigger test, so a missing trigger leaves no targets from the previous
    // attack.
    npcFight.clear();
    if (front == nullptr) return;
    for (const engine::Ref<NPC>& npc : front->npcInTrigger)
        if (npc) npcFight.push_back(npc);
    const glm::vec3 here = transform().position();
    // Empty references were filtered out above, so the comparison may dereference both. Equal
    // distances keep the trigger's order.
    std::stable_sort(npcFight.begin(), npcFight.end(), [here](const engine::Ref<NPC>& a, const engine::Ref<NPC>& b) {
        return DistanceSquared(*a, here) < DistanceSquared(*b, here);
    });
    if (npcFight.empty()) return;
    std::vector<engine::GameObject*> targets;
    for (const engine::Ref<NPC>& npc : npcFight) targets.push_back(&npc->gameObject());

    PlayerDamage* damage = playerDamage.get();
    PlayerWeapon* weapon = damage != nullptr ? damage->activeWeapon.get() : nullptr;
    if (weapon == nullptr) return;
    // Chopping hides this mesh, so it has to be shown again before the attack.
    if (engine::GameObject* mesh = weapon->weaponMesh.get()) mesh->SetActive(true);
    weapon->Attack(targets);
}

void PlayerController::TurnToward(glm::vec3 point, double duration) {
    point.y = transform().position().y;  // the hero stays upright
    engine::tween::LookAt(engine::Scheduler::Main(), transform(), point, duration);
}

// ---------------------------------------------------------------- chopping

void PlayerController::ThereIsDamageableObjectsInRange() {
    if (!ais) return;
    engine::Log("ThereIsDamageableObjectsInRange");
    DamageableTrigger* reach = damageableTrigger.get();
    if (reach == nullptr) return;
    std::vector<DamageableObject*> objects;
    for (const engine::Ref<DamageableObject>& o : reach->damageableObjects)
        if (DamageableObject* d = o.get()) objects.push_back(d);
    const glm::vec3 here = transform().position();
    std::stable_sort(objects.begin(), objects.end(), [here](const DamageableObject* a, const DamageableObject* b) {
        const glm::vec3 da = a->transform().position() - here, db = b->transform().position() - here;
        return glm::dot(da, da) < glm::dot(db, db);
    });
    if (objects.empty()) return;
    // An enemy in front ends the chop before the weapon is hidden or the hero turns.
    if (const InfrontOfPlayerTrigger* front = frontTrigger.get(); front != nullptr && !front->npcInTrigger.empty()) return;

    if (PlayerDamage* damage = playerDamage.get()) {
        if (PlayerWeapon* weapon = damage->activeWeapon.get()) {
            if (engine::GameObject* mesh = weapon->weaponMesh.get()) mesh->SetActive(false);
        }
        damage->SwitchToChoppingAxe();
    }
    TurnToward(objects.front()->transform().position(), 0.25);
    SwingAtDamageableObjects();
}

void PlayerController::SwingAtDamageableObjects() {
    // The hit comes later in the clip, when the hero may be gone, so the callback holds a
    // reference and tests it instead of using `this`.
    const engine::Ref<PlayerController> self(this);
    PlayAction(interactAC, 0.1f, 2.5f, [self] {
        if (PlayerController* hero = self.get()) hero->DamageTheDamageableObjects();
    });
}

void PlayerController::DamageTheDamageableObjects() {
    // The reach is read at the moment of the hit, from the active player, so objects that entered
    // or left it since the swing began are taken into account.
    const PlayerControllerBase* active = player::ActivePlayer();
    const DamageableTrigger* reach = active != nullptr ? active->damageableTrigger.get() : nullptr;
    if (reach != nullptr) {
        // A copy: a hit may change the list (a felled tree leaves it when it grows back).
        const std::vector<engine::Ref<DamageableObject>> inReach = reach->damageableObjects;
        for (const engine::Ref<DamageableObject>& o : inReach) {
            if (DamageableObject* object = o.get(); object != nullptr && !object->isDestroyed) object->TakeDamage();
        }
    }
    if (FXManager* fx = FXManager::Instance()) fx->PlaySoundFX(fx->chopSound, 0.4f);
    if (HapticsManager* haptics = HapticsManager::Instance()) haptics->RigidVibrate();
}

engine::Coroutine PlayerController::SwordTrailActivator() {
    if (!swordTrail) co_return;
    co_await engine::WaitForSeconds{0.2f};
    // The reference is read again after each wait, since the trail may have been removed
    // meanwhile.
    if (engine::GameObject* trail = swordTrail.get()) trail->SetActive(true);
    co_await engine::WaitForSeconds{0.3f};
    if (engine::GameObject* trail = swordTrail.get()) trail->SetActive(false);
}

// ---------------------------------------------------------------- death

void PlayerController::RagdollPlayer() {
    // The animator is stopped first so that it no longer poses the parts the physics is about to
    // move.
    if (engine::Animator* animator = animationPlayer.get()) animator->SetEnabled(false);
    // The hero's own body holds still where it fell, so the loose parts are not dragged along.
    if (engine::Rigidbody* body = rb.get()) {
        body->isKinematic = true;
        body->SetVelocity(glm::vec3(0.0f));
    }
    const int ragdolled = engine::Layers::NameToLayer("Ragdolled");
    for (const engine::Ref<engine::Rigidbody>& ref : ragdollRigidbodies) {
        engine::Rigidbody* part = ref.get();
        if (part == nullptr) continue;
        part->isKinematic = false;
        part->useGravity = true;
        // A negative index means the layer is unknown; the part then keeps its own layer.
        if (ragdolled >= 0) part->gameObject().SetLayer(ragdolled);
        part->mass = 150.0f;
        part->WakeUp();
    }
}
