/*
 * Runs one traffic car from its set-up to its crash or removal. Awake gathers the parts, Start
 * draws a speed, and Update drives and brakes until a crash routine takes over. Both crash
 * routines end the drive through Blast, which starts Explode. The flag crashedBool hands the body
 * over to physics: while it is false, Update overwrites the velocity every frame.
 */
#include "game/minigames/AiCar.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/physics/Physics.h"
#include "engine/time/Random.h"
#include "game/minigames/CarsController.h"
#include "game/minigames/GameManager.h"
#include "game/minigames/OutlineHighlight.h"
#include "game/minigames/PoliceCarBase.h"
#include "game/minigames/PoliceCarMinigame1.h"
#include "game/minigames/SlowMotion.h"

namespace {

// The blast that throws a crashed car off the road: an explosion beside and above it, a push
// along its way and a lift.
constexpr float kExplosionForce = 10000.0f;
// Added to the position in world axes, so the blast lies on the -x side whichever way the car
// faces.
constexpr glm::vec3 kExplosionOffset{-1.0f, 2.0f, 0.0f};
constexpr float kExplosionRadius = 10.0f;
constexpr float kForwardPush = 1000.0f;
// The blast sits above the car and can press it down; this lift exceeds the full explosion force
// of 10000, so the sum still points up.
constexpr glm::vec3 kLift{0.0f, 13200.0f, 0.0f};

}  // namespace

void AiCar::Awake() {
    if (engine::GameObject* spawner = engine::GameObject::FindWithTag(CarsController::kTag))
        cc = spawner->GetComponent<CarsController>();
    gm = GameManager::Find("AiCar");
    rg = GetComponent<engine::Rigidbody>();
    if (!rg) engine::LogError("AiCar: \"" + name() + "\" has no Rigidbody");  // the car then stands still
    raycastPoint = transform().FindInChildren(PoliceCarBase::kRaycastChild, true);
    meshes.clear();
    if (engine::GameObject* container = meshConainer.get())
        for (engine::Transform* body : container->transform().children()) meshes.emplace_back(&body->gameObject());
    if (engine::GameObject* trigger = passingTrigger.get()) trigger->SetActive(false);
    if (!leftLaner && rg) {
        using engine::RigidbodyConstraints;
        rg->constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionY |
                          RigidbodyConstraints::FreezeRotation;
    }
}

void AiCar::Start() {
    _speed = engine::Services::RandomSource().Range(kMinSpeed, kMaxSpeed);
    StartCoroutine(DrawBody());
}

void AiCar::Update() {
    if (!crashedBool) {
        if (engine::Rigidbody* body = rg.get()) body->SetVelocity(transform().forward() * _speed);
    }
    if (stop) return;
    const engine::Transform* from = raycastPoint.get();
    if (!from) return;
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(from->position(), from->forward(), checkDist)) {
        // The ray starts at a child of the car and can meet the car's own colliders.
        if (hit.collider->transform().IsChildOf(transform())) continue;
        // The first foreign hit in the list settles the frame: anything but a car there means no
        // braking.
        if (!hit.collider->CompareTag(kCarTag)) return;
        const AiCar* ahead = hit.collider->GetComponentInParent<AiCar>(true);
        // At 0.02 s a frame each step takes off 0.6: behind a car at 15.2, a speed of 16 goes to
        // 15.4, then 14.8, and braking ends.
        if (ahead && ahead->_speed < _speed)
            _speed = std::max(0.0f, _speed - engine::Time::deltaTime() * kBraking);
        return;
    }
}

void AiCar::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag(kEndTag)) return;
    if (CompareTag(kThiefTag)) {
        engine::Log("AiCar: the thief reached the end of the road");
        // Started on the manager, so the routine does not depend on this car, which is destroyed
        // below.
        if (GameManager* manager = gm.get()) manager->StartCoroutine(manager->Lose());
    }
    Destroy(&gameObject(), kRemoveAfterEnd);
}

void AiCar::SpeedDown(float sp) {
    if (sp < _speed) _speed -= engine::Time::deltaTime() * kBraking;
}

engine::Coroutine AiCar::DrawBody() {
    co_await engine::WaitForSeconds{kBodyDelay};
    // Read after the wait, so a car tagged as the thief within that time still keeps its body.
    if (CompareTag(kThiefTag)) co_return;
    // Any variant but the thief's (the spawner's index), each as likely. With nothing else to
    // show (the spawner has said so) the car keeps the one it has.
    const int count = static_cast<int>(meshes.size());
    const int kept = cc ? cc->index : -1;
    const bool keptIsAVariant = kept >= 0 && kept < count;
    const int choices = count - (keptIsAVariant ? 1 : 0);
    if (choices <= 0) {
        // A body is left here only when the single variant is also the kept one.
        if (count > 0) ShowBody(ran = 0);
        co_return;
    }
    // The draw skips the kept index: with 5 variants and 2 kept, it gives 0 to 3, where 0 and 1
    // stay and 2 and 3 become 3 and 4.
    int drawn = engine::Services::RandomSource().Range(0, choices);
    if (keptIsAVariant && drawn >= kept) ++drawn;
    ran = drawn;
    ShowBody(ran);
}

void AiCar::ShowBody(int index) {
    if (index < 0 || index >= static_cast<int>(meshes.size())) return;
    for (int i = 0; i < static_cast<int>(meshes.size()); ++i)
        if (engine::GameObject* body = meshes[static_cast<std::size_t>(i)].get()) body->SetActive(i == index);
}

engine::Coroutine AiCar::Crashed(glm::vec3) {
    co_await engine::WaitForSeconds{kCrashDelay};
    if (GameManager* manager = gm.get())
        manager->StartCoroutine(CompareTag(kThiefTag) ? manager->Win() : manager->Lose());
    // Set with no wait before the blast, so Update cannot overwrite the thrown car's velocity.
    crashedBool = true;
    Blast();
}

engine::Coroutine AiCar::CrashedMG1() {
    co_await engine::WaitForSeconds{kCrashDelay};
    Blast();
    // A second hit within the delay has its own routine, which blasts again but stops here, so one
    // car costs at most one life.
    if (crashedBool) co_return;
    crashedBool = true;
    if (!leftLaner) co_return;
    if (PoliceCarMinigame1* player = engine::Object::FindObjectOfType<PoliceCarMinigame1>())
        player->StartCoroutine(player->TakeLife());
}

void AiCar::Blast() {
    if (engine::Rigidbody* body = rg.get()) {
        // Zeroed first, so the throw does not depend on the speed at the crash.
        body->SetVelocity(glm::vec3(0.0f));
        // Must come before the forces: a frozen axis would swallow the sideways push and the lift.
        body->constraints = engine::RigidbodyConstraints::None;
        const glm::vec3 at = transform().position();
        body->AddExplosionForce(kExplosionForce, at + kExplosionOffset, kExplosionRadius);
        body->AddForce(transform().forward() * kForwardPush + kLift);
    }
    StartCoroutine(Explode());
}

engine::Coroutine AiCar::Explode() {
    co_await engine::WaitForSeconds{kExplosionDelay};
    if (engine::Transform* effect = transform().Find(kExplosionChild)) {
        effect->gameObject().SetActive(true);
        // Detached with its world pose kept, so the effect stays where it appeared instead of
        // flying off or being destroyed with the car. A second Explode no longer finds it.
        effect->SetParent(nullptr, true);
    }
    co_await SlowMotion::For();
}
