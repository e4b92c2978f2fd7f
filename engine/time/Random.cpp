#include "engine/time/Random.h"

#include <cmath>
#include <limits>

namespace engine {

int Random::Range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int> distribution(min, max - 1);
    return distribution(engine_);
}

float Random::value() {
    // Every output of the generator maps into [0, 1]; its largest output gives exactly 1.
    constexpr double top = static_cast<double>(std::numeric_limits<std::uint64_t>::max());
    return static_cast<float>(static_cast<double>(engine_()) / top);
}

float Random::Range(float min, float max) {
    const double t = value();
    const double drawn = static_cast<double>(min) + (static_cast<double>(max) - min) * t;
    // Rounding to float may step just past a bound; keep the result inside [min, max].
    const float low = min < max ? min : max;
    const float high = min < max ? max : min;
    const float result = static_cast<float>(drawn);
    return result < low ? low : (result > high ? high : result);
}

glm::vec2 Random::insideUnitCircle() {
    for (;;) {
        const glm::vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::vec3 Random::insideUnitSphere() {
    for (;;) {
        const glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::vec3 Random::onUnitSphere() {
    for (;;) {
        const glm::vec3 p = insideUnitSphere();
        const float lengthSquared = glm::dot(p, p);
        // Points too near the centre have no reliable direction.
        if (lengthSquared > 1e-4f) return p / std::sqrt(lengthSquared);
    }
}

}  // namespace engine
