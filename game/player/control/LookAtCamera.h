#pragma once
// Turns a world-space label or canvas to the main camera's orientation every frame: parallel to
// the camera's view, so text reads flat on screen, not turned toward the camera's position.

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

class LookAtCamera : public engine::Behaviour {
    ENGINE_COMPONENT(LookAtCamera, engine::Behaviour)
public:
    void Update() override;
};
