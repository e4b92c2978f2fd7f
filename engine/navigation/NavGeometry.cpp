#include "engine/navigation/NavGeometry.h"

#include "engine/render/Mesh.h"
#include "engine/scene/World.h"

namespace engine {

void NavGeometry::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, int area) {
    const int first = static_cast<int>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    indices.push_back(first);
    indices.push_back(first + 1);
    indices.push_back(first + 2);
    areas.push_back(static_cast<std::uint8_t>(area));
}

void NavGeometry::AddMesh(const Mesh& mesh, const glm::mat4& localToWorld, int area) {
    const int first = static_cast<int>(vertices.size());
    for (const glm::vec3& p : mesh.positions) vertices.push_back(glm::vec3(localToWorld * glm::vec4(p, 1.0f)));
    // A mirroring transform (an odd number of negative scales) turns faces inside out: swap two
    // corners so the faces keep pointing where they pointed.
    const bool mirrored = glm::determinant(glm::mat3(localToWorld)) < 0.0f;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const int a = first + static_cast<int>(mesh.indices[t]);
        const int b = first + static_cast<int>(mesh.indices[t + 1]);
        const int c = first + static_cast<int>(mesh.indices[t + 2]);
        indices.push_back(a);
        indices.push_back(mirrored ? c : b);
        indices.push_back(mirrored ? b : c);
        areas.push_back(static_cast<std::uint8_t>(area));
    }
}

NavGeometry NavGeometry::Gather(const World& world) {
    NavGeometry geometry;
    world.ForEachObject(false, [&](GameObject& go) {
        for (const auto& c : go.components())
            if (const auto* source = dynamic_cast<const NavGeometrySource*>(c.get())) source->CollectNavGeometry(geometry);
        return true;
    });
    return geometry;
}

}  // namespace engine
