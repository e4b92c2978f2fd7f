#pragma once
// The physics simulation of one World (its scene's objects and the persistent ones), on Bullet.
// Engine-internal: only engine/physics sources include this header (and Bullet's); the game
// uses Physics.h, Collider.h and Rigidbody.h.
//
// It is the world's Subsystem<PhysicsWorld>, made when the first collider or body is switched on or
// the first query asks for it, and runs in the frame loop's phase 2, once per fixed step:
//   - PhysicsStep: brings the simulation up to date with the objects (colliders and bodies that
//     joined or left, sizes, scales, re-parenting, transforms moved by code: see Rigidbody.h),
//     applies the bodies' forces, gravity and drag, steps Bullet once by fixedDeltaTime (no
//     substeps, no clock: the same inputs give the same results), and writes dynamic bodies'
//     poses back to their transforms;
//   - Triggers: finds the pairs that overlap (at least one a trigger, at least one on a body, on
//     layers that meet; sleeping bodies included) and hands them to the TriggerTracker.
//
// How objects map onto Bullet:
//   - a Rigidbody is a btRigidBody whose shape is a compound of its solid colliders (an empty
//     shape when it has none); Bullet's own gravity and damping are off, ours are applied
//     before each step;
//   - a static collider is a static collision object; a trigger is a collision object of its
//     own that takes part in no contact (it follows its body, if it has one), and whose overlaps
//     are found by a contact test after the step;
//   - every shape's user pointer is its Collider, so contacts and rays inside compounds name the
//     collider; the layer matrix is applied per pair of colliders.

#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriggerTracker.h"

namespace engine {

class World;
class PhysicsWorld;

// Where a collider's shape is in the simulation.
enum class Placement {
    Out,         // not in it: off, not synced yet, its body off, or refused (logged)
    Standalone,  // its own collision object: a static collider, or a trigger (following `body` if set)
    InBody,      // a child of `body`'s compound
};

struct ColliderState {
    PhysicsWorld* world = nullptr;  // set exactly while the collider is registered
    std::uint64_t order = 0;        // registration order in `world`, for results in a stable order
    Placement placement = Placement::Out;
    Rigidbody* body = nullptr;  // the body it is part of (InBody, or a trigger following it); else null
    bool asTrigger = false;     // isTrigger when it was placed
    ScaledShape built;          // what `shape` was built from
    std::unique_ptr<btTriangleMesh> triangles;  // a mesh collider's triangles, which `shape` reads
    std::unique_ptr<btCollisionShape> shape;    // null until first built
    std::unique_ptr<btCollisionObject> object;  // Standalone only
    btTransform inBody = btTransform::getIdentity();  // pose relative to `body` (centre included)
    // Static: the world pose `object` was put at, as the transform gave it.
    glm::vec3 lastPosition{0.0f};
    glm::quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool reportedOut = false;  // why it is left out has been logged (once until it is placed)
};

struct BodyState {
    PhysicsWorld* world = nullptr;  // set exactly while the body is registered
    std::uint64_t order = 0;
    std::unique_ptr<btRigidBody> body;          // null until the first sync after registering
    std::unique_ptr<btCompoundShape> compound;  // its solid colliders' shapes
    btEmptyShape empty;                         // the body's shape while it has no solid collider
    std::vector<Collider*> parts;               // the colliders in `compound`, any order
    bool shapeChanged = false;                  // parts came or went: pick the shape again
    bool massChanged = false;                   // inertia must be worked out again
    bool inSimulation = false;                  // `body` is added to the dynamics world
    // As applied to `body`: -1 / unset until first applied.
    float mass = -1.0f;
    int kinematic = -1;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    bool constraintsApplied = false;
    // The transform's world pose when the body was last put there or wrote it.
    glm::vec3 lastPosition{0.0f};
    glm::quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
    btTransform beforeStep = btTransform::getIdentity();  // the pose at the start of this step
    bool movedByCode = false;  // MovePosition / MoveRotation placed it this step
    bool reportedValues = false;  // a bad mass or drag has been logged
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld& Of(World& world);

    // Registration, from the components' OnEnable / OnDisable.
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);

    LayerCollisionMatrix& layerMatrix() { return matrix_; }

    // One step of `dt` (the PhysicsStep phase).
    void Step(float dt);
    // This step's trigger events (the Triggers phase).
    void RunTriggers();
    // Brings every collider and body to where its object is now.
    void Sync();

    std::vector<RaycastHit> RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance, int layerMask,
                                       QueryTriggerInteraction triggers);
    std::vector<Collider*> OverlapSphere(glm::vec3 center, float radius, int layerMask);

    bool IsSleeping(const Rigidbody& body) const;
    void Sleep(Rigidbody& body);
    void WakeUp(Rigidbody& body);

private:
    struct TriggerContacts;
    struct OverlapContacts;
    struct RayHits;
    static bool ShapesMeet(const btCollisionShape* a, const btCollisionShape* b);
    static Collider* ColliderOf(const btCollisionObjectWrapper* wrapper);
    static Rigidbody* BodyOfObject(const btCollisionObject* object);

    void SyncIfChanged();
    void EnsureBody(Rigidbody& body);
    void AddToSimulation(Rigidbody& body);
    void Place(Collider& collider);
    void BuildShape(Collider& collider, const ScaledShape& shape);
    void Attach(Collider& collider, Placement placement, Rigidbody* body);
    void Detach(Collider& collider);
    void SyncBody(Rigidbody& body);
    void SyncStaticPose(Collider& collider);
    void FollowBody(Collider& collider);
    void BeforeStep(Rigidbody& body, float dt);
    void AfterStep(Rigidbody& body);
    std::vector<TriggerTracker::Overlap> FindTriggerOverlaps();
    // Whether `collider` contains `point` where the simulation has it.
    bool Contains(const Collider& collider, glm::vec3 point) const;
    // Logs `why` once for `collider` until it is placed again.
    void ReportOut(Collider& collider, const std::string& why);

    World& world_;
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld dynamics_;
    LayerCollisionMatrix matrix_;
    TriggerTracker triggers_;
    std::vector<Collider*> colliders_;  // registered, in registration order
    std::vector<Rigidbody*> bodies_;    // registered, in registration order
    std::uint64_t nextOrder_ = 1;
    bool changed_ = true;  // something joined or left since the last sync
    int stepSystem_ = 0;
    int triggerSystem_ = 0;
};

}  // namespace engine
