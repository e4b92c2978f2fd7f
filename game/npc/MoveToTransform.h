#pragma once
// Moves its object every frame at `speed` units per second of frame time: straight ahead along
// its forward (continueAddingToZ), toward a fixed point (useTransform false), or toward a target
// plus an offset; never past the point it heads for. The player's gun tracer and NPC bullets fly
// with it.

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/RefCodec.h"
#include "engine/scene/Transform.h"

class MoveToTransform : public engine::Behaviour {
    ENGINE_COMPONENT(MoveToTransform, engine::Behaviour)
public:
    bool useTransform = true;             // head for targetToMoveTo (else for targetVector)
    bool continueAddingToZ = false;       // fly straight ahead, whatever the target
    engine::Ref<engine::Transform> targetToMoveTo;  // empty: nothing moves (with useTransform)
    glm::vec3 offset{0.0f};               // added to the target's position
    float speed = 85.0f;                  // units per second
    glm::vec3 targetVector{0.0f};         // the fixed point, world space

    template <class V> void Fields(V& v) {
        v("useTransform", useTransform);
        v("continueAddingToZ", continueAddingToZ);
        v("targetToMoveTo", targetToMoveTo);
        v("offset", offset);
        v("speed", speed);
        v("targetVector", targetVector);
    }

    void Update() override;
};
