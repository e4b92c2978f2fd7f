/*
 * Forwards the game's physics calls to the current world and its PhysicsWorld, keeping no state of
 * its own. Single rays are answered from the full list of hits, so they follow the same rules as
 * RaycastAll. Layer calls turn "ignore" into the matrix's opposite sense, "collide".
 */
#include "engine/physics/Physics.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Looked up on each call, so the calls follow a change of the current world.
PhysicsWorld& Current() { return PhysicsWorld::Of(World::Current()); }

}  // namespace

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    // The list is sorted nearest first, so its front is the answer. The ray is followed to its end
    // even when only one hit is wanted.
    std::vector<RaycastHit> hits = Current().RaycastAll(origin, direction, maxDistance, layerMask, triggers);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    return Current().RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(glm::vec3 center, float radius, int layerMask) {
    return Current().OverlapSphere(center, radius, layerMask);
}

glm::vec3 Physics::gravity() { return World::Current().gravity(); }

void Physics::SetGravity(glm::vec3 gravity) { World::Current().SetGravity(gravity); }

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    Current().layerMatrix().SetCollide(layer1, layer2, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    // For a layer outside 0 to 31 Collide says true, so this returns false.
    return !Current().layerMatrix().Collide(layer1, layer2);
}

// Syncs without looking at the changed flag, because a moved transform does not set it.
void Physics::SyncTransforms() { Current().Sync(); }

}  // namespace engine
