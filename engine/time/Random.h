#pragma once
// The game's random source: one seedable generator (the 64-bit Mersenne Twister, seeded with all
// 64 bits of the seed), so a seed replays the same draws. Integer ranges exclude the upper bound,
// float ranges include it.

#include <cstdint>
#include <random>

#include <glm/glm.hpp>

namespace engine {

class Random {
public:
    static constexpr std::uint64_t kDefaultSeed = 5489u;

    explicit Random(std::uint64_t seed = kDefaultSeed) : engine_(seed) {}

    void SetSeed(std::uint64_t seed) { engine_.seed(seed); }

    // An integer in [min, max); min when max <= min.
    int Range(int min, int max);
    // A float in [min, max], both ends included; the bounds may come in either order.
    float Range(float min, float max);
    // A float in [0, 1], both ends included.
    float value();
    // A point inside (or on) the circle of radius 1, uniform over its area.
    glm::vec2 insideUnitCircle();
    // A point inside (or on) the sphere of radius 1, uniform over its volume.
    glm::vec3 insideUnitSphere();
    // A point on the sphere of radius 1, uniform over its surface.
    glm::vec3 onUnitSphere();

private:
    std::mt19937_64 engine_;
};

}  // namespace engine
