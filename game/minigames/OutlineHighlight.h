#pragma once
// The highlight rim around a car: while this component is enabled and `highlighted`, every mesh
// renderer of its object and below it (hidden body variants included, so a body shown later is
// rimmed too) draws its outline in `outlineColor`; otherwise none of them does. The thief's car
// is the one the spawner highlights.

#include <glm/glm.hpp>

#include "engine/Engine.h"

class OutlineHighlight : public engine::Behaviour {
    ENGINE_COMPONENT(OutlineHighlight, engine::Behaviour)
public:
    bool highlighted = false;
    glm::vec4 outlineColor{1.0f, 0.2f, 0.15f, 1.0f};

    template <class V> void Fields(V& v) {
        v("highlighted", highlighted);
        v("outlineColor", outlineColor);
    }

    void SetHighlighted(bool on);
    // Whether the rim shows now.
    bool showing() const { return enabled() && highlighted; }

    void OnEnable() override { Apply(); }
    void OnDisable() override { Apply(); }

private:
    void Apply();
};
