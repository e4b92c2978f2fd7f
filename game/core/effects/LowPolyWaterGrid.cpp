/*
 * Lays out a centred grid of points, joins them into two triangles per cell, then copies each
 * corner into a vertex of its own. The uvs are worked out from the final positions, so they depend
 * on the same sx and sz.
 */
#include "game/core/effects/LowPolyWaterGrid.h"

LowPolyWaterGrid LowPolyWaterGrid::Build(MeshType meshType, float sizeX, float sizeZ, int resolutionX,
                                         int resolutionZ) {
    LowPolyWaterGrid grid;
    // A side without cells gives an empty grid, and the divisions below never see a zero
    // resolution.
    if (resolutionX < 1 || resolutionZ < 1) return grid;
    float sx = sizeX;
    float sz = sizeZ;
    if (meshType == MeshType::BuiltInPlane) {
        sx *= 10.0f;
        sz *= 10.0f;
    }

    // The shared grid, row by row.
    std::vector<glm::vec3> points;
    points.reserve(static_cast<size_t>((resolutionX + 1) * (resolutionZ + 1)));
    for (int i = 0; i <= resolutionZ; ++i) {
        for (int j = 0; j <= resolutionX; ++j) {
            // Centred on the origin: with sx = 10 and 10 cells, x runs from -5 to 5 in steps of 1.
            points.emplace_back(sx / static_cast<float>(resolutionX) * static_cast<float>(j) - sx / 2.0f, 0.0f,
                                sz / static_cast<float>(resolutionZ) * static_cast<float>(i) - sz / 2.0f);
        }
    }
    std::vector<int> shared;
    shared.reserve(static_cast<size_t>(resolutionX * resolutionZ * 6));
    const int row = resolutionX + 1;
    for (int i = 0; i < resolutionZ; ++i) {
        for (int j = 0; j < resolutionX; ++j) {
            // With 10 cells along x, row is 11; cell i = 1, j = 2 has b = 13 and the triangles 13,
            // 24, 14 and 14, 24, 25.
            const int b = i * row + j;
            shared.insert(shared.end(), {b, b + row, b + 1, b + 1, b + row, b + row + 1});
        }
    }

    // Split: every triangle corner becomes its own vertex.
    grid.vertices.reserve(shared.size());
    grid.triangles.reserve(shared.size());
    grid.uv.reserve(shared.size());
    for (size_t k = 0; k < shared.size(); ++k) {
        const glm::vec3& p = points[static_cast<size_t>(shared[k])];
        grid.vertices.push_back(p);
        grid.triangles.push_back(static_cast<int>(k));
        if (meshType == MeshType::Other) {
            grid.uv.emplace_back(-(p.x / sx + 0.5f), -(p.z / sz + 0.5f));
        } else {
            // sx, sz already hold ten times the scale here, so u and v run over [0, 1].
            grid.uv.emplace_back(1.0f - (p.x / sx + 0.5f), 1.0f - (p.z / sz + 0.5f));
        }
    }
    return grid;
}
