#pragma once
// The built-in shapes content uses, at their unit sizes:
//   box       1 × 1 × 1, centred
//   sphere    diameter 1
//   capsule   radius 0.5, height 2 along y (bounds y ±1)
//   cylinder  radius 0.5, height 2 along y, capped
//   plane     10 × 10 in x and z, facing +y, a 10 × 10 grid of quads

#include "engine/render/Mesh.h"

namespace engine {

enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Plane };

Mesh MakeBox(const glm::vec3& size = glm::vec3(1.0f));
// `segments` around y, `rings` from pole to pole (at least 3 and 2).
Mesh MakeSphere(float radius = 0.5f, int segments = 24, int rings = 16);
// `height` is the whole length, caps included; `rings` per hemisphere.
Mesh MakeCapsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int rings = 8);
Mesh MakeCylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
// `cells` quads along each side.
Mesh MakePlane(float size = 10.0f, int cells = 10);

// The shared unit mesh of a primitive, built on first use.
const Mesh& PrimitiveMesh(PrimitiveType type);

}  // namespace engine
