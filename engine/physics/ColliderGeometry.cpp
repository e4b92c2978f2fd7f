/*
 * Turns a collider's fields and transform into a shape in world units, and that shape into
 * world-space centre, bounds and, when asked, triangles. ScaledShapeOf applies the scale and is
 * the common source: GeometryOf builds on it, and the physics world compares and builds its own
 * shapes from it. CollectColliderGeometry runs GeometryOf over a world's active objects. Nothing
 * is cached, so each call reflects the transforms at that moment.
 */
#include "engine/physics/ColliderGeometry.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshFilter.h"
#include "engine/render/Primitives.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Tessellation of the coarse surfaces handed to navigation.
constexpr int kRoundSegments = 12;
// Few segments and rings keep the triangle lists short; the exact radius and height are in
// ColliderGeometry beside them.
constexpr int kSphereRings = 8;
constexpr int kCapsuleRings = 4;

float LargestOf(glm::vec3 v) { return std::max({v.x, v.y, v.z}); }

// The rotation that turns the y axis onto the object's axis `axis` (0, 1, 2).
glm::quat AxisFromY(int axis) {
    // Turning (0, 1, 0) by -90 degrees about z gives (1, 0, 0); below, 90 degrees about x gives
    // (0, 0, 1).
    if (axis == 0) return glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 0, 1));
    if (axis == 2) return glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
    return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

// Writes out one corner per index, so shared vertices are repeated and each three entries of `out`
// are a triangle.
void AppendMesh(const Mesh& mesh, const glm::mat4& toWorld, std::vector<glm::vec3>& out) {
    out.reserve(out.size() + mesh.indices.size());
    for (uint32_t index : mesh.indices) out.push_back(glm::vec3(toWorld * glm::vec4(mesh.positions[index], 1.0f)));
}

}  // namespace

// Compares exactly, without a tolerance: PhysicsWorld::Place rebuilds the Bullet shape on a
// difference. The mesh's id and revision are compared besides its address, so an edited mesh, or
// another one at the same address, counts as a change.
bool ScaledShape::operator==(const ScaledShape& o) const {
    return kind == o.kind && halfExtents == o.halfExtents && radius == o.radius && height == o.height &&
           axis == o.axis && mesh == o.mesh && meshId == o.meshId && meshRevision == o.meshRevision &&
           meshScale == o.meshScale;
}

glm::vec3 LocalCenterOf(const Collider& collider) {
    switch (collider.shape()) {
        case ColliderShape::Box: return static_cast<const BoxCollider&>(collider).center;
        case ColliderShape::Sphere: return static_cast<const SphereCollider&>(collider).center;
        case ColliderShape::Capsule: return static_cast<const CapsuleCollider&>(collider).center;
        case ColliderShape::Mesh: break;
    }
    return glm::vec3(0.0f);
}

ScaledShape ScaledShapeOf(const Collider& collider, glm::vec3 lossyScale) {
    // A mirrored (negative) scale does not change the size of a box, sphere or capsule. A mesh
    // takes the signed scale further down, because its vertices are multiplied by it.
    const glm::vec3 scale = glm::abs(lossyScale);
    ScaledShape s;
    s.kind = collider.shape();
    switch (s.kind) {
        case ColliderShape::Box:
            s.halfExtents = glm::abs(static_cast<const BoxCollider&>(collider).size) * scale * 0.5f;
            break;
        case ColliderShape::Sphere:
            s.radius = std::abs(static_cast<const SphereCollider&>(collider).radius) * LargestOf(scale);
            break;
        case ColliderShape::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(collider);
            s.axis = std::clamp(static_cast<int>(capsule.direction), 0, 2);
            // The two axes after the capsule's own, wrapping round: for y (1) they are 2 and 0.
            // With radius 0.3, height 1.8 and scale (2, 1, 1), `across` is 2, the radius 0.6 and
            // the height max(1.8, 1.2) = 1.8.
            const float across = std::max(scale[(s.axis + 1) % 3], scale[(s.axis + 2) % 3]);
            s.radius = std::abs(capsule.radius) * across;
            s.height = std::max(std::abs(capsule.height) * scale[s.axis], 2.0f * s.radius);
            break;
        }
        case ColliderShape::Mesh:
            // Without a MeshFilter `mesh` stays null, which callers must check.
            if (const MeshFilter* filter = collider.GetComponent<MeshFilter>()) {
                const Mesh& mesh = filter->sharedMesh();
                s.mesh = &mesh;
                s.meshId = mesh.id();
                s.meshRevision = mesh.revision();
                s.meshScale = lossyScale;
            }
            break;
    }
    return s;
}

bool ShapeContains(const ScaledShape& shape, glm::vec3 p) {
    constexpr float kSurface = 1e-5f;  // a point this close outside still counts as on the surface
    switch (shape.kind) {
        case ColliderShape::Box:
            return std::abs(p.x) <= shape.halfExtents.x + kSurface && std::abs(p.y) <= shape.halfExtents.y + kSurface &&
                   std::abs(p.z) <= shape.halfExtents.z + kSurface;
        case ColliderShape::Sphere: return glm::length(p) <= shape.radius + kSurface;
        case ColliderShape::Capsule: {
            // Half the distance between the cap centres: height 1.8 and radius 0.3 give 0.6. It is
            // not negative, because ScaledShapeOf keeps the height at 2 × radius or more, and
            // std::clamp needs its bounds in order.
            const float halfSegment = 0.5f * shape.height - shape.radius;
            glm::vec3 nearest(0.0f);
            nearest[shape.axis] = std::clamp(p[shape.axis], -halfSegment, halfSegment);
            return glm::length(p - nearest) <= shape.radius + kSurface;
        }
        case ColliderShape::Mesh: return false;
    }
    return false;
}

ColliderGeometry GeometryOf(const Collider& collider, bool withTriangles) {
    const Transform& t = collider.transform();
    const ScaledShape s = ScaledShapeOf(collider, t.lossyScale());
    ColliderGeometry g;
    g.collider = &collider;
    g.shape = s.kind;
    g.center = t.TransformPoint(LocalCenterOf(collider));
    g.rotation = t.rotation();
    g.isTrigger = collider.isTrigger;
    g.walkable = collider.walkable;
    g.navigationArea = collider.navigationArea;
    g.layer = collider.gameObject().layer();

    // Position and rotation only: the sizes in `s` have the scale in them already, and a scale
    // here would apply it twice.
    const glm::mat4 shapeToWorld = glm::translate(glm::mat4(1.0f), g.center) * glm::mat4_cast(g.rotation);
    switch (s.kind) {
        case ColliderShape::Box: {
            g.halfExtents = s.halfExtents;
            const glm::mat3 r = glm::mat3_cast(g.rotation);
            glm::vec3 reach(0.0f);
            // The box's reach along world axis i is the sum of its half extents, each weighted by
            // how far its axis points along i. Half extents of (1, 1, 1) turned 45 degrees about z
            // reach 0.707 + 0.707 = 1.414 in x and y, and 1 in z.
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) reach[i] += std::abs(r[j][i]) * s.halfExtents[j];
            g.bounds.Encapsulate(g.center - reach);
            g.bounds.Encapsulate(g.center + reach);
            if (withTriangles) AppendMesh(MakeBox(s.halfExtents * 2.0f), shapeToWorld, g.triangles);
            break;
        }
        case ColliderShape::Sphere:
            g.radius = s.radius;
            g.bounds.Encapsulate(g.center - glm::vec3(s.radius));
            g.bounds.Encapsulate(g.center + glm::vec3(s.radius));
            if (withTriangles) AppendMesh(MakeSphere(s.radius, kRoundSegments, kSphereRings), shapeToWorld, g.triangles);
            break;
        case ColliderShape::Capsule: {
            g.radius = s.radius;
            g.height = s.height;
            glm::vec3 local(0.0f);
            local[s.axis] = 1.0f;
            g.axis = g.rotation * local;
            // From the centre to a cap's centre. The box around the two end spheres is also the
            // box around the cylinder between them.
            const glm::vec3 tip = g.axis * (0.5f * s.height - s.radius);
            for (const glm::vec3& end : {g.center - tip, g.center + tip}) {
                g.bounds.Encapsulate(end - glm::vec3(s.radius));
                g.bounds.Encapsulate(end + glm::vec3(s.radius));
            }
            if (withTriangles) {
                // The right-hand rotation acts first: it lays the y axis along the capsule's own
                // axis, then shapeToWorld places the result.
                const glm::mat4 along = shapeToWorld * glm::mat4_cast(AxisFromY(s.axis));
                AppendMesh(MakeCapsule(s.radius, s.height, kRoundSegments, kCapsuleRings), along, g.triangles);
            }
            break;
        }
        case ColliderShape::Mesh:
            if (s.mesh && !s.mesh->bounds.empty()) {
                // The whole matrix, scale included, because the mesh's vertices are still
                // unscaled.
                const glm::mat4 toWorld = t.localToWorldMatrix();
                g.bounds = s.mesh->bounds.Transformed(toWorld);
                if (withTriangles) AppendMesh(*s.mesh, toWorld, g.triangles);
            } else {
                // No mesh, or an empty one: the bounds shrink to the object's position instead of
                // staying unset.
                g.bounds.Encapsulate(t.position());
            }
            break;
    }
    return g;
}

std::vector<ColliderGeometry> CollectColliderGeometry(const World& world, bool walkableOnly, bool withTriangles) {
    std::vector<ColliderGeometry> out;
    world.ForEachObject(false, [&](GameObject& go) {
        for (const Collider* c : go.GetComponents<Collider>()) {
            // `enabled` is asked here because the walk goes by objects and not by the physics
            // world's register; a collider that has not joined that world yet is found too.
            if (!c->enabled() || (walkableOnly && !c->walkable)) continue;
            out.push_back(GeometryOf(*c, withTriangles));
        }
        return true;
    });
    return out;
}

}  // namespace engine
