#pragma once
// What the navmesh is built from: world-space triangles, each with a navigation area (NavAreas.h).
// Every walkable source in the world adds its own: a NavMeshSource (its object's mesh) and the
// physics colliders (a walkable one is ground of its area, any other solid one without a body is
// an obstacle of the area "NotWalkable"). A triangle of area "NotWalkable" blocks agents
// without being walked on; a triangle steeper than the build's slope limit is never walked on.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Mesh;
class World;

class NavGeometry {
public:
    // Three indices into `vertices` per triangle; `areas` holds one area index per triangle.
    std::vector<glm::vec3> vertices;
    std::vector<int> indices;
    std::vector<std::uint8_t> areas;

    // Triangles face the side cross(b - a, c - a) points to, as in Mesh.h: a floor's faces point up.
    void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, int area);
    // Every triangle of `mesh`, moved into the world by `localToWorld`.
    void AddMesh(const Mesh& mesh, const glm::mat4& localToWorld, int area);
    std::size_t triangleCount() const { return areas.size(); }
    bool empty() const { return areas.empty(); }

    // The geometry of every walkable source on the world's active objects, in scene order.
    static NavGeometry Gather(const World& world);
};

// A component that gives the navmesh geometry. It is asked while its object is active.
class NavGeometrySource {
public:
    virtual ~NavGeometrySource() = default;
    // Adds this source's triangles in world space.
    virtual void CollectNavGeometry(NavGeometry& out) const = 0;
};

}  // namespace engine
