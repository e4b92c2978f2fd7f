#pragma once
// A perspective view, as the scene's Camera component hands it to the drawing. The world is
// left-handed, as the game's content is written: x right, y up, z forward. The camera looks
// along rotation * (0, 0, 1) with rotation * (0, 1, 0) up.
//
// Screen points are in pixels with the origin at the bottom-left corner, x right, y up; the z
// of a projected point is its distance in front of the camera along the view axis (negative
// behind it).

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

struct CameraView {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;  // vertical, degrees, in (0, 180)
    float nearClip = 0.3f;
    float farClip = 1000.0f;     // > nearClip
    glm::vec4 clearColor{0.19f, 0.30f, 0.47f, 1.0f};
    // Bit n set: objects on layer n are drawn. Layers are 0..31.
    uint32_t cullingMask = 0xFFFFFFFFu;

    glm::vec3 forward() const { return rotation * glm::vec3(0.0f, 0.0f, 1.0f); }
    glm::vec3 up() const { return rotation * glm::vec3(0.0f, 1.0f, 0.0f); }
    glm::vec3 right() const { return rotation * glm::vec3(1.0f, 0.0f, 0.0f); }

    // Turns the camera to face `target`, keeping `worldUp` up as far as it can.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0.0f, 1.0f, 0.0f));

    // World to view space (view space: +z forward, +y up, +x right).
    glm::mat4 View() const;
    // View space to clip space, depth mapped to [-1, 1]; `aspect` is width / height.
    glm::mat4 Projection(float aspect) const;

    bool DrawsLayer(int layer) const;
    void ShowLayer(int layer, bool shown);

    glm::vec3 WorldToScreenPoint(const glm::vec3& world, const glm::vec2& screenSize) const;
    // The ray from the camera through a screen point, for taps on the world.
    Ray ScreenPointToRay(const glm::vec2& screen, const glm::vec2& screenSize) const;
};

}  // namespace engine
