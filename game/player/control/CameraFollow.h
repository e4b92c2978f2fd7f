#pragma once
// The gameplay camera rig: it trails its target (the game manager's hero, QELGameManager.pc,
// unless the game manager set another) and looks at a point above it. Following is a fixed share of the remaining distance per frame,
// whatever the frame time or the time scale, so it also settles while the world is paused.
// The game manager changes target, offsets and smoothing for its camera shows; the next frame
// follows the new values.

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/RefCodec.h"
#include "engine/scene/Transform.h"

class CameraFollow : public engine::Behaviour {
    ENGINE_COMPONENT(CameraFollow, engine::Behaviour)
public:
    engine::Ref<engine::Camera> camera;     // the first camera among the rig's children, from Start
    engine::Ref<engine::Transform> target;  // what the rig follows; empty: the hero, once one exists
    float smoothSpeed = 0.125f;             // share of the remaining distance per frame, used clamped to 0..1
    glm::vec3 offset{0.0f};                 // the rig's position relative to the target
    glm::vec3 offsetOfTarget{0.0f};         // the point looked at, relative to the target

    template <class V> void Fields(V& v) {
        v("camera", camera);
        v("target", target);
        v("smoothSpeed", smoothSpeed);
        v("offset", offset);
        v("offsetOfTarget", offsetOfTarget);
    }

    void Start() override;
    void Update() override;
    void FixedUpdate() override {}
};
