#pragma once
// Smooth 2-D gradient noise in [0, 1], 0.5 on average: the water surface's wave height field.
// Classic improved Perlin noise on a fixed permutation, so the same point always gives the same
// height on every machine.

namespace PerlinNoise {

// Noise at (x, y); whole-number points give exactly 0.5.
float Sample(float x, float y);

}  // namespace PerlinNoise
