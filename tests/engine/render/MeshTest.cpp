#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <set>

namespace {

using engine::Mesh;
using engine::PrimitiveType;

struct PrimitiveCase {
    const char* name;
    PrimitiveType type;
    size_t vertices;
    size_t triangles;
    glm::vec3 boundsMin;
    glm::vec3 boundsMax;
    bool closed;  // a solid whose every face points away from its centre
};

// 24 segments around, 16 rings pole to pole (sphere), 8 per hemisphere (capsule).
const PrimitiveCase kPrimitives[] = {
    {"box", PrimitiveType::Box, 24, 12, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {"sphere", PrimitiveType::Sphere, 25 * 17, 2 * 24 * 15, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {"capsule", PrimitiveType::Capsule, 25 * 18, 2 * 24 * 16, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, true},
    {"cylinder", PrimitiveType::Cylinder, 50 + 2 * 25, 48 + 2 * 24, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, true},
    {"plane", PrimitiveType::Plane, 121, 200, {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}, false},
};

void ExpectNear(const glm::vec3& a, const glm::vec3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

TEST(Primitives, CountsBoundsAndOutwardFaces) {
    for (const PrimitiveCase& c : kPrimitives) {
        SCOPED_TRACE(c.name);
        const Mesh& mesh = engine::PrimitiveMesh(c.type);
        EXPECT_EQ(mesh.vertexCount(), c.vertices);
        EXPECT_EQ(mesh.triangleCount(), c.triangles);
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
        ASSERT_EQ(mesh.uvs.size(), mesh.positions.size());
        ExpectNear(mesh.bounds.min, c.boundsMin, "bounds min");
        ExpectNear(mesh.bounds.max, c.boundsMax, "bounds max");

        for (uint32_t i : mesh.indices) ASSERT_LT(i, mesh.vertexCount());
        for (const glm::vec3& n : mesh.normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);

        // Every triangle has an area, faces away from the centre (or up, for the plane), and
        // its corners' normals lean the same way as its face: a flipped winding or normal shows.
        for (size_t t = 0; t < mesh.triangleCount(); ++t) {
            uint32_t a = mesh.indices[3 * t], b = mesh.indices[3 * t + 1], cc = mesh.indices[3 * t + 2];
            glm::vec3 face = glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[cc] - mesh.positions[a]);
            ASSERT_GT(glm::length(face), 1e-7f) << "triangle " << t << " is degenerate";
            glm::vec3 centroid = (mesh.positions[a] + mesh.positions[b] + mesh.positions[cc]) / 3.0f;
            glm::vec3 out = c.closed ? centroid - mesh.bounds.center() : glm::vec3(0, 1, 0);
            ASSERT_GT(glm::dot(face, out), 0.0f) << "triangle " << t << " faces inward";
            for (uint32_t v : {a, b, cc}) ASSERT_GT(glm::dot(face, mesh.normals[v]), 0.0f) << "triangle " << t;
        }
    }
}

TEST(Primitives, SolidsAreWatertightAtTheirSeams) {
    // Every edge of a closed shape, taken by position, borders exactly two triangles, once in
    // each direction; a gap or a doubled face at a seam or pole breaks that.
    for (const PrimitiveCase& c : kPrimitives) {
        if (!c.closed) continue;
        SCOPED_TRACE(c.name);
        const Mesh& mesh = engine::PrimitiveMesh(c.type);
        auto key = [](const glm::vec3& p) {
            return std::tuple<long, long, long>(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f));
        };
        std::multiset<std::pair<std::tuple<long, long, long>, std::tuple<long, long, long>>> edges;
        for (size_t i = 0; i < mesh.indices.size(); i += 3) {
            for (int k = 0; k < 3; ++k) {
                edges.insert({key(mesh.positions[mesh.indices[i + k]]), key(mesh.positions[mesh.indices[i + (k + 1) % 3]])});
            }
        }
        for (const auto& e : edges) {
            ASSERT_EQ(edges.count(e), 1u) << "an edge is used twice in one direction";
            ASSERT_EQ(edges.count({e.second, e.first}), 1u) << "an edge has no neighbour";
        }
    }
}

TEST(Mesh, FlatSplitGivesEachTriangleItsOwnCornersAndFaceNormal) {
    Mesh plane = engine::MakePlane(10.0f, 10);
    // Lift one vertex so one face tilts; its flat normal must follow while the grid's stay up.
    plane.positions[0].y = 1.0f;
    plane.SplitFlat();
    EXPECT_EQ(plane.vertexCount(), 600u);
    EXPECT_EQ(plane.triangleCount(), 200u);
    EXPECT_EQ(plane.uvs.size(), 600u);
    int tilted = 0;
    for (size_t t = 0; t < plane.triangleCount(); ++t) {
        const glm::vec3& n = plane.normals[3 * t];
        EXPECT_EQ(plane.indices[3 * t], 3 * t);
        EXPECT_EQ(plane.normals[3 * t + 1], n);
        EXPECT_EQ(plane.normals[3 * t + 2], n);
        if (n.y < 0.999f) ++tilted;
    }
    EXPECT_EQ(tilted, 1);  // only the corner quad's first triangle touches vertex 0
}

TEST(Mesh, RecomputedNormalsAndBoundsFollowEditedPositions) {
    Mesh box = engine::MakeBox();
    for (glm::vec3& p : box.positions) p = glm::vec3(p.x * 4.0f, p.y, p.z) + glm::vec3(0, 2, 0);
    box.RecomputeBounds();
    ExpectNear(box.bounds.min, {-2.0f, 1.5f, -0.5f}, "min");
    ExpectNear(box.bounds.max, {2.0f, 2.5f, 0.5f}, "max");

    // A smooth-shaded triangle pair folded along a ridge: the shared vertices get the average.
    Mesh ridge;
    ridge.positions = {{0, 0, 0}, {0, 0, 1}, {1, 1, 0}, {-1, 1, 0}};
    ridge.indices = {0, 2, 1, 0, 1, 3};
    ridge.RecomputeNormals();
    ASSERT_EQ(ridge.normals.size(), 4u);
    ExpectNear(ridge.normals[2], glm::normalize(glm::vec3(1, -1, 0)), "one face only");
    ExpectNear(ridge.normals[0], glm::vec3(0, -1, 0), "shared by both faces");
}

TEST(Mesh, CopiesAreDistinctForUploadCaches) {
    Mesh a = engine::MakeBox();
    Mesh b = a;
    EXPECT_NE(a.id(), b.id());
    uint64_t before = b.revision();
    b.RecomputeNormals();
    EXPECT_GT(b.revision(), before);
    b = a;
    EXPECT_GT(b.revision(), before + 1);  // assigning new contents counts as a change
}

TEST(Bounds, TransformedBoxCoversTheRotatedCorners) {
    engine::Bounds unit;
    unit.Encapsulate(glm::vec3(-0.5f));
    unit.Encapsulate(glm::vec3(0.5f));
    glm::mat4 m = glm::rotate(glm::mat4(1.0f), glm::radians(45.0f), glm::vec3(0, 1, 0));
    engine::Bounds turned = unit.Transformed(m);
    EXPECT_NEAR(turned.max.x, std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(turned.max.y, 0.5f, 1e-4f);
    EXPECT_TRUE(engine::Bounds{}.empty());
    EXPECT_TRUE(engine::Bounds{}.Transformed(m).empty());
}

}  // namespace
