/*
 * Turns a camera's pose and lens values into matrices and maps points between world and screen.
 * WorldToScreenPoint runs a point through View and Projection, while ScreenPointToRay works back
 * by trigonometry without inverting either, so a change to the projection has to be made in both.
 * Nothing is cached, so each result follows the fields as they are at the call.
 */
#include "engine/render/CameraView.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

void CameraView::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position;
    // A target at the camera's own position gives no direction to normalize, so the rotation stays
    // as it was.
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    // Looking straight down with the default up gives a dot of -1; the cross product below would
    // then be near zero, so z serves as the hint.
    glm::vec3 upHint = std::abs(glm::dot(dir, glm::normalize(worldUp))) > 0.999f ? glm::vec3(0, 0, 1) : worldUp;
    // Left-handed basis: right = up × forward.
    glm::vec3 r = glm::normalize(glm::cross(upHint, dir));
    glm::vec3 u = glm::cross(dir, r);
    rotation = glm::quat_cast(glm::mat3(r, u, dir));
}

glm::mat4 CameraView::View() const {
    glm::mat4 world = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
    return glm::inverse(world);
}

glm::mat4 CameraView::Projection(float aspect) const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

bool CameraView::DrawsLayer(int layer) const {
    // The range is checked first because shifting a 32-bit value by 32 or more, or by a negative
    // count, is undefined.
    if (layer < 0 || layer > 31) return false;
    return (cullingMask >> layer) & 1u;
}

void CameraView::ShowLayer(int layer, bool shown) {
    if (layer < 0 || layer > 31) return;
    if (shown) cullingMask |= 1u << layer;
    else cullingMask &= ~(1u << layer);
}

glm::vec3 CameraView::WorldToScreenPoint(const glm::vec3& world, const glm::vec2& screenSize) const {
    glm::vec4 view = View() * glm::vec4(world, 1.0f);
    glm::vec4 clip = Projection(screenSize.x / screenSize.y) * view;
    // Behind the camera the divide mirrors the point; its z says so.
    float w = std::abs(clip.w) < 1e-8f ? 1e-8f : clip.w;
    glm::vec2 ndc = glm::vec2(clip) / w;
    return {(ndc.x * 0.5f + 0.5f) * screenSize.x, (ndc.y * 0.5f + 0.5f) * screenSize.y, view.z};
}

Ray CameraView::ScreenPointToRay(const glm::vec2& screen, const glm::vec2& screenSize) const {
    // On a screen 800 pixels wide, x = 600 gives 600 / 800 * 2 - 1 = 0.5, halfway from the centre
    // to the right edge.
    glm::vec2 ndc = screen / screenSize * 2.0f - 1.0f;
    float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    float aspect = screenSize.x / screenSize.y;
    glm::vec3 local(ndc.x * tanHalf * aspect, ndc.y * tanHalf, 1.0f);
    return {position, glm::normalize(rotation * local)};
}

}  // namespace engine
