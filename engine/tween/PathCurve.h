#pragma once
// A Catmull-Rom curve through a list of points, walked at constant speed: progress 0 is the
// first point, 1 the last, and equal steps of progress cover equal lengths. The curve passes
// through every point. `resolution` is the number of samples per segment used to measure it.

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class PathCurve {
public:
    PathCurve() = default;
    explicit PathCurve(std::vector<glm::vec3> points, int resolution = 10);

    glm::vec3 PointAt(float progress) const;
    // Progress at which the curve passes points()[i].
    float ProgressAtPoint(std::size_t i) const;
    float length() const { return sampleLengths_.empty() ? 0.0f : sampleLengths_.back(); }
    const std::vector<glm::vec3>& points() const { return points_; }

private:
    // Point on segment `segment` (from points_[segment] to points_[segment + 1]) at u in [0,1].
    glm::vec3 SegmentPoint(std::size_t segment, float u) const;

    std::vector<glm::vec3> points_;
    // Samples per segment, ≥ 1.
    int resolution_ = 10;
    // Length of the curve from its start to sample k (k / resolution_ segments in); entry 0 is 0.
    std::vector<float> sampleLengths_;
};

}  // namespace engine
