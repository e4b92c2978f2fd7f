#pragma once
// Colliders as geometry: where a collider's shape is in the world now, computed from its
// transform (not from the simulation), for navigation (which builds its mesh from walkable
// colliders when a scene loads, before any Awake), for bounds and for the simulation's own
// shapes.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"

namespace engine {

class World;

// A collider's shape in world units (its transform's scale applied) about its own centre, in
// its object's axes. Two equal values describe the same shape.
struct ScaledShape {
    ColliderShape kind = ColliderShape::Box;
    glm::vec3 halfExtents{0.0f};  // box
    float radius = 0.0f;          // sphere, capsule
    float height = 0.0f;          // capsule: the whole length, caps included, >= 2 × radius
    int axis = 1;                 // capsule: 0, 1, 2 for the object's x, y, z
    // Mesh: the MeshFilter mesh (null when the object has none), its identity and revision when
    // read, and the scale its vertices are multiplied by.
    const Mesh* mesh = nullptr;
    std::uint64_t meshId = 0;
    std::uint64_t meshRevision = 0;
    glm::vec3 meshScale{1.0f};

    bool operator==(const ScaledShape& other) const;
};

// `collider`'s shape at `lossyScale` (its transform's, normally).
ScaledShape ScaledShapeOf(const Collider& collider, glm::vec3 lossyScale);
// The collider's centre in its object's space (`center`; 0 for a mesh).
glm::vec3 LocalCenterOf(const Collider& collider);
// Whether `point`, in the shape's frame (origin at its centre, its object's axes), is inside
// the shape or on its surface. Never for a mesh.
bool ShapeContains(const ScaledShape& shape, glm::vec3 point);

struct ColliderGeometry {
    const Collider* collider = nullptr;
    ColliderShape shape = ColliderShape::Box;
    glm::vec3 center{0.0f};                       // world position of the shape's centre
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};   // world rotation of the object
    glm::vec3 halfExtents{0.0f};                  // box, world units
    float radius = 0.0f;                          // sphere, capsule
    float height = 0.0f;                          // capsule, whole length
    glm::vec3 axis{0.0f, 1.0f, 0.0f};             // capsule: world direction of its length
    // Three world-space corners per triangle, facing out (see Mesh): a mesh's own triangles,
    // a coarse surface of the other shapes. Empty unless asked for.
    std::vector<glm::vec3> triangles;
    Bounds bounds;  // the world box around the shape
    bool isTrigger = false;
    bool walkable = false;
    std::string navigationArea;
    int layer = 0;
};

// Where `collider`'s shape is now. With `withTriangles`, `triangles` is filled too.
ColliderGeometry GeometryOf(const Collider& collider, bool withTriangles = false);
// Every enabled collider on an active object of `world`, in scene order (depth first), whether
// or not its hooks have run yet; only walkable ones when asked.
std::vector<ColliderGeometry> CollectColliderGeometry(const World& world, bool walkableOnly = false,
                                                      bool withTriangles = true);

}  // namespace engine
