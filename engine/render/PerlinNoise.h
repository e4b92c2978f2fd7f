#pragma once
// Smooth 2-D gradient noise in [0, 1], 0.5 on average: the water surface's wave height field.
// Classic improved Perlin noise on a fixed permutation, so the same point always gives the same
// height on every machine. The Water shader computes the same noise on the GPU from the same
// permutation.

namespace engine::PerlinNoise {

// Noise at (x, y); whole-number points give exactly 0.5.
float Sample(float x, float y);

// The 256 entries of the permutation, each 0..255 and each value once.
const unsigned char* Permutation();

}  // namespace engine::PerlinNoise
