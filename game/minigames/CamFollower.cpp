/*
 * LateUpdate rebuilds the camera's position from an eased x, the y that Start stored and the last
 * recorded z of the car. Slide, which the police car calls when a swipe picks a lane, drives the
 * animator alone.
 */
#include "game/minigames/CamFollower.h"

#include <string>

#include "game/minigames/PoliceCar.h"
#include "game/minigames/PoliceCarMinigame1.h"

void CamFollower::Awake() {
    ani = GetComponent<engine::Animator>();
    if (!ani.get()) engine::LogError("CamFollower: \"" + name() + "\" has no Animator; lane changes tilt nothing");
}

void CamFollower::Start() { height = transform().position().y; }

void CamFollower::LateUpdate() {
    const engine::Transform* car = target.get();
    if (!car) return;
    const glm::vec3 at = car->position();
    // With the car at x = 2.5 and hLerp.x at 0, the first frame gives 0.2125 and the second about
    // 0.407.
    hLerp += (at - hLerp) * kEase;
    const bool driving = [&] {
        if (car->GetComponent<PoliceCarMinigame1>()) return true;
        const PoliceCar* chase = car->GetComponent<PoliceCar>();
        return chase != nullptr && !chase->finished;
    }();
    if (driving) vLerp = at;
    transform().SetPosition({hLerp.x, height, vLerp.z + Offsite});
}

void CamFollower::Slide(int dir) {
    if (dir == d) return;
    if (engine::Animator* animator = ani.get()) animator->SetTrigger(std::to_string(dir));
    d = dir;
}
