#pragma once
// The camera rig that trails the player. Following comes with the cameras' work; the game
// manager changes its target and offsets.

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/RefCodec.h"
#include "engine/scene/Transform.h"

class CameraFollow : public engine::Behaviour {
    ENGINE_COMPONENT(CameraFollow, engine::Behaviour)

    engine::Ref<engine::Transform> target;  // what the rig follows; the hero when empty
    float smoothSpeed = 0.125f;
    glm::vec3 offset{0.0f};
    glm::vec3 offsetOfTarget{0.0f};

    template <class V> void Fields(V& v) {
        v("target", target);
        v("smoothSpeed", smoothSpeed);
        v("offset", offset);
        v("offsetOfTarget", offsetOfTarget);
    }
};
