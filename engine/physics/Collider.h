#pragma once
// Colliders: the shapes the physics world knows an object by. A collider on an object with a
// Rigidbody, or under one (the nearest Rigidbody on its object or above it), is part of that
// body and moves with it; a collider without a body is static and goes where its transform is
// put. Content:
//
//   {"type": "BoxCollider", "fields": {"center": [0, 0.5, 0], "size": [1, 1, 1]}}
//   {"type": "SphereCollider", "fields": {"radius": 0.5, "isTrigger": true}}
//   {"type": "CapsuleCollider", "fields": {"radius": 0.3, "height": 1.8, "direction": "Y"}}
//   {"type": "MeshCollider", "fields": {"walkable": true, "navigationArea": "Walkable"}}
//
// Sizes are in the object's space: the transform's scale multiplies them (a sphere takes the
// largest axis, a capsule's radius the larger of its two cross axes). Changes to the fields or to
// the scale take effect at the next physics step. A collider switched off, or on an inactive
// object, is out of the physics world: nothing hits it, and it meets nothing.
//
// A trigger collider does not push anything: it reports what overlaps it (OnTriggerEnter, Stay,
// Exit on the behaviours of both objects, see TriggerTracker.h). A MeshCollider is static only: on
// an object with a body it is left out (logged).

#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct ColliderState;

enum class ColliderShape { Box, Sphere, Capsule, Mesh };

// The axis a capsule's length lies along, in its object's space.
enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };

// "X", "Y", "Z" or 0, 1, 2 in content; written as the letter.
template <>
struct JsonCodec<CapsuleDirection> {
    static void Write(const CapsuleDirection& d, ordered_json& j, JsonWriter&);
    static void Read(CapsuleDirection& d, const ordered_json& j, JsonReader& r);
};

class Collider : public Behaviour {
public:
    ~Collider() override;

    bool isTrigger = false;
    // Navigation builds its mesh from the surfaces of walkable colliders; they belong to
    // `navigationArea` (an area name the navigation knows, "Walkable" unless set). A solid
    // collider that is not walkable and has no body is an obstacle the mesh keeps clear of.
    bool walkable = false;
    std::string navigationArea = "Walkable";

    virtual ColliderShape shape() const = 0;

    // The body this collider is part of (the nearest Rigidbody on its object or above it); null
    // for a static collider.
    Rigidbody* attachedRigidbody() const;
    // The box around the collider in world space, where its transform is now.
    Bounds bounds() const;
    // The point of bounds() nearest to `point`: the point itself when it is inside.
    glm::vec3 ClosestPointOnBounds(glm::vec3 point) const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider();
    template <class V>
    void TriggerField(V& v) {
        v("isTrigger", isTrigger);
    }
    template <class V>
    void NavigationFields(V& v) {
        v("walkable", walkable);
        v("navigationArea", navigationArea);
    }

private:
    friend class PhysicsWorld;
    // The Bullet side: shape and collision object. Made when the collider first joins a physics
    // world; `state_->world` is set exactly while it is registered there (enabled on an active
    // object).
    std::unique_ptr<ColliderState> state_;
};

// A box of `size` around `center`.
class BoxCollider : public Collider {
    ENGINE_COMPONENT(BoxCollider, Collider)
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};  // each >= 0

    template <class V> void Fields(V& v) {
        TriggerField(v);
        v("center", center);
        v("size", size);
        NavigationFields(v);
    }
    ColliderShape shape() const override { return ColliderShape::Box; }
};

class SphereCollider : public Collider {
    ENGINE_COMPONENT(SphereCollider, Collider)
public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;  // >= 0

    template <class V> void Fields(V& v) {
        TriggerField(v);
        v("center", center);
        v("radius", radius);
        NavigationFields(v);
    }
    ColliderShape shape() const override { return ColliderShape::Sphere; }
};

// A capsule: a cylinder with half-sphere caps, `height` long in all (caps included; a height
// below 2 × radius makes a sphere).
class CapsuleCollider : public Collider {
    ENGINE_COMPONENT(CapsuleCollider, Collider)
public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;  // >= 0
    float height = 2.0f;  // >= 0
    CapsuleDirection direction = CapsuleDirection::Y;

    template <class V> void Fields(V& v) {
        TriggerField(v);
        v("center", center);
        v("radius", radius);
        v("height", height);
        v("direction", direction);
        NavigationFields(v);
    }
    ColliderShape shape() const override { return ColliderShape::Capsule; }
};

// The triangles of the object's MeshFilter mesh, static. Without a MeshFilter it is left out
// (logged). Rays hit its triangles from the side they face only.
class MeshCollider : public Collider {
    ENGINE_COMPONENT(MeshCollider, Collider)
public:
    template <class V> void Fields(V& v) {
        TriggerField(v);
        NavigationFields(v);
    }
    ColliderShape shape() const override { return ColliderShape::Mesh; }
};

}  // namespace engine
