/*
 * Circles an object by recomputing its position each frame from a stored centre and a growing
 * angle, so position errors don't add up.
 */
#include "game/npc/CircularMovement.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

void CircularMovement::Start() {
    const glm::vec3 at = transform().position();
    _centre = glm::vec2(at.x, at.y);
}

void CircularMovement::Update() {
    _angle += RotateSpeed * engine::Time::deltaTime();
    // Angle 0 puts the object at centre y + Radius.
    transform().SetPosition(glm::vec3(_centre.x + Radius * std::sin(_angle), _centre.y + Radius * std::cos(_angle), 0.0f));
}
