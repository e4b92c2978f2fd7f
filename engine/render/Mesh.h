#pragma once
// A triangle mesh as the drawing sees it: one vertex stream (position, normal, uv) and triangle
// indices. The world is left-handed (x right, y up, z forward); a triangle (a, b, c) faces the
// side that cross(b - a, c - a) points to, which is clockwise when seen from that side.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// An axis-aligned box. An empty box (no point added yet) has min > max.
struct Bounds {
    glm::vec3 min{1e30f};
    glm::vec3 max{-1e30f};

    bool empty() const { return min.x > max.x; }
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return empty() ? glm::vec3(0.0f) : max - min; }
    void Encapsulate(const glm::vec3& p);
    void Encapsulate(const Bounds& other);
    // The box around this one after `m` moves it (its eight corners, transformed).
    Bounds Transformed(const glm::mat4& m) const;
};

class Mesh {
public:
    Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);
    Mesh(Mesh&&) noexcept = default;
    Mesh& operator=(Mesh&&) noexcept = default;

    // Parallel arrays: normals and uvs are either empty or as long as positions.
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    // Three indices per triangle, each < positions.size().
    std::vector<uint32_t> indices;
    Bounds bounds;

    size_t vertexCount() const { return positions.size(); }
    size_t triangleCount() const { return indices.size() / 3; }

    // Smooth normals: each vertex gets the area-weighted sum of its triangles' normals.
    void RecomputeNormals();
    void RecomputeBounds();
    // Gives every triangle its own three vertices with the face normal, for a faceted look.
    // Uvs are kept per corner.
    void SplitFlat();

    // Identity for caches of uploaded copies: a fresh id per mesh (a copy gets its own), and a
    // revision that MarkChanged raises whenever code edits the arrays of a mesh already drawn.
    uint64_t id() const { return id_; }
    uint64_t revision() const { return revision_; }
    void MarkChanged() { ++revision_; }
    // A mesh whose arrays code rewrites every frame (water): the window keeps it in a buffer
    // meant for frequent updates and refills that in place while the sizes stay the same.
    // A copy keeps the mark.
    void MarkDynamic() { dynamic_ = true; }
    bool isDynamic() const { return dynamic_; }

private:
    uint64_t id_;
    uint64_t revision_ = 0;
    bool dynamic_ = false;
};

}  // namespace engine
