/*
 * Turns finger events into sailing and aiming for the ship. While the ship is controllable, a
 * press clears ais and isFingerUp, which lets the physics step steer; a lift sets both, which
 * stops the steering and lets the front trigger's call pick targets. That call sorts the listed
 * NPCs by distance, starts a turn toward the nearest and hands them to the active weapon without
 * waiting for the turn to end.
 */
#include "game/player/control/PlayerControllerBoat.h"

#include <algorithm>

#include "engine/tween/Scheduler.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/effects/FXManager.h"
#include "game/core/manager/GameCalls.h"

namespace {

// Measures to the NPC's model when it has one, otherwise to the NPC's own transform. The square
// root is skipped because sorting needs only the order: 3 and 4 units away give 9 and 16.
float DistanceSquared(const NPC& npc, glm::vec3 from) {
    const engine::GameObject* model = npc.npcMesh.get();
    const glm::vec3 at = model != nullptr ? model->transform().position() : npc.transform().position();
    const glm::vec3 d = at - from;
    return glm::dot(d, d);
}

}  // namespace

void PlayerControllerBoat::Awake() { PlayerControllerBase::Awake(); }
void PlayerControllerBoat::OnEnable() { PlayerControllerBase::OnEnable(); }
void PlayerControllerBoat::OnDisable() { PlayerControllerBase::OnDisable(); }

void PlayerControllerBoat::FixedUpdate() {
    if (const PlayerHealth* health = playerHealth.get(); health != nullptr && health->isDead) return;
    if (!isControllable) {
        SetKnobAlpha(0.0f);
        steer1 = 0.0f;
        steer2 = 0.0f;
    } else {
        const glm::vec2 stick = JoystickDeflection();
        steer1 = stick.x;
        steer2 = stick.y;
    }
    if (isFingerUp) return;
    SteerStep();
}

void PlayerControllerBoat::OnFingerDown(const engine::FingerEvent& finger) {
    if (!isControllable) {
        ais = false;
        SetKnobAlpha(0.0f);
        return;
    }
    ais = false;
    isFingerUp = false;
    // Comes before the overUi test, so a press on the UI also ends a running turn, though it shows
    // no knob and leaves the camera alone.
    KillTweens("ShipRotate");
    if (finger.overUi) return;
    // Both camera tweens share id 777: the one still running is ended first, or two would drive
    // the field of view together.
    KillTweens(777);
    TweenFieldOfView(cameraFovOnMove, 0.3, 777);
    ShowKnobAt(finger.position);
}

void PlayerControllerBoat::OnFingerUp(const engine::FingerEvent&) {
    if (!isControllable) {
        SetKnobAlpha(0.0f);
        ais = true;
        return;
    }
    SetKnobAlpha(0.0f);
    ais = true;
    isFingerUp = true;
    distanceTravelled = 0.0f;
    KillTweens(777);
    TweenFieldOfView(cameraFovOnIdle, 1.5, 777);
}

void PlayerControllerBoat::ThereIsNPCInPlayerRange() {
    if (!ais) return;
    npcFight.clear();
    InfrontOfPlayerTrigger* front = frontTrigger.get();
    if (front == nullptr || front->npcInTrigger.empty()) return;
    // Must come before the sort, whose comparison dereferences the entries. It can empty the list,
    // hence the second empty check below.
    front->RemoveMissing();
    npcFight = front->npcInTrigger;
    const glm::vec3 here = transform().position();
    std::stable_sort(npcFight.begin(), npcFight.end(), [here](const engine::Ref<NPC>& a, const engine::Ref<NPC>& b) {
        return DistanceSquared(*a, here) < DistanceSquared(*b, here);
    });
    if (npcFight.empty() || !npcFight.front()) return;
    engine::tween::LookAt(engine::Scheduler::Main(), transform(), npcFight.front()->transform().position(), 0.75)
        .SetId("ShipRotate");
    std::vector<engine::GameObject*> targets;
    for (const engine::Ref<NPC>& npc : npcFight)
        if (npc) targets.push_back(&npc->gameObject());
    PlayerDamage* damage = playerDamage.get();
    if (PlayerWeapon* weapon = damage != nullptr ? damage->activeWeapon.get() : nullptr) weapon->Attack(targets);
}

void PlayerControllerBoat::OnDeathFx() {
    const FXManager* fx = FXManager::Instance();
    if (fx == nullptr || fx->onShipDeathFX.empty()) return;
    engine::GameObject* effect = Instantiate(fx->onShipDeathFX, transform().position(), glm::quat(1, 0, 0, 0));
    if (effect == nullptr) return;
    effect->transform().SetPosition(transform().position() + glm::vec3(0, 2, 0));
    effect->transform().SetLocalScale(glm::vec3(13.0f));
    Destroy(effect, 5.0f);  // the smoke clears once it has played, so a revived ship does not sail out of it
}

// q and -q are the same orientation, but a negative dot product would make the result describe the
// long way round. With a = (1,0,0,0) and b = (-1,0,0,0) the dot is -1, b is negated and the result
// is the identity instead of a full turn.
glm::quat PlayerControllerBoat::ShortestRotation(glm::quat a, glm::quat b) {
    if (glm::dot(a, b) < 0.0f) return a * glm::inverse(Multiply(b, -1.0f));
    return a * glm::inverse(b);
}

glm::quat PlayerControllerBoat::Multiply(glm::quat q, float s) { return glm::quat(q.w * s, q.x * s, q.y * s, q.z * s); }
