#pragma once
// The sun of a scene: one directional light with a flat ambient term.

#include <glm/glm.hpp>

namespace engine {

struct DirectionalLight {
    // The way the light travels (from the sun toward the ground); unit length.
    glm::vec3 direction = glm::normalize(glm::vec3(-0.4f, -1.0f, 0.5f));
    glm::vec3 color{1.0f, 0.96f, 0.9f};
    float intensity = 1.0f;
    // Added to every lit surface, so the side away from the sun is not black.
    glm::vec3 ambient{0.38f, 0.42f, 0.5f};
    bool shadows = true;
};

}  // namespace engine
