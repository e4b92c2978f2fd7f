#include "game/player/control/CameraFollow.h"

#include <algorithm>

#include "game/core/manager/QELGameManager.h"

void CameraFollow::Start() { camera = GetComponentInChildren<engine::Camera>(); }

void CameraFollow::Update() {
    engine::Transform* followed = target.get();
    if (!followed) {
        // Picking the hero up is this frame's whole step; following starts with the next one.
        if (const QELGameManager* gm = QELGameManager::Instance()) {
            if (PlayerController* hero = gm->pc.get()) target = &hero->transform();
        }
        return;
    }
    const float share = std::clamp(smoothSpeed, 0.0f, 1.0f);
    const glm::vec3 goal = followed->position() + offset;
    transform().SetPosition(glm::mix(transform().position(), goal, share));
    transform().LookAt(followed->position() + offsetOfTarget);
}
