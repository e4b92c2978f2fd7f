#pragma once
// Moves its object over the ground with the arrow keys, `movementspeed` units per second of
// frame time. Left wins over right and down over up when both are held.

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

class CameraController : public engine::Behaviour {
    ENGINE_COMPONENT(CameraController, engine::Behaviour)
public:
    float movementspeed = 5.0f;  // units per second

    template <class V> void Fields(V& v) { v("movementspeed", movementspeed); }

    void Update() override;
};
