/*
 * Builds the stock shapes with normals, uvs and bounds. Round shapes are profiles that AddLathe
 * turns about the y axis, flat ends come from AddCap, and both append to the mesh they are given
 * so that a cylinder can combine them. Triangles are ordered so that their cross product points
 * outward, or up for the plane. PrimitiveMesh holds one shared copy of each shape.
 */
#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// One horizontal ring of a shape turned about the y axis.
struct LatheRow {
    float y;
    float radius;      // 0 at a pole
    glm::vec2 normal;  // (radial, y) part of the normal
    float v;           // texture v of the row
};

// Turns rows (top to bottom) about the y axis into a mesh. The seam column is doubled so the
// texture wraps; triangles that would collapse at a pole are left out.
void AddLathe(Mesh& mesh, const std::vector<LatheRow>& rows, int segments) {
    // New indices start after the vertices already in the mesh.
    uint32_t base = static_cast<uint32_t>(mesh.positions.size());
    int columns = segments + 1;
    for (const LatheRow& row : rows) {
        for (int j = 0; j < columns; ++j) {
            float phi = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
            float c = std::cos(phi), s = std::sin(phi);
            mesh.positions.emplace_back(row.radius * c, row.y, row.radius * s);
            mesh.normals.push_back(glm::normalize(glm::vec3(row.normal.x * c, row.normal.y, row.normal.x * s)));
            mesh.uvs.emplace_back(static_cast<float>(j) / static_cast<float>(segments), row.v);
        }
    }
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        for (int j = 0; j < segments; ++j) {
            // a and b are neighbours on the upper ring, c and d lie below them. With 4 segments a
            // ring has 5 columns, so row 1, column 2 gives base + 7, 8, 12 and 13.
            uint32_t a = base + static_cast<uint32_t>(i * columns + j);
            uint32_t b = a + 1;
            uint32_t c = a + static_cast<uint32_t>(columns);
            uint32_t d = c + 1;
            // At a top pole a and b coincide, so only (b, d, c) has area; at a bottom pole c and d
            // do, and only (a, b, c) is kept.
            if (rows[i].radius > 0.0f) mesh.indices.insert(mesh.indices.end(), {a, b, c});
            if (rows[i + 1].radius > 0.0f) mesh.indices.insert(mesh.indices.end(), {b, d, c});
        }
    }
}

// A flat disc at height y facing up (+y) or down.
void AddCap(Mesh& mesh, float radius, float y, bool up, int segments) {
    uint32_t centre = static_cast<uint32_t>(mesh.positions.size());
    glm::vec3 n(0.0f, up ? 1.0f : -1.0f, 0.0f);
    mesh.positions.emplace_back(0.0f, y, 0.0f);
    mesh.normals.push_back(n);
    mesh.uvs.emplace_back(0.5f, 0.5f);
    for (int j = 0; j < segments; ++j) {
        float phi = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
        float c = std::cos(phi), s = std::sin(phi);
        mesh.positions.emplace_back(radius * c, y, radius * s);
        mesh.normals.push_back(n);
        mesh.uvs.emplace_back(0.5f + 0.5f * c, 0.5f + 0.5f * s);
    }
    for (int j = 0; j < segments; ++j) {
        uint32_t p = centre + 1 + static_cast<uint32_t>(j);
        // The last rim point joins back to the first. No doubled seam is needed because the uvs
        // are a flat projection of the disc.
        uint32_t q = centre + 1 + static_cast<uint32_t>((j + 1) % segments);
        // The angle grows from +x towards +z, so (centre, q, p) faces up and the reverse order
        // faces down.
        if (up) mesh.indices.insert(mesh.indices.end(), {centre, q, p});
        else mesh.indices.insert(mesh.indices.end(), {centre, p, q});
    }
}

}  // namespace

Mesh MakeBox(const glm::vec3& size) {
    Mesh mesh;
    const glm::vec3 half = size * 0.5f;
    // Each face is its outward normal and one direction along it. Four vertices per face, 24 in
    // all, keep the edges hard.
    const glm::vec3 faces[6][2] = {
        {{1, 0, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, -1}}, {{0, 1, 0}, {1, 0, 0}},
        {{0, -1, 0}, {1, 0, 0}}, {{0, 0, 1}, {-1, 0, 0}},  {{0, 0, -1}, {1, 0, 0}},
    };
    for (const auto& face : faces) {
        glm::vec3 n = face[0], u = face[1];
        glm::vec3 v = glm::cross(n, u);  // so that cross(u, v) == n
        uint32_t base = static_cast<uint32_t>(mesh.positions.size());
        const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const glm::vec2& k : corners) {
            // Each component of the sum is 1 or -1 and is scaled by its own half size: for size
            // (2, 4, 6), the first corner of the +x face is (1, 1, -1) times (1, 2, 3), which is
            // (1, 2, -3).
            mesh.positions.push_back((n + k.x * u + k.y * v) * half);
            mesh.normals.push_back(n);
            mesh.uvs.emplace_back(0.5f + 0.5f * k.x, 0.5f + 0.5f * k.y);
        }
        mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    mesh.RecomputeBounds();
    return mesh;
}

Mesh MakeSphere(float radius, int segments, int rings) {
    // Fewer than 3 segments enclose nothing, and 2 rings are the least that put a row between the
    // poles.
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    std::vector<LatheRow> rows;
    for (int i = 0; i <= rings; ++i) {
        float theta = kPi * static_cast<float>(i) / static_cast<float>(rings);
        // The sine of a float pi is not exactly 0. Setting it puts the whole pole row on one
        // point, which AddLathe recognises by its radius of 0.
        float s = i == 0 || i == rings ? 0.0f : std::sin(theta);
        float c = std::cos(theta);
        rows.push_back({radius * c, radius * s, {s, c}, 1.0f - static_cast<float>(i) / static_cast<float>(rings)});
    }
    Mesh mesh;
    AddLathe(mesh, rows, segments);
    mesh.RecomputeBounds();
    return mesh;
}

Mesh MakeCapsule(float radius, float height, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 1);
    // `height` includes the round ends: height 2 and radius 0.5 leave 0.5 above and below the
    // centre. A height under twice the radius gives a sphere of that radius.
    float halfBody = std::max(height * 0.5f - radius, 0.0f);
    std::vector<LatheRow> rows;
    auto add = [&](float theta, float centreY, bool pole) {
        float s = pole ? 0.0f : std::sin(theta);
        float c = std::cos(theta);
        float y = centreY + radius * c;
        // v follows the height, not the angle, so the texture runs evenly along the body: y = 1 of
        // height 2 gives 1, y = -1 gives 0.
        rows.push_back({y, radius * s, {s, c}, 0.5f + y / std::max(height, 1e-6f)});
    };
    // Upper half from pole to equator, then lower half from equator to pole. Both have an equator
    // row, and the strip AddLathe puts between the two is the straight wall.
    for (int i = 0; i <= rings; ++i) add(0.5f * kPi * static_cast<float>(i) / static_cast<float>(rings), halfBody, i == 0);
    for (int i = 0; i <= rings; ++i)
        add(0.5f * kPi * (1.0f + static_cast<float>(i) / static_cast<float>(rings)), -halfBody, i == rings);
    Mesh mesh;
    AddLathe(mesh, rows, segments);
    mesh.RecomputeBounds();
    return mesh;
}

Mesh MakeCylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    float half = height * 0.5f;
    Mesh mesh;
    // The two rows have purely horizontal normals, so the wall shades as round around the axis and
    // straight along it.
    AddLathe(mesh, {{half, radius, {1, 0}, 1.0f}, {-half, radius, {1, 0}, 0.0f}}, segments);
    AddCap(mesh, radius, half, true, segments);
    AddCap(mesh, radius, -half, false, segments);
    mesh.RecomputeBounds();
    return mesh;
}

Mesh MakePlane(float size, int cells) {
    cells = std::max(cells, 1);
    Mesh mesh;
    // One more vertex than cells along each side: 2 cells over size 10 put vertices at -5, 0 and
    // 5.
    int side = cells + 1;
    for (int j = 0; j < side; ++j) {
        for (int i = 0; i < side; ++i) {
            float u = static_cast<float>(i) / static_cast<float>(cells);
            float v = static_cast<float>(j) / static_cast<float>(cells);
            mesh.positions.emplace_back((u - 0.5f) * size, 0.0f, (v - 0.5f) * size);
            mesh.normals.emplace_back(0.0f, 1.0f, 0.0f);
            mesh.uvs.emplace_back(u, v);
        }
    }
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            uint32_t a = static_cast<uint32_t>(j * side + i);
            uint32_t b = a + 1;
            uint32_t c = a + static_cast<uint32_t>(side);
            uint32_t d = c + 1;
            // c lies one step along +z and b one along +x, so (a, c, b) and (b, c, d) both face
            // up.
            mesh.indices.insert(mesh.indices.end(), {a, c, b, b, c, d});
        }
    }
    mesh.RecomputeBounds();
    return mesh;
}

const Mesh& PrimitiveMesh(PrimitiveType type) {
    // The first call builds all five, whichever is asked for. Callers get the same object each
    // time, so its id stays the same and one uploaded copy can serve every user of the shape.
    static const Mesh box = MakeBox();
    static const Mesh sphere = MakeSphere();
    static const Mesh capsule = MakeCapsule();
    static const Mesh cylinder = MakeCylinder();
    static const Mesh plane = MakePlane();
    switch (type) {
        case PrimitiveType::Box: return box;
        case PrimitiveType::Sphere: return sphere;
        case PrimitiveType::Capsule: return capsule;
        case PrimitiveType::Cylinder: return cylinder;
        case PrimitiveType::Plane: return plane;
    }
    // Reached only with a value outside the enum.
    return box;
}

}  // namespace engine
