/*
 * Measures a curve once, at construction, by summing straight distances between evenly spaced
 * samples, and then uses that table to turn progress into a position. PointAt finds the wanted
 * length in the table, converts it back to a segment and a local parameter, and evaluates the
 * cubic there. ProgressAtPoint reads the same table, so the two agree on where each control point
 * lies.
 */
#include "engine/tween/PathCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

PathCurve::PathCurve(std::vector<glm::vec3> points, int resolution)
    : points_(std::move(points)), resolution_(std::max(1, resolution)) {
    // With fewer than two points the table stays empty and length() is 0, which the readers check
    // before indexing it.
    if (points_.size() < 2) return;
    const std::size_t samples = (points_.size() - 1) * resolution_;
    sampleLengths_.reserve(samples + 1);
    sampleLengths_.push_back(0.0f);
    glm::vec3 previous = points_.front();
    for (std::size_t k = 1; k <= samples; ++k) {
        // Using k - 1 gives a joint to the segment it ends. With resolution 10, k = 10 is segment
        // 0 at u = 1, and k = 11 is segment 1 at u = 0.1.
        const std::size_t segment = std::min((k - 1) / resolution_, points_.size() - 2);
        const float u = static_cast<float>(k - segment * resolution_) / static_cast<float>(resolution_);
        const glm::vec3 p = SegmentPoint(segment, u);
        sampleLengths_.push_back(sampleLengths_.back() + glm::length(p - previous));
        previous = p;
    }
}

glm::vec3 PathCurve::SegmentPoint(std::size_t segment, float u) const {
    const glm::vec3& p1 = points_[segment];
    const glm::vec3& p2 = points_[segment + 1];
    // Beyond the ends the curve continues straight, mirroring the neighbour.
    const glm::vec3 p0 = segment > 0 ? points_[segment - 1] : p1 + (p1 - p2);
    const glm::vec3 p3 = segment + 2 < points_.size() ? points_[segment + 2] : p2 + (p2 - p1);
    // Returning the control points themselves keeps the ends free of rounding from the cubic.
    if (u <= 0.0f) return p1;
    if (u >= 1.0f) return p2;
    const float u2 = u * u;
    const float u3 = u2 * u;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

glm::vec3 PathCurve::PointAt(float progress) const {
    if (points_.empty()) return glm::vec3(0.0f);
    if (points_.size() == 1 || progress <= 0.0f) return points_.front();
    // A zero length means that all samples coincide, so there is no distance to divide progress
    // over.
    if (progress >= 1.0f || length() <= 0.0f) return points_.back();
    const float wanted = progress * length();
    // First sample at or past the wanted length; the point lies between it and the one before.
    const auto next = std::lower_bound(sampleLengths_.begin(), sampleLengths_.end(), wanted);
    const std::size_t k = std::max<std::size_t>(1, static_cast<std::size_t>(next - sampleLengths_.begin()));
    const float before = sampleLengths_[k - 1];
    const float span = sampleLengths_[k] - before;
    const float within = span > 0.0f ? (wanted - before) / span : 0.0f;
    // Counts in samples, with a fraction. At resolution 10, k = 13 and within = 0.5 give 12.5,
    // which is segment 1 at u = 0.25.
    const float samplePosition = static_cast<float>(k - 1) + within;
    const std::size_t segment =
        std::min(static_cast<std::size_t>(samplePosition) / resolution_, points_.size() - 2);
    const float u = samplePosition / static_cast<float>(resolution_) - static_cast<float>(segment);
    return SegmentPoint(segment, u);
}

float PathCurve::ProgressAtPoint(std::size_t i) const {
    if (points_.size() < 2 || length() <= 0.0f) return 0.0f;
    if (i >= points_.size() - 1) return 1.0f;
    return sampleLengths_[i * resolution_] / length();
}

}  // namespace engine
