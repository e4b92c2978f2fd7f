#include "engine/navigation/NavGeometry.h"

#include "engine/core/Log.h"
#include "engine/navigation/NavAreas.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderGeometry.h"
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
    // Colliders: one marked walkable gives its surface in its navigation area; any other solid
    // collider that stands still (no body, not a trigger) is an obstacle agents path around.
    for (const ColliderGeometry& shape : CollectColliderGeometry(world)) {
        int area = NavAreaTable::kNotWalkable;
        if (shape.walkable) {
            area = NavAreas::NameToArea(shape.navigationArea);
            if (area < 0) {
                LogError(Format("the collider of \"{0}\" names no navigation area \"{1}\": left out of the navmesh",
                                {shape.collider->name(), shape.navigationArea}));
                continue;
            }
        } else if (shape.isTrigger || shape.collider->attachedRigidbody() != nullptr) {
            continue;
        }
        for (std::size_t i = 0; i + 2 < shape.triangles.size(); i += 3)
            geometry.AddTriangle(shape.triangles[i], shape.triangles[i + 1], shape.triangles[i + 2], area);
    }
    return geometry;
}

}  // namespace engine
