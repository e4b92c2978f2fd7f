#pragma once
// What the window tests take for the ground of the shipped scenes in a saved picture: the toon
// shading of each material stays inside these ranges under the default light.

#include "tests/support/Picture.h"

namespace ground_colours {

using testing_support::Pixel;

inline bool Grass(Pixel p) { return p.g > p.r + 40 && p.g > p.b + 40; }
inline bool Sea(Pixel p) { return p.b > p.r + 60 && p.b > p.g + 20; }
inline bool Sand(Pixel p) { return p.r > 180 && p.g > 150 && p.b < 170 && p.r > p.b + 40; }
inline bool Wood(Pixel p) { return p.r > p.g + 25 && p.g > p.b + 15 && p.r > 90 && p.r < 200; }

}  // namespace ground_colours
