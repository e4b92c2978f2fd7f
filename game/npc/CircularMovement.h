#pragma once
// A scene decoration: its object circles its starting point's x and y, at z 0, in the x-y plane.

#include <glm/glm.hpp>

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

class CircularMovement : public engine::Behaviour {
    ENGINE_COMPONENT(CircularMovement, engine::Behaviour)
public:
    float RotateSpeed = 5.0f;  // radians per second
    float Radius = 0.1f;
    glm::vec2 _centre{0.0f};   // the start's x and y, taken when it starts
    float _angle = 0.0f;       // radians

    template <class V> void Fields(V& v) {
        v("RotateSpeed", RotateSpeed);
        v("Radius", Radius);
        v("_centre", _centre);
        v("_angle", _angle);
    }

    void Start() override;
    void Update() override;
};
