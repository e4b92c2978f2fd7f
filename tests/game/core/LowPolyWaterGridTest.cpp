/*
 * Builds grids from a mesh type, two scales and two cell counts, then checks the vertex, index and
 * UV lists they hold. The built-in plane is measured at ten units per unit of scale, the other
 * kind at one.
 */
#include "game/core/effects/LowPolyWaterGrid.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

TEST(LowPolyWaterGrid, TenByTenSplitsIntoSixHundredFlatShadedVertices) {
    // 10 by 10 cells, two triangles each and three corners per triangle give 600 entries in every
    // list.
    LowPolyWaterGrid grid = LowPolyWaterGrid::Build(MeshType::BuiltInPlane, 1.0f, 1.0f, 10, 10);
    EXPECT_EQ(grid.vertices.size(), 600u);
    EXPECT_EQ(grid.triangles.size(), 600u);
    EXPECT_EQ(grid.uv.size(), 600u);
    // No vertex is shared between triangles.
    for (size_t i = 0; i < grid.triangles.size(); ++i) EXPECT_EQ(grid.triangles[i], static_cast<int>(i));
}

TEST(LowPolyWaterGrid, BuiltInPlaneSpansTenUnitsPerScaleAndCentresOnTheObject) {
    LowPolyWaterGrid grid = LowPolyWaterGrid::Build(MeshType::BuiltInPlane, 2.0f, 3.0f, 4, 6);
    auto [minX, maxX] = std::minmax_element(grid.vertices.begin(), grid.vertices.end(),
                                            [](const glm::vec3& a, const glm::vec3& b) { return a.x < b.x; });
    auto [minZ, maxZ] = std::minmax_element(grid.vertices.begin(), grid.vertices.end(),
                                            [](const glm::vec3& a, const glm::vec3& b) { return a.z < b.z; });
    EXPECT_FLOAT_EQ(minX->x, -10.0f);
    EXPECT_FLOAT_EQ(maxX->x, 10.0f);
    EXPECT_FLOAT_EQ(minZ->z, -15.0f);
    EXPECT_FLOAT_EQ(maxZ->z, 15.0f);
    for (const glm::vec2& uv : grid.uv) {
        EXPECT_GE(uv.x, -1e-5f);
        EXPECT_LE(uv.x, 1.0f + 1e-5f);
    }
    // The first cell's triangles: (b, b+row, b+1) and (b+1, b+row, b+row+1) with b = 0, row = 5.
    const float cx = 20.0f / 4.0f;
    // Both cell sides are 5, and vertex 1 lies one step along z because x runs fastest in the
    // numbering, with 4 + 1 points to a row.
    const float cz = 30.0f / 6.0f;
    EXPECT_EQ(grid.vertices[0], glm::vec3(-10.0f, 0.0f, -15.0f));
    EXPECT_EQ(grid.vertices[1], glm::vec3(-10.0f, 0.0f, -15.0f + cz));
    EXPECT_EQ(grid.vertices[2], glm::vec3(-10.0f + cx, 0.0f, -15.0f));
    EXPECT_EQ(grid.vertices[5], glm::vec3(-10.0f + cx, 0.0f, -15.0f + cz));
}

TEST(LowPolyWaterGrid, OtherMeshUsesTheScaleAsItsExtent) {
    LowPolyWaterGrid grid = LowPolyWaterGrid::Build(MeshType::Other, 8.0f, 8.0f, 2, 2);
    // 2 x 2 cells x 6 corners = 24, and a width of 8 centred on the object starts at -4.
    EXPECT_EQ(grid.vertices.size(), 24u);
    EXPECT_FLOAT_EQ(grid.vertices[0].x, -4.0f);
    EXPECT_FLOAT_EQ(grid.uv[0].x, -(-4.0f / 8.0f + 0.5f));
}

}  // namespace
