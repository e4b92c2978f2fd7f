#pragma once
// The game's door to the physics of the current world: rays, overlaps, gravity and which layers
// meet.
//
// Queries see colliders where the last physics step put them; colliders switched on, added,
// switched off or removed since are taken into account first, and SyncTransforms brings every
// transform moved by code in at once. Pointers in results are valid in the frame they were
// returned in; keep a Ref to keep one longer.

#include <limits>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    glm::vec3 point{0.0f};   // where the ray meets the collider, world space
    glm::vec3 normal{0.0f};  // the surface's normal there, unit length, facing the ray
    float distance = 0.0f;   // from the ray's origin to `point`
    Collider* collider = nullptr;

    Rigidbody* rigidbody() const;  // the collider's body, or null when it is static
    Transform* transform() const;  // the collider's object's
};

enum class QueryTriggerInteraction {
    Ignore,   // trigger colliders are not hit
    Collide,  // trigger colliders are hit like the others
};

class Physics {
public:
    static constexpr int kAllLayers = -1;
    // How far an unbounded ray reaches, in metres.
    static constexpr float kInfiniteRayLength = 10000.0f;

    // The first collider along the ray within maxDistance, on a layer of `layerMask`. A
    // collider that contains the ray's origin is passed through; triggers count only when asked.
    // False when nothing is hit (then `hit` is left as it was); a zero direction hits nothing.
    static bool Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(), int layerMask = kAllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static bool Raycast(glm::vec3 origin, glm::vec3 direction,
                        float maxDistance = std::numeric_limits<float>::infinity(), int layerMask = kAllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // Every collider along the ray by the same rules, one hit each (where the ray first meets
    // it), nearest first.
    static std::vector<RaycastHit> RaycastAll(glm::vec3 origin, glm::vec3 direction,
                                              float maxDistance = std::numeric_limits<float>::infinity(),
                                              int layerMask = kAllLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // Every collider (triggers included) that overlaps the sphere, on a layer of `layerMask`,
    // once each, in the order they were switched on.
    static std::vector<Collider*> OverlapSphere(glm::vec3 center, float radius, int layerMask = kAllLayers);

    // The world's gravity, m/s² (survives scene loads).
    static glm::vec3 gravity();
    static void SetGravity(glm::vec3 gravity);

    // Whether colliders on the two layers meet (push each other, trigger each other). Every
    // pair meets unless content/physics.json or these calls say otherwise. Layers are 0 to 31;
    // another number is refused (logged).
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // Moves every body and static collider to where its transform is now, for the queries that
    // follow.
    static void SyncTransforms();
};

}  // namespace engine
