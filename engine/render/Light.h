#pragma once
// A directional light (the sun): it shines along its object's forward (+z). The drawing uses
// the first active, enabled one of the scene.

#include <glm/glm.hpp>

#include "engine/render/DirectionalLight.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

class Light : public Behaviour {
    ENGINE_COMPONENT(Light, Behaviour)
public:
    glm::vec3 color{1.0f, 0.96f, 0.9f};
    float intensity = 1.0f;  // >= 0
    bool shadows = true;
    glm::vec3 ambient{0.38f, 0.42f, 0.5f};  // added to every lit surface

    template <class V> void Fields(V& v) {
        v("color", color);
        v("intensity", intensity);
        v("shadows", shadows);
        v("ambient", ambient);
    }

    DirectionalLight Directional() const;
};

}  // namespace engine
