/*
 * Aims the object at a point one unit ahead of itself along the main camera's forward, and does
 * nothing while there is no main camera.
 */
#include "game/player/control/LookAtCamera.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

void LookAtCamera::Update() {
    engine::Camera* main = engine::Camera::main();
    if (!main) return;
    const glm::quat r = main->transform().rotation();
    transform().LookAt(transform().position() + r * glm::vec3(0, 0, 1), r * glm::vec3(0, 1, 0));
}
