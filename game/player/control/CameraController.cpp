/*
 * Turns held arrow keys into a step along world x and z, leaving the height alone.
 */
#include "game/player/control/CameraController.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"

void CameraController::Update() {
    using engine::Input;
    const float x = Input::GetKey("Left") ? -1.0f : Input::GetKey("Right") ? 1.0f : 0.0f;
    const float z = Input::GetKey("Down") ? -1.0f : Input::GetKey("Up") ? 1.0f : 0.0f;
    // At speed 5, a frame of 0.02 seconds moves 0.1 units along each held axis.
    transform().SetPosition(transform().position() + glm::vec3(x, 0.0f, z) * engine::Time::deltaTime() * movementspeed);
}
