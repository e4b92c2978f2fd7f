#pragma once
// The geometry of the low-poly water surface: a flat grid of cells, two triangles each, split so
// that every triangle owns its three vertices (each face then shades flat). The water component
// builds it once and moves the vertices up and down every frame.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/EnumRange.h"

// Which mesh the water object was modelled on: the built-in plane spans 10 units at scale 1.
enum class MeshType { BuiltInPlane = 0, Other = 1 };

template <>
struct engine::EnumRange<MeshType> {
    static constexpr long long first = 0;
    static constexpr long long last = 1;
};

struct LowPolyWaterGrid {
    std::vector<glm::vec3> vertices;  // three per triangle, y = 0 until the waves move them
    std::vector<int> triangles;       // 0, 1, 2, … : index i is vertex i after the split
    std::vector<glm::vec2> uv;        // one per vertex

    // sizeX, sizeZ: the object's x and z scale; resolutionX, resolutionZ: cells per side (>= 1).
    static LowPolyWaterGrid Build(MeshType meshType, float sizeX, float sizeZ, int resolutionX, int resolutionZ);
};
