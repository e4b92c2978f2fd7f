/*
 * Records stamped positions in a deque with the newest in front, so expiry trims the back while
 * recording adds to the front.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

namespace engine {

void TrailRenderer::Clear() { points_.clear(); }

// Points from before a disabled spell would otherwise join the old place to the new one.
void TrailRenderer::OnEnable() { points_.clear(); }

void TrailRenderer::LateUpdate() {
    const double now = Time::time();
    while (!points_.empty() && now - points_.back().stamp > static_cast<double>(time)) points_.pop_back();
    if (!emitting) return;
    const glm::vec3 here = transform().position();
    if (points_.empty() || glm::distance(points_.front().position, here) >= minVertexDistance)
        points_.push_front({here, now});
}

std::vector<glm::vec3> TrailRenderer::Points() const {
    std::vector<glm::vec3> out;
    out.reserve(points_.size() + 1);
    const glm::vec3 here = transform().position();
    out.push_back(here);
    // Skips the newest kept point when the object still stands on it, avoiding a zero-length first
    // segment.
    for (const Point& p : points_)
        if (p.position != here || &p != &points_.front()) out.push_back(p.position);
    return out;
}

}  // namespace engine
