/*
 * Supplies the driving steps that a police car calls in turn, which pass their results on through
 * fields. ReadSwipe fills calculateAxis, SwipeDirection reduces it to a sign, and HeadFor turns
 * that into a lane in pos and a desiredSpeed. FollowLane and MoveSpeed then ease the car towards
 * those two, and Drive applies the resulting _speed. The trigger helpers maintain leftAiCar and
 * rightAiCar.
 */
#include "game/minigames/PoliceCarBase.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "game/core/effects/HapticsManager.h"
#include "game/minigames/AiCar.h"
#include "game/minigames/CamFollower.h"
#include "game/minigames/GameManager.h"

namespace {

bool IsTraffic(const engine::Collider& c) { return c.CompareTag(AiCar::kCarTag) || c.CompareTag(AiCar::kThiefTag); }

}  // namespace

void PoliceCarBase::Awake() {
    // Gravity belongs to the physics world, so this affects the other bodies in the scene too.
    engine::Physics::SetGravity({0.0f, -10.0f, 0.0f});
    // What the car drives with; each one missing is said once here, and the car does without it.
    rg = GetComponent<engine::Rigidbody>();
    if (!rg) engine::LogError("PoliceCar: \"" + name() + "\" has no Rigidbody");
    if (engine::GameObject* camera = engine::GameObject::FindWithTag(CamFollower::kTag))
        cf = camera->GetComponent<CamFollower>();
    if (!cf) engine::LogError("PoliceCar: no CamFollower on an object tagged \"CF\"");
    gm = GameManager::Find("PoliceCar");
    raycastPoint = transform().FindInChildren(kRaycastChild, true);
    if (!raycastPoint) engine::LogError("PoliceCar: \"" + name() + "\" has no child named \"Raycast\"");
}

void PoliceCarBase::Start() {
    isInputEnabled = true;
    // startSpeed keeps the cruising speed, which HeadFor restores after the car has slowed down
    // behind traffic.
    startSpeed = desiredSpeed = _speed;
    // The car's own x is its first lane target, so FollowLane does not pull it sideways before a
    // swipe.
    pos = transform().position().x;
    ShowParticles(true);
}

void PoliceCarBase::ShowParticles(bool shown) {
    if (engine::ParticleSystem* p = particles.get()) p->gameObject().SetActive(shown);
}

// Moves by a fixed step without stopping exactly at sp, so _speed can swing around it: with a step
// of 0.2 and sp = 10, 9.9 becomes 10.1 and then 9.9 again. Do not test it for equality with the
// target.
void PoliceCarBase::SetSpeed(float sp) {
    const float step = engine::Time::deltaTime() * kSpeedChange;
    if (_speed > sp) _speed -= step;
    else if (_speed < sp) _speed += step;
}

void PoliceCarBase::Drive() {
    engine::Rigidbody* body = rg.get();
    if (!body) return;
    // Once the play is over, won or lost, the car coasts to a stop.
    if (const GameManager* manager = gm.get(); manager && (manager->_lose || manager->_win)) return;
    // This replaces the whole velocity, including what drag or gravity did to it, which is why the
    // return above is needed for the car to slow down once the play is over.
    body->SetVelocity(transform().forward() * _speed);
}

AiCar* PoliceCarBase::CarAhead(engine::Collider** hitCollider) const {
    const engine::Transform* from = raycastPoint.get();
    if (!from) return nullptr;
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(from->position(), from->forward(), checkDist)) {
        if (hit.collider->transform().IsChildOf(transform())) continue;  // this car's own body
        // The first hit outside this car decides: anything but traffic blocks the view, even with
        // a traffic car behind it.
        if (!IsTraffic(*hit.collider)) return nullptr;
        AiCar* car = hit.collider->GetComponentInParent<AiCar>(true);
        // The out parameter is written just when a car is returned; otherwise the caller's value
        // stays.
        if (car && hitCollider) *hitCollider = hit.collider;
        return car;
    }
    return nullptr;
}

void PoliceCarBase::FollowLane() {
    glm::vec3 p = transform().position();
    // Covers a fixed share of the remaining distance per frame, so the sideways motion slows as
    // the lane comes near.
    p.x += (pos - p.x) * kLaneFollow;
    transform().SetPosition(p);
}

void PoliceCarBase::MoveSpeed() { SetSpeed(desiredSpeed); }

void PoliceCarBase::ReadSwipe() {
    using engine::Input;
    auto pressed = [this](float x) {
        for (const engine::Ref<engine::GameObject>& hint : tutorialUI)
            if (engine::GameObject* h = hint.get()) h->SetActive(false);
        calculateAxis = {x, 0.0f};
    };
    // A new press sets the axis back to zero and so ends the swipe in force. Releasing the pointer
    // does not clear it.
    if (Input::pointerPressedThisFrame()) {
        startPos = Input::pointerPosition();
        pressed(0.0f);
    }
    if (Input::pointerDown()) {
        curentPos = Input::pointerPosition();
        // Measured in screen widths: a drag from x = 300 to 408 on a screen 1080 wide gives 0.1.
        calculateAxis = (curentPos - startPos) / Input::screenSize().x;
    }
    // The window's keys: a whole-width drag that stays in force like a swipe.
    if (Input::GetKeyDown("Left") || Input::GetKeyDown("A")) pressed(-1.0f);
    // The keys are read after the pointer, so a key pressed in the same frame wins, but a pointer
    // still held down overwrites it in the next.
    if (Input::GetKeyDown("Right") || Input::GetKeyDown("D")) pressed(1.0f);
}

int PoliceCarBase::SwipeDirection() const {
    if (calculateAxis.x >= kSwipe) return 1;
    if (calculateAxis.x <= -kSwipe) return -1;
    return 0;
}

void PoliceCarBase::HeadFor(int direction) {
    if (direction == 0) return;
    pos = direction > 0 ? kRightLane : kLeftLane;
    if (CamFollower* camera = cf.get()) camera->Slide(direction);
    // Changing lanes ends the following of a slower car; if the new lane has one as well, the ray
    // lowers the speed again.
    desiredSpeed = startSpeed;
}

void PoliceCarBase::StopTrafficBehind() const {
    const float z = transform().position().z;
    for (engine::GameObject* go : engine::GameObject::FindGameObjectsWithTag(AiCar::kCarTag)) {
        AiCar* car = go->GetComponent<AiCar>();
        // The road runs towards decreasing z, so a larger z is behind. With this car at -50, one
        // at -40 stops and one at -60 drives on.
        if (!car || go->transform().position().z <= z) continue;
        car->_speed = 0.0f;
        car->stop = true;
    }
}

// Returns whether the collider is traffic, which holds even if no AiCar is found above it.
bool PoliceCarBase::NoteCarEntering(engine::Collider& other) {
    if (!IsTraffic(other)) return false;
    if (HapticsManager* haptics = HapticsManager::Instance()) haptics->RigidVibrate();
    AiCar* car = other.GetComponentInParent<AiCar>(true);
    if (!car) return true;
    const float dx = car->transform().position().x - transform().position().x;
    // The right lane lies at negative x: seen from x = 2.5, a car at -2.5 has dx = -5 and is on
    // the right. A car within kSameLane is noted on neither side.
    if (dx < -kSameLane) rightAiCar = car;
    else if (dx > kSameLane) leftAiCar = car;
    return true;
}

void PoliceCarBase::NoteCarLeaving(engine::Collider& other) {
    AiCar* car = other.GetComponentInParent<AiCar>(true);
    if (!car) return;
    // Compares first, so a car that leaves does not clear another one noted on that side since.
    if (rightAiCar.get() == car) rightAiCar.reset();
    if (leftAiCar.get() == car) leftAiCar.reset();
}
