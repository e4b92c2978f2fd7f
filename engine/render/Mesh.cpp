/*
 * Measures and edits triangle geometry on the CPU: boxes grow point by point, and normals or whole
 * vertex streams are rebuilt from the indices. The edits raise revision_, which together with id_
 * tells a cache that its copy is stale; RecomputeBounds does not, as it changes no vertex data.
 * The triangle methods index positions without a check, so the indices must be in range
 * beforehand.
 */
#include "engine/render/Mesh.h"

#include <atomic>

namespace engine {
namespace {

uint64_t NextMeshId() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1);
}

}  // namespace

void Bounds::Encapsulate(const glm::vec3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
}

void Bounds::Encapsulate(const Bounds& other) {
    // The corners of an empty box are 1e30 and -1e30; taken as points they would blow this box up
    // to its limits.
    if (other.empty()) return;
    Encapsulate(other.min);
    Encapsulate(other.max);
}

Bounds Bounds::Transformed(const glm::mat4& m) const {
    Bounds out;
    if (empty()) return out;
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks one axis: i = 5 (binary 101) gives (max.x, min.y, max.z).
        glm::vec3 corner((i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z);
        out.Encapsulate(glm::vec3(m * glm::vec4(corner, 1.0f)));
    }
    return out;
}

Mesh::Mesh() : id_(NextMeshId()) {}

Mesh::Mesh(const Mesh& other)
    : positions(other.positions), normals(other.normals), uvs(other.uvs), indices(other.indices),
      bounds(other.bounds), id_(NextMeshId()), dynamic_(other.dynamic_) {}

Mesh& Mesh::operator=(const Mesh& other) {
    if (this == &other) return *this;
    positions = other.positions;
    normals = other.normals;
    uvs = other.uvs;
    indices = other.indices;
    bounds = other.bounds;
    dynamic_ = other.dynamic_;
    // The target keeps its id_, so only a higher revision_ shows a cache that the arrays are new.
    ++revision_;
    return *this;
}

void Mesh::RecomputeNormals() {
    normals.assign(positions.size(), glm::vec3(0.0f));
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        // Unnormalised: its length is twice the triangle's area, which weights the sum.
        glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (glm::vec3& n : normals) {
        float len = glm::length(n);
        // A vertex that no triangle uses, or only ones without area, has a zero sum; it points up
        // instead of dividing by zero.
        n = len > 0.0f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    ++revision_;
}

void Mesh::RecomputeBounds() {
    bounds = Bounds{};
    for (const glm::vec3& p : positions) bounds.Encapsulate(p);
}

void Mesh::SplitFlat() {
    std::vector<glm::vec3> newPositions;
    std::vector<glm::vec3> newNormals;
    std::vector<glm::vec2> newUvs;
    std::vector<uint32_t> newIndices;
    // Uvs that do not match the positions one to one are dropped.
    bool hasUvs = uvs.size() == positions.size();
    newPositions.reserve(indices.size());
    newNormals.reserve(indices.size());
    newIndices.reserve(indices.size());
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const glm::vec3& a = positions[indices[t]];
        const glm::vec3& b = positions[indices[t + 1]];
        const glm::vec3& c = positions[indices[t + 2]];
        glm::vec3 n = glm::cross(b - a, c - a);
        float len = glm::length(n);
        n = len > 0.0f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
        for (int k = 0; k < 3; ++k) {
            uint32_t src = indices[t + k];
            // Vertices are never shared, so the indices simply count up: a quad of 4 vertices and
            // 6 indices becomes 6 vertices with indices 0 to 5.
            newIndices.push_back(static_cast<uint32_t>(newPositions.size()));
            newPositions.push_back(positions[src]);
            newNormals.push_back(n);
            if (hasUvs) newUvs.push_back(uvs[src]);
        }
    }
    positions = std::move(newPositions);
    normals = std::move(newNormals);
    uvs = std::move(newUvs);
    indices = std::move(newIndices);
    ++revision_;
}

}  // namespace engine
