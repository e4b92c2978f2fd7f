/*
 * Keeps a Bullet world in line with the scene's bodies and colliders and answers rays, overlaps
 * and trigger tests from it. Add only registers an object; Sync makes and updates its Bullet side.
 * Step syncs, turns forces into velocities, runs Bullet once and writes the new poses to the
 * transforms, while triggers run in a phase of their own. `changed_` tells queries that a sync is
 * due. The pose last seen, kept in each state, is how a transform moved by code is told from one
 * the step wrote.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

btVector3 ToBt(glm::vec3 v) { return btVector3(v.x, v.y, v.z); }
glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
// Bullet's constructor takes w last and glm's takes it first, so the order changes in both
// directions.
btQuaternion ToBt(glm::quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
btTransform PoseOf(glm::vec3 position, glm::quat rotation) { return btTransform(ToBt(rotation), ToBt(position)); }

// What a collision object's user pointer is.
constexpr int kColliderObject = 1;  // a Collider (a standalone collider's object)
constexpr int kBodyObject = 2;      // a Rigidbody

// Broadphase groups and masks. Triggers pair with nothing in the dynamics (their overlaps are
// found by contact tests); static and kinematic objects pair with dynamic bodies only.
constexpr int kDynamicGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kDynamicMask = btBroadphaseProxy::AllFilter;
constexpr int kKinematicGroup = btBroadphaseProxy::KinematicFilter;
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
// Bullet pairs two objects only when each one's group is in the other's mask. Static with static
// fails because this mask holds the dynamic group alone, and a trigger's mask of 0 fails with
// everything.
constexpr int kFixedMask = btBroadphaseProxy::DefaultFilter;
constexpr int kTriggerGroup = btBroadphaseProxy::SensorTrigger;
constexpr int kTriggerMask = 0;

// Bodies slower than this (m/s, rad/s) for a while fall asleep.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;
// The smallest size a shape is built at, so that no shape is degenerate.
constexpr float kSmallestSize = 1e-4f;
// Keeps 1 / mass finite in BeforeStep, and keeps a dynamic body away from mass 0, which Bullet
// takes to mean immovable.
constexpr float kSmallestMass = 1e-7f;

// Layer 5 is tested as bit 5. Physics::kAllLayers is -1, all bits set, so it lets layers 0 to 31
// through; a layer outside that range matches no mask.
bool InLayerMask(int layerMask, int layer) { return layer >= 0 && layer < 32 && ((layerMask >> layer) & 1) != 0; }

// Where `collider`'s centre is relative to `body`'s object (the body's frame: its position and
// rotation, scaled by its world scale), from the local values of the transforms in between, so
// that the result does not change while they do not.
btTransform RelativePose(const Collider& collider, const Rigidbody& body) {
    glm::vec3 p = LocalCenterOf(collider);
    glm::quat q(1.0f, 0.0f, 0.0f, 0.0f);
    const Transform* top = &body.transform();
    // Applies scale, turn and offset of each transform on the way up and stops before the body's
    // own. A centre at x 0.5 on a child scaled by 2 and placed at x 1 becomes 0.5 × 2 + 1 = 2.
    for (const Transform* t = &collider.transform(); t && t != top; t = t->parent()) {
        p = t->localRotation() * (t->localScale() * p) + t->localPosition();
        q = t->localRotation() * q;
    }
    // Bullet's body pose has no scale, so the body's own is put into the offset: with a scale of 3
    // the 2 above becomes 6.
    p = top->lossyScale() * p;
    return PoseOf(p, glm::normalize(q));
}

// The nearest Rigidbody on `collider`'s object or above it, or null.
Rigidbody* NearestBody(const Collider& collider) {
    // Starts at the collider's own object, so a body there wins over one further up. It does not
    // ask whether that body is registered; Place does.
    for (const Transform* t = &collider.transform(); t; t = t->parent())
        if (Rigidbody* body = t->gameObject().GetComponent<Rigidbody>()) return body;
    return nullptr;
}

glm::vec3 ZeroFrozen(glm::vec3 v, RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y,
                     RigidbodyConstraints z) {
    if (HasConstraints(c, x)) v.x = 0.0f;
    if (HasConstraints(c, y)) v.y = 0.0f;
    if (HasConstraints(c, z)) v.z = 0.0f;
    return v;
}
glm::vec3 ZeroFrozenMotion(glm::vec3 v, RigidbodyConstraints c) {
    return ZeroFrozen(v, c, RigidbodyConstraints::FreezePositionX, RigidbodyConstraints::FreezePositionY,
                      RigidbodyConstraints::FreezePositionZ);
}
glm::vec3 ZeroFrozenTurn(glm::vec3 w, RigidbodyConstraints c) {
    return ZeroFrozen(w, c, RigidbodyConstraints::FreezeRotationX, RigidbodyConstraints::FreezeRotationY,
                      RigidbodyConstraints::FreezeRotationZ);
}
// Bullet multiplies pushes by these factors: 0 blocks an axis and 1 leaves it free.
btVector3 FreeAxes(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y, RigidbodyConstraints z) {
    return btVector3(HasConstraints(c, x) ? 0.0f : 1.0f, HasConstraints(c, y) ? 0.0f : 1.0f,
                     HasConstraints(c, z) ? 0.0f : 1.0f);
}

}  // namespace

// ---------------------------------------------------------------- the world's subsystem

PhysicsWorld::PhysicsWorld(World& world)
    : world_(world),
      dispatcher_(&config_),
      dynamics_(&dispatcher_, &broadphase_, &solver_, &config_) {
    dynamics_.setGravity(btVector3(0, 0, 0));  // ours is applied per body, before the step
    // These Bullet callbacks are global and shared by every PhysicsWorld, so ShapesMeet is static
    // and finds its world through the collider's state.
    gCompoundChildShapePairCallback = &PhysicsWorld::ShapesMeet;
    gCompoundCompoundChildShapePairCallback = &PhysicsWorld::ShapesMeet;
    // The result can be ignored: after a bad file the matrix is still as constructed, with every
    // pair meeting.
    matrix_.LoadFromContent(world.layers());
    stepSystem_ = world.AddSystem(FramePhase::PhysicsStep, [this](const FrameTime& t) { Step(t.deltaTime); });
    triggerSystem_ = world.AddSystem(FramePhase::Triggers, [this](const FrameTime&) { RunTriggers(); });
}

PhysicsWorld::~PhysicsWorld() {
    // The two systems hold `this` in their callbacks, so they go before anything else is taken
    // down.
    world_.RemoveSystem(stepSystem_);
    world_.RemoveSystem(triggerSystem_);
    // The world's objects are gone before its subsystems; whatever is still registered lets go here.
    while (!colliders_.empty()) Remove(*colliders_.back());
    while (!bodies_.empty()) Remove(*bodies_.back());
}

PhysicsWorld& PhysicsWorld::Of(World& world) { return world.Subsystem<PhysicsWorld>(); }

// ---------------------------------------------------------------- registration

void PhysicsWorld::Add(Collider& collider) {
    // The state outlives Remove, so a collider switched off and on again can reuse its built
    // shape.
    if (!collider.state_) collider.state_ = std::make_unique<ColliderState>();
    ColliderState& s = *collider.state_;
    // A second Add is ignored; otherwise the collider would be listed twice.
    if (s.world == this) return;
    s.world = this;
    // Taken anew at each registration: a collider switched off and on again comes last in
    // OverlapSphere's results. Bodies draw from the same counter.
    s.order = nextOrder_++;
    colliders_.push_back(&collider);
    changed_ = true;
}

void PhysicsWorld::Remove(Collider& collider) {
    ColliderState* s = collider.state_.get();
    // Makes a repeated Remove harmless: a collider's OnDisable and its destructor may both come
    // here.
    if (!s || s->world != this) return;
    // Must run while the collider still has its body and Bullet object, since it takes both apart.
    Detach(collider);
    s->world = nullptr;
    std::erase(colliders_, &collider);
    changed_ = true;
}

void PhysicsWorld::Add(Rigidbody& body) {
    if (!body.state_) body.state_ = std::make_unique<BodyState>();
    BodyState& s = *body.state_;
    if (s.world == this) return;
    s.world = this;
    s.order = nextOrder_++;
    bodies_.push_back(&body);
    changed_ = true;
}

void PhysicsWorld::Remove(Rigidbody& body) {
    BodyState* s = body.state_.get();
    if (!s || s->world != this) return;
    // Its colliders leave with it; the next sync finds them another place if they have one.
    for (Collider* c : colliders_)
        if (c->state_->body == &body) Detach(*c);
    // The Bullet body that knows whether it sleeps is about to be destroyed, so the answer moves
    // to the Rigidbody. SyncBody hands it back if the body is built again.
    if (s->body) {
        body.sleeping_ = !s->body->isActive() && !body.isKinematic;
        // Bullet holds a plain pointer to the body, so it leaves the simulation before it is
        // destroyed.
        if (s->inSimulation) dynamics_.removeRigidBody(s->body.get());
        s->body.reset();
    }
    s->compound.reset();
    s->parts.clear();
    s->inSimulation = false;
    // Values that no body setting matches: a mass in use is at least kSmallestMass, and
    // `kinematic` is 0 or 1 once set. The next SyncBody therefore applies everything again.
    s->mass = -1.0f;
    s->kinematic = -1;
    s->constraintsApplied = false;
    s->world = nullptr;
    std::erase(bodies_, &body);
    changed_ = true;
}

// ---------------------------------------------------------------- keeping up with the objects

void PhysicsWorld::SyncIfChanged() {
    // Covers colliders and bodies that came or went. A transform moved by code does not set the
    // flag, so queries see it only after the next step or an explicit Sync.
    if (changed_) Sync();
}

void PhysicsWorld::Sync() {
    // The order of the loops matters. Bodies must exist before Place hangs shapes on them, the
    // shapes must be on before SyncBody works out the inertia, and SyncBody sets the pose that
    // FollowBody reads.
    for (Rigidbody* b : bodies_) EnsureBody(*b);
    for (Collider* c : colliders_) Place(*c);
    for (Rigidbody* b : bodies_) SyncBody(*b);
    for (Collider* c : colliders_) {
        const ColliderState& s = *c->state_;
        if (s.placement != Placement::Standalone) continue;
        if (s.body) FollowBody(*c);
        else SyncStaticPose(*c);
    }
    // Cleared last, because Detach may set it during the loops above.
    changed_ = false;
}

void PhysicsWorld::EnsureBody(Rigidbody& rb) {
    BodyState& s = *rb.state_;
    if (s.body) return;
    s.compound = std::make_unique<btCompoundShape>();
    // The mass of 1, the inertia and the empty shape are placeholders until SyncBody runs. There
    // is no motion state (null), so AfterStep copies the pose back itself.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &s.empty, btVector3(1, 1, 1));
    // Bullet's damping is off because BeforeStep applies drag and angularDrag; with both, motion
    // would be slowed twice.
    info.m_linearDamping = 0.0f;
    info.m_angularDamping = 0.0f;
    info.m_linearSleepingThreshold = kSleepLinear;
    info.m_angularSleepingThreshold = kSleepAngular;
    s.body = std::make_unique<btRigidBody>(info);
    s.body->setUserPointer(&rb);
    s.body->setUserIndex(kBodyObject);
    s.body->setFlags(BT_DISABLE_WORLD_GRAVITY);  // no gyroscopic term either: ours is plain
    s.body->setGravity(btVector3(0, 0, 0));
    // Recording the starting pose keeps SyncBody from taking it for a move by code.
    s.lastPosition = rb.transform().position();
    s.lastRotation = rb.transform().rotation();
    const btTransform pose = PoseOf(s.lastPosition, s.lastRotation);
    s.body->setWorldTransform(pose);
    // Bullet works out a kinematic body's velocity from the difference between these two poses.
    // Setting both places the body without giving it one.
    s.body->setInterpolationWorldTransform(pose);
    s.mass = -1.0f;
    s.kinematic = -1;
    s.constraintsApplied = false;
    // Makes the next SyncBody choose the real shape and set the mass, even if no collider joins
    // the body.
    s.massChanged = true;
    s.shapeChanged = true;
}

void PhysicsWorld::AddToSimulation(Rigidbody& rb) {
    BodyState& s = *rb.state_;
    // SyncBody must have set `s.kinematic` by now. Group and mask are fixed when a body is added,
    // so a change between kinematic and dynamic means removing it and adding it again.
    const bool kinematic = s.kinematic == 1;
    dynamics_.addRigidBody(s.body.get(), kinematic ? kKinematicGroup : kDynamicGroup,
                           kinematic ? kFixedMask : kDynamicMask);
    s.body->setGravity(btVector3(0, 0, 0));
    s.inSimulation = true;
}

void PhysicsWorld::ReportOut(Collider& collider, const std::string& why) {
    ColliderState& s = *collider.state_;
    // Place runs at every sync, so without this flag a misplaced collider would log at each step.
    // Place clears the flag once the collider is in again.
    if (s.reportedOut) return;
    s.reportedOut = true;
    LogError(Format("{0} on \"{1}\" is left out of the physics: {2}",
                    {collider.type()->name, collider.gameObject().name(), why}));
}

// Decides where the collider belongs (inside a body's compound, as an object of its own, or out)
// and touches Bullet only when that, its shape, its body or its trigger flag differs from what is
// attached.
void PhysicsWorld::Place(Collider& collider) {
    ColliderState& s = *collider.state_;
    Rigidbody* owner = NearestBody(collider);
    // EnsureBody has run for registered bodies by now, so an owner without a Bullet body is one
    // that is switched off or belongs to another world.
    const bool ownerIn = owner && owner->state_ && owner->state_->world == this && owner->state_->body;
    const ScaledShape shape = ScaledShapeOf(collider, collider.transform().lossyScale());

    Placement want = Placement::Standalone;
    if (owner && !ownerIn) {
        want = Placement::Out;  // its body is off: it is off with it
    } else if (shape.kind == ColliderShape::Mesh && (!shape.mesh || shape.mesh->triangleCount() == 0)) {
        ReportOut(collider, shape.mesh ? "its MeshFilter's mesh has no triangles" : "its object has no MeshFilter");
        want = Placement::Out;
    } else if (owner && shape.kind == ColliderShape::Mesh) {
        ReportOut(collider, "a MeshCollider is static, and its object has a Rigidbody");
        want = Placement::Out;
    } else if (owner && !collider.isTrigger) {
        // A trigger under a body stays Standalone with `owner` set. It gets an object of its own
        // that follows the body, and so adds neither contacts nor mass to the compound.
        want = Placement::InBody;
    }
    if (want == Placement::Out) {
        Detach(collider);
        return;
    }
    s.reportedOut = false;

    // A collider that was off comes back with its placement Out, so it is attached again below
    // even when its shape can be reused.
    const bool rebuild = !s.shape || !(shape == s.built);
    if (rebuild || want != s.placement || owner != s.body || collider.isTrigger != s.asTrigger) {
        // Detach comes before BuildShape: it finds the compound's child by the old shape's
        // pointer, and BuildShape destroys that shape.
        Detach(collider);
        if (rebuild) BuildShape(collider, shape);
        Attach(collider, want, owner);
        return;
    }
    // A static collider's pose is left to SyncStaticPose. What follows is for a collider that
    // keeps its body but was moved or turned relative to it.
    if (!owner) return;
    const btTransform relative = RelativePose(collider, *owner);
    if (relative == s.inBody) return;
    // For a trigger that follows a body this is all; FollowBody uses the new offset later in the
    // same sync.
    s.inBody = relative;
    if (want == Placement::InBody) {
        BodyState& b = *owner->state_;
        // The child is looked up by its shape, not by a stored index, because Bullet fills the gap
        // of a removed child with the last one.
        for (int i = 0; i < b.compound->getNumChildShapes(); ++i)
            if (b.compound->getChildShape(i) == s.shape.get()) b.compound->updateChildTransform(i, relative, true);
        // The inertia depends on where the shapes sit. The flag also makes SyncBody refresh the
        // body's box in the broadphase.
        b.massChanged = true;
    }
}

void PhysicsWorld::BuildShape(Collider& collider, const ScaledShape& shape) {
    ColliderState& s = *collider.state_;
    // The mesh shape points into the triangle data, so it is destroyed first. The collider must be
    // detached by now, or Bullet would be left with a dead shape.
    s.shape.reset();
    s.triangles.reset();
    switch (shape.kind) {
        case ColliderShape::Box: {
            const glm::vec3 half = glm::max(shape.halfExtents, glm::vec3(kSmallestSize));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // The margin is inside the box; keep it well inside thin ones.
            const float smallest = std::min({half.x, half.y, half.z});
            // Half extents with 0.05 as the smallest get a margin of 0.01; from 0.2 upwards the
            // margin is the full 0.04.
            box->setMargin(std::min(0.04f, 0.2f * smallest));
            s.shape = std::move(box);
            break;
        }
        case ColliderShape::Sphere:
            s.shape = std::make_unique<btSphereShape>(std::max(shape.radius, kSmallestSize));
            break;
        case ColliderShape::Capsule: {
            const float radius = std::max(shape.radius, kSmallestSize);
            // Bullet wants the length between the cap centres, not the whole height: 1.8 with
            // radius 0.3 becomes 1.2. The floor of 0 covers a radius that was raised to
            // kSmallestSize.
            const float cylinder = std::max(0.0f, shape.height - 2.0f * radius);
            if (shape.axis == 0) s.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
            else if (shape.axis == 2) s.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
            else s.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
            break;
        }
        case ColliderShape::Mesh: {
            s.triangles = std::make_unique<btTriangleMesh>(true, false);
            const Mesh& mesh = *shape.mesh;
            // Indices left over after the last whole triangle are skipped. The last argument of
            // addTriangle tells Bullet not to search for equal vertices, which would slow down
            // large meshes.
            for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
                s.triangles->addTriangle(ToBt(mesh.positions[mesh.indices[i]] * shape.meshScale),
                                         ToBt(mesh.positions[mesh.indices[i + 1]] * shape.meshScale),
                                         ToBt(mesh.positions[mesh.indices[i + 2]] * shape.meshScale), false);
            }
            // Bullet keeps the pointer to `s.triangles` and reads from it in every test, so the
            // two live and die together in the state.
            s.shape = std::make_unique<btBvhTriangleMeshShape>(s.triangles.get(), true);
            break;
        }
    }
    // This pointer is the way back from a Bullet shape to its collider in ShapesMeet, ColliderOf
    // and the ray callback. It is stored as a Collider*, the type those cast it to.
    s.shape->setUserPointer(&collider);
    // Remembered for two uses: Place compares it with the wanted shape, and Contains tests points
    // against it.
    s.built = shape;
}

void PhysicsWorld::Attach(Collider& collider, Placement placement, Rigidbody* body) {
    ColliderState& s = *collider.state_;
    s.placement = placement;
    s.body = body;
    // The trigger flag as attached. Place compares it with the field, so changing isTrigger at run
    // time moves the collider at the next sync.
    s.asTrigger = collider.isTrigger;
    if (body) s.inBody = RelativePose(collider, *body);
    if (placement == Placement::InBody) {
        BodyState& b = *body->state_;
        b.compound->addChildShape(s.inBody, s.shape.get());
        b.parts.push_back(&collider);
        // The collider gets no object of its own; SyncBody takes the body out of the simulation
        // and puts it back with the new compound.
        b.shapeChanged = true;
        return;
    }
    s.object = std::make_unique<btCollisionObject>();
    s.object->setCollisionShape(s.shape.get());
    s.object->setUserPointer(&collider);
    s.object->setUserIndex(kColliderObject);
    // A collider that follows a body is moved at every step, so it is marked kinematic; one
    // without a body is static.
    int flags = body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    // Contacts are still found for a trigger, but the solver does not push anything apart because
    // of them.
    if (collider.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    s.object->setCollisionFlags(flags);
    if (body) {
        // A first placement only: SyncBody may still move the body, and Sync calls FollowBody
        // after that.
        s.object->setWorldTransform(body->state_->body->getWorldTransform() * s.inBody);
    } else {
        // The pose kept is that of the collider's centre, not of its object; SyncStaticPose
        // compares with the same point.
        s.lastPosition = collider.transform().TransformPoint(LocalCenterOf(collider));
        s.lastRotation = collider.transform().rotation();
        s.object->setWorldTransform(PoseOf(s.lastPosition, s.lastRotation));
    }
    const bool trigger = collider.isTrigger;
    dynamics_.addCollisionObject(s.object.get(), trigger ? kTriggerGroup : kStaticGroup,
                                 trigger ? kTriggerMask : kFixedMask);
}

// Takes the collider out of Bullet from whichever placement it has, and does nothing to one that
// is out already. The built shape stays for a later Attach.
void PhysicsWorld::Detach(Collider& collider) {
    ColliderState& s = *collider.state_;
    if (s.placement == Placement::InBody && s.body && s.body->state_ && s.body->state_->compound) {
        BodyState& b = *s.body->state_;
        b.compound->removeChildShape(s.shape.get());
        std::erase(b.parts, &collider);
        b.shapeChanged = true;
        changed_ = true;  // the body's shape is picked again before the next query
    }
    if (s.object) {
        // Bullet holds a plain pointer to the object, so it is removed before it is destroyed.
        dynamics_.removeCollisionObject(s.object.get());
        s.object.reset();
    }
    s.placement = Placement::Out;
    s.body = nullptr;
}

// Brings the Bullet body up to date with its Rigidbody. Each block compares the wanted value with
// the one applied last and acts only on a difference, so a sync without changes costs little.
// EnsureBody must have run.
void PhysicsWorld::SyncBody(Rigidbody& rb) {
    BodyState& s = *rb.state_;
    btRigidBody& body = *s.body;
    bool touched = false;

    const int kinematic = rb.isKinematic ? 1 : 0;
    // A new shape or a switch between kinematic and dynamic takes the body out of the simulation
    // and back in, because Bullet sorts it by these when it is added.
    if (s.shapeChanged || kinematic != s.kinematic || !s.inSimulation) {
        if (s.inSimulation) dynamics_.removeRigidBody(&body);
        s.inSimulation = false;
        // A body without colliders gets the placeholder shape, so it still falls and takes forces.
        body.setCollisionShape(s.parts.empty() ? static_cast<btCollisionShape*>(&s.empty) : s.compound.get());
        if (!s.parts.empty()) s.compound->recalculateLocalAabb();
        if (kinematic != s.kinematic) {
            s.kinematic = kinematic;
            int flags = body.getCollisionFlags();
            if (kinematic) {
                body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
                body.forceActivationState(DISABLE_DEACTIVATION);
            } else {
                // Bullet marked the body static when it took its kinematic mass of 0; a body added
                // so marked is never moved by the step, whatever mass it gets afterwards.
                body.setCollisionFlags(flags & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                 btCollisionObject::CF_STATIC_OBJECT));
                // `sleeping_` holds what was asked for, or saved, while there was no Bullet body.
                // It is used once here.
                body.forceActivationState(rb.sleeping_ ? ISLAND_SLEEPING : ACTIVE_TAG);
                rb.sleeping_ = false;  // from here on the body's own state says
            }
        }
        AddToSimulation(rb);
        // Adding a body without mass (a kinematic one) puts it to sleep; it must stay awake to
        // be moved.
        if (kinematic) body.forceActivationState(DISABLE_DEACTIVATION);
        s.shapeChanged = false;
        // The inertia follows the shape. After a kinematic spell this also brings back the mass,
        // which was set to 0 for it.
        s.massChanged = true;
        touched = true;
    }

    float mass = rb.mass;
    // The negated comparisons catch NaN as well, which a plain `mass < kSmallestMass` would let
    // through.
    if (!(mass >= kSmallestMass) || !(rb.drag >= 0.0f) || !(rb.angularDrag >= 0.0f)) {
        if (!s.reportedValues)
            LogError(Format("Rigidbody on \"{0}\": mass must be above 0 and drags at least 0 (mass {1}, drag {2}, "
                            "angularDrag {3}); the nearest valid values are used",
                            {rb.gameObject().name(), std::to_string(rb.mass), std::to_string(rb.drag),
                             std::to_string(rb.angularDrag)}));
        // The values are checked at every sync, so the flag keeps one bad field from filling the
        // log.
        s.reportedValues = true;
        if (!(mass >= kSmallestMass)) mass = kSmallestMass;
    }
    if (s.massChanged || mass != s.mass) {
        if (kinematic) {
            // With mass 0 the inverse mass is 0 too, so no contact can push the body.
            body.setMassProps(0.0f, btVector3(0, 0, 0));
            body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        } else {
            btVector3 inertia(1, 1, 1);
            // Bullet takes a compound's inertia from the box around its children, an
            // approximation. The ball used without colliders gives 0.4 × 2 × 0.25 = 0.2 on each
            // axis for a mass of 2.
            if (!s.parts.empty()) s.compound->calculateLocalInertia(mass, inertia);
            else inertia *= 0.4f * mass * 0.25f;  // no shape: as a ball of 0.5 m radius
            body.setMassProps(mass, inertia);
        }
        body.updateInertiaTensor();
        s.mass = mass;
        s.massChanged = false;
        touched = true;
    }
    if (!s.constraintsApplied || rb.constraints != s.constraints) {
        const RigidbodyConstraints c = rb.constraints;
        body.setLinearFactor(FreeAxes(c, RigidbodyConstraints::FreezePositionX, RigidbodyConstraints::FreezePositionY,
                                      RigidbodyConstraints::FreezePositionZ));
        body.setAngularFactor(FreeAxes(c, RigidbodyConstraints::FreezeRotationX, RigidbodyConstraints::FreezeRotationY,
                                       RigidbodyConstraints::FreezeRotationZ));
        s.constraints = c;
        s.constraintsApplied = true;
    }

    // A transform moved by code teleports the body; its velocity is kept.
    const glm::vec3 position = rb.transform().position();
    const glm::quat rotation = rb.transform().rotation();
    // An exact comparison is right here, because AfterStep stores the values it reads back from
    // the transform. A body that only the simulation moved compares equal and is not teleported.
    if (position != s.lastPosition || rotation != s.lastRotation) {
        const btTransform pose = PoseOf(position, rotation);
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        // Something put elsewhere must not hang there asleep. A kinematic body is kept awake
        // anyway.
        if (!kinematic) body.activate(true);
        s.lastPosition = position;
        s.lastRotation = rotation;
        touched = true;
    }
    // Bullet refreshes these boxes during a step; a query straight after a sync needs this one
    // now.
    if (touched) dynamics_.updateSingleAabb(&body);
}

// Moves a collider without a body to where its transform is. The centre is compared, so a change
// of the `center` field moves it as well, though its transform stayed put.
void PhysicsWorld::SyncStaticPose(Collider& collider) {
    ColliderState& s = *collider.state_;
    const glm::vec3 position = collider.transform().TransformPoint(LocalCenterOf(collider));
    const glm::quat rotation = collider.transform().rotation();
    if (position == s.lastPosition && rotation == s.lastRotation) return;
    s.lastPosition = position;
    s.lastRotation = rotation;
    s.object->setWorldTransform(PoseOf(position, rotation));
    dynamics_.updateSingleAabb(s.object.get());
}

// Puts a trigger that belongs to a body where the body is now. Called once SyncBody has set the
// body's pose, and again after the step has moved it.
void PhysicsWorld::FollowBody(Collider& collider) {
    ColliderState& s = *collider.state_;
    s.object->setWorldTransform(s.body->state_->body->getWorldTransform() * s.inBody);
    dynamics_.updateSingleAabb(s.object.get());
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::Step(float dt) {
    // Written so that NaN is turned away along with zero and negative times.
    if (!(dt > 0.0f)) return;
    Sync();
    for (Rigidbody* b : bodies_) BeforeStep(*b, dt);
    dynamics_.stepSimulation(dt, 0, dt);  // exactly one internal step of dt
    for (Rigidbody* b : bodies_) AfterStep(*b);
    // These triggers were placed before the bodies moved; without this they would lag one step
    // behind in overlaps and queries.
    for (Collider* c : colliders_)
        if (c->state_->placement == Placement::Standalone && c->state_->body) FollowBody(*c);
}

// Works out the velocities Bullet will integrate. The Rigidbody's own velocity fields are the
// starting point, not Bullet's, so a velocity set by code between steps counts.
void PhysicsWorld::BeforeStep(Rigidbody& rb, float dt) {
    BodyState& s = *rb.state_;
    btRigidBody& body = *s.body;
    const bool kinematic = s.kinematic == 1;
    s.movedByCode = false;
    if (rb.hasMoveTarget_ || rb.hasRotateTarget_) {
        // Starts from the current pose, so a body with only a move target keeps its rotation, and
        // the other way round.
        btTransform target = body.getWorldTransform();
        if (rb.hasMoveTarget_) target.setOrigin(ToBt(rb.moveTarget_));
        if (rb.hasRotateTarget_) target.setRotation(ToBt(glm::normalize(rb.rotateTarget_)));
        body.setWorldTransform(target);
        // A kinematic body travels from where it was, so it pushes what is on the way; a
        // dynamic one is put there.
        if (!kinematic) {
            body.setInterpolationWorldTransform(target);
            body.activate(true);
        }
        rb.hasMoveTarget_ = false;
        rb.hasRotateTarget_ = false;
        // Tells AfterStep to write the transform, even for a kinematic body or when the step
        // itself changed nothing.
        s.movedByCode = true;
    }
    // Taken after the targets are applied, so AfterStep holds frozen axes at the place the body
    // was told to go and not at its old one.
    s.beforeStep = body.getWorldTransform();

    if (kinematic) {
        // Forces mean nothing to a kinematic body. They are dropped so that they do not pile up
        // and strike when it turns dynamic.
        rb.ClearAddedForces();
        rb.wakeRequested_ = false;
        return;
    }
    if (rb.wakeRequested_) body.activate(true);
    rb.wakeRequested_ = false;
    // Added forces are dropped here as well, so a body that wakes later does not receive them all
    // at once.
    if (!body.isActive()) {  // asleep: nothing moves it until something wakes it
        rb.ClearAddedForces();
        return;
    }

    // The body is dynamic here and SyncBody has run, so `s.mass` is at least kSmallestMass.
    const float invMass = 1.0f / s.mass;
    // Negative drag counts as 0, and so does NaN: std::max returns its first argument when the
    // comparison is false.
    const float drag = std::max(0.0f, rb.drag);
    const float angularDrag = std::max(0.0f, rb.angularDrag);
    glm::vec3 v = rb.velocity_;
    if (rb.useGravity) v += world_.gravity() * dt;
    // Forces and accelerations act over dt; impulses and velocity changes act at once. With mass 2
    // and dt 0.02, a force of 10 adds 10 × 0.5 × 0.02 = 0.1 m/s, and an impulse of 10 adds 5 m/s.
    v += (rb.force_ * invMass + rb.acceleration_) * dt + rb.impulse_ * invMass + rb.velocityChange_;
    // The divisor is at least 1, so strong drag slows the body but cannot reverse it. Drag 1 at dt
    // 0.02 keeps 1 / 1.02, about 98 percent.
    v *= 1.0f / (1.0f + drag * dt);

    // The inverse inertia in world axes depends on the rotation, which a target may just have
    // changed.
    body.updateInertiaTensor();
    glm::vec3 w = rb.angularVelocity_;
    w += ToGlm(body.getInvInertiaTensorWorld() * ToBt(rb.torque_ * dt + rb.angularImpulse_));
    w += rb.angularAcceleration_ * dt + rb.angularVelocityChange_;
    w *= 1.0f / (1.0f + angularDrag * dt);

    // Bullet's axis factors act on forces and impulses, not on velocities set directly, so frozen
    // axes are cleared by hand.
    v = ZeroFrozenMotion(v, rb.constraints);
    w = ZeroFrozenTurn(w, rb.constraints);
    body.setLinearVelocity(ToBt(v));
    body.setAngularVelocity(ToBt(w));
    rb.ClearAddedForces();
}

// Copies the result of the step into the Rigidbody and its transform. Contacts may have changed
// the velocities, and the next BeforeStep starts from what is stored here.
void PhysicsWorld::AfterStep(Rigidbody& rb) {
    BodyState& s = *rb.state_;
    btRigidBody& body = *s.body;
    if (s.kinematic == 1) {
        // A kinematic body moves only on a target, so without one its transform has nothing new to
        // take.
        if (!s.movedByCode) return;
    } else {
        btTransform pose = body.getWorldTransform();
        const RigidbodyConstraints c = rb.constraints;
        // Frozen axes stay exactly where they were, whatever the solver's rounding.
        btVector3 origin = pose.getOrigin();
        const btVector3& before = s.beforeStep.getOrigin();
        if (HasConstraints(c, RigidbodyConstraints::FreezePositionX)) origin.setX(before.x());
        if (HasConstraints(c, RigidbodyConstraints::FreezePositionY)) origin.setY(before.y());
        if (HasConstraints(c, RigidbodyConstraints::FreezePositionZ)) origin.setZ(before.z());
        pose.setOrigin(origin);
        if (HasConstraints(c, RigidbodyConstraints::FreezeRotation)) pose.setBasis(s.beforeStep.getBasis());
        if (!(pose == body.getWorldTransform())) {
            body.setWorldTransform(pose);
            body.setInterpolationWorldTransform(pose);
        }
        rb.velocity_ = ZeroFrozenMotion(ToGlm(body.getLinearVelocity()), c);
        rb.angularVelocity_ = ZeroFrozenTurn(ToGlm(body.getAngularVelocity()), c);
        // A body that did not move, a sleeping one for example, leaves its transform untouched.
        if (pose == s.beforeStep && !s.movedByCode) return;
    }
    const btTransform& pose = body.getWorldTransform();
    Transform& t = rb.transform();
    t.SetPositionAndRotation(ToGlm(pose.getOrigin()), ToGlm(pose.getRotation()));
    // Read back from the transform, not taken from `pose`: the trip through a parent's transform
    // may round, and SyncBody would take the difference for a move by code.
    s.lastPosition = t.position();
    s.lastRotation = t.rotation();
}

// ---------------------------------------------------------------- triggers

Collider* PhysicsWorld::ColliderOf(const btCollisionObjectWrapper* wrapper) {
    // A compound's child or a mesh's triangle is wrapped inside its parent's wrapper.
    for (const btCollisionObjectWrapper* w = wrapper; w; w = w->m_parent)
        if (void* p = w->getCollisionShape()->getUserPointer()) return static_cast<Collider*>(p);
    // No shape up the chain named a collider. A body's compound carries no pointer of its own, so
    // for a body's object the answer is null.
    const btCollisionObject* object = wrapper->getCollisionObject();
    if (object->getUserIndex() == kColliderObject) return static_cast<Collider*>(object->getUserPointer());
    return nullptr;
}

Rigidbody* PhysicsWorld::BodyOfObject(const btCollisionObject* object) {
    if (object->getUserIndex() == kBodyObject) return static_cast<Rigidbody*>(object->getUserPointer());
    if (object->getUserIndex() == kColliderObject) {
        const Collider* c = static_cast<const Collider*>(object->getUserPointer());
        // A trigger that follows a body answers with that body, though its Bullet object is
        // separate; a static collider gives null.
        return c->state_ ? c->state_->body : nullptr;
    }
    return nullptr;
}

// Asked by Bullet for pairs that involve a compound's children, so that colliders of one body can
// be on different layers. A shape without a collider, such as OverlapSphere's probe, meets
// everything.
bool PhysicsWorld::ShapesMeet(const btCollisionShape* a, const btCollisionShape* b) {
    const auto* ca = static_cast<const Collider*>(a->getUserPointer());
    const auto* cb = static_cast<const Collider*>(b->getUserPointer());
    if (!ca || !cb || !ca->state_ || !ca->state_->world) return true;
    return ca->state_->world->matrix_.Collide(ca->gameObject().layer(), cb->gameObject().layer());
}

// The colliders one trigger overlaps.
struct PhysicsWorld::TriggerContacts : btCollisionWorld::ContactResultCallback {
    PhysicsWorld& physics;
    Collider& trigger;
    const btCollisionObject* self;
    Rigidbody* selfBody;
    std::vector<TriggerTracker::Overlap>& found;

    TriggerContacts(PhysicsWorld& p, Collider& t, std::vector<TriggerTracker::Overlap>& out)
        : physics(p), trigger(t), self(t.state_->object.get()), selfBody(t.state_->body), found(out) {}

    // Replaces Bullet's own group and mask test, which would turn away other triggers because
    // their mask is 0.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (other == self) return false;
        Rigidbody* otherBody = BodyOfObject(other);
        if (!selfBody && !otherBody) return false;  // two static colliders never meet
        return selfBody != otherBody;               // nor do two parts of one body
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet's distance is negative when two shapes are inside each other; 0 is bare contact.
        if (!(cp.getDistance() < 0.0f)) return 0;  // touching is not overlapping
        // Bullet may hand over the two objects in either order.
        const btCollisionObjectWrapper* otherWrapper = w0->getCollisionObject() == self ? w1 : w0;
        Collider* other = ColliderOf(otherWrapper);
        if (!other || other == &trigger) return 0;
        if (!physics.matrix_.Collide(trigger.gameObject().layer(), other->gameObject().layer())) return 0;
        // The lower instance id goes first. Two triggers that overlap each find the other, and
        // this makes both finds the same pair.
        if (trigger.instanceId() < other->instanceId()) found.push_back({&trigger, other});
        else found.push_back({other, &trigger});
        return 0;
    }
};

// Tests each attached trigger against the world and returns each overlapping pair once, in order
// of instance ids, so the result does not depend on Bullet's order.
std::vector<TriggerTracker::Overlap> PhysicsWorld::FindTriggerOverlaps() {
    std::vector<TriggerTracker::Overlap> found;
    for (Collider* c : colliders_) {
        const ColliderState& s = *c->state_;
        if (s.placement != Placement::Standalone || !s.asTrigger) continue;
        TriggerContacts contacts(*this, *c, found);
        dynamics_.contactTest(s.object.get(), contacts);
    }
    auto less = [](const TriggerTracker::Overlap& x, const TriggerTracker::Overlap& y) {
        if (x.a->instanceId() != y.a->instanceId()) return x.a->instanceId() < y.a->instanceId();
        return x.b->instanceId() < y.b->instanceId();
    };
    // std::unique drops only neighbours that are equal, so the list must be sorted first. Repeats
    // are common: a pair is added for each contact point, and by both sides when both are
    // triggers.
    std::sort(found.begin(), found.end(), less);
    found.erase(std::unique(found.begin(), found.end(),
                            [](const TriggerTracker::Overlap& x, const TriggerTracker::Overlap& y) {
                                return x.a == y.a && x.b == y.b;
                            }),
                found.end());
    return found;
}

void PhysicsWorld::RunTriggers() {
    // The search and the events are finished before Deliver calls into behaviours, so a handler
    // that switches colliders on or off does not disturb the walk over them.
    std::vector<TriggerTracker::Overlap> overlaps = FindTriggerOverlaps();
    std::vector<TriggerTracker::Event> events = triggers_.Update(overlaps);
    TriggerTracker::Deliver(events);
}

// ---------------------------------------------------------------- queries

bool PhysicsWorld::Contains(const Collider& collider, glm::vec3 point) const {
    // Uses the shape and pose Bullet has, not the current fields and transform, so the answer
    // agrees with what the ray itself meets.
    const ColliderState& s = *collider.state_;
    btTransform pose;
    if (s.placement == Placement::Standalone) pose = s.object->getWorldTransform();
    else if (s.placement == Placement::InBody) pose = s.body->state_->body->getWorldTransform() * s.inBody;
    else return false;
    // The inverse pose brings the point into the shape's own frame, which ShapeContains expects.
    // The scale is part of `built`.
    return ShapeContains(s.built, ToGlm(pose.invXform(ToBt(point))));
}

// Collects hits along the whole ray. Each return hands back m_closestHitFraction unchanged, so
// Bullet does not shorten the ray at the first hit.
struct PhysicsWorld::RayHits : btCollisionWorld::RayResultCallback {
    struct Hit {
        float fraction;
        Collider* collider;
        glm::vec3 normal;
    };
    const PhysicsWorld& physics;
    glm::vec3 origin;
    int layerMask;
    bool hitTriggers;
    std::vector<Hit> hits;

    RayHits(const PhysicsWorld& p, glm::vec3 o, int mask, bool triggers)
        : physics(p), origin(o), layerMask(mask), hitTriggers(triggers) {
        // Drops hits on the back of a mesh's triangles.
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }

    // One body's object can carry colliders on several layers, so its layer cannot be judged
    // before the child that was hit is known.
    bool needsCollision(btBroadphaseProxy*) const override { return true; }  // filtered per collider below

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const btCollisionObject* object = r.m_collisionObject;
        Collider* collider = nullptr;
        if (object->getUserIndex() == kBodyObject) {
            const btCollisionShape* shape = object->getCollisionShape();
            const auto* compound =
                shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE ? static_cast<const btCompoundShape*>(shape) : nullptr;
            // For a compound Bullet passes the child's number in m_triangleIndex. It is checked
            // against the child count before use.
            const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            if (compound && child >= 0 && child < compound->getNumChildShapes())
                collider = static_cast<Collider*>(compound->getChildShape(child)->getUserPointer());
        } else if (object->getUserIndex() == kColliderObject) {
            collider = static_cast<Collider*>(object->getUserPointer());
        }
        if (!collider) return m_closestHitFraction;
        if (collider->isTrigger && !hitTriggers) return m_closestHitFraction;
        if (!InLayerMask(layerMask, collider->gameObject().layer())) return m_closestHitFraction;
        if (physics.Contains(*collider, origin)) return m_closestHitFraction;
        // Bullet says whether the normal is in world axes already; if not, the object's rotation
        // turns it.
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : object->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        glm::vec3 normal = ToGlm(n);
        // Normalising a zero vector would give NaN.
        if (glm::dot(normal, normal) > 0.0f) normal = glm::normalize(normal);
        hits.push_back({static_cast<float>(r.m_hitFraction), collider, normal});
        m_collisionObject = object;
        return m_closestHitFraction;  // every hit is wanted
    }
};

std::vector<RaycastHit> PhysicsWorld::RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                 int layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    // Written so that NaN in the direction or the distance also ends in an empty result.
    if (!(glm::dot(direction, direction) > 0.0f) || !(maxDistance > 0.0f)) return out;
    SyncIfChanged();
    const glm::vec3 dir = glm::normalize(direction);
    // Bullet needs a finite end point. A finite distance is used as given, even beyond
    // kInfiniteRayLength.
    const float length = std::isinf(maxDistance) ? Physics::kInfiniteRayLength : maxDistance;
    const glm::vec3 to = origin + dir * length;
    RayHits ray(*this, origin, layerMask, triggers == QueryTriggerInteraction::Collide);
    dynamics_.rayTest(ToBt(origin), ToBt(to), ray);

    // One hit per collider, where the ray first meets it.
    std::stable_sort(ray.hits.begin(), ray.hits.end(), [](const RayHits::Hit& a, const RayHits::Hit& b) {
        if (a.fraction != b.fraction) return a.fraction < b.fraction;
        // At equal distance the collider registered first wins, so the order does not depend on
        // how Bullet walks its tree.
        return a.collider->state_->order < b.collider->state_->order;
    });
    for (const RayHits::Hit& h : ray.hits) {
        bool seen = false;
        // The hits come nearest first, so the one kept is where the ray first meets the collider;
        // later hits on the same mesh are skipped.
        for (const RaycastHit& o : out) seen = seen || o.collider == h.collider;
        if (seen) continue;
        RaycastHit hit;
        // The fraction is a share of the tested length: 0.25 on a ray of 20 m is 5 m.
        hit.distance = h.fraction * length;
        hit.point = origin + dir * hit.distance;
        hit.normal = h.normal;
        hit.collider = h.collider;
        out.push_back(hit);
    }
    return out;
}

// Every collider a probe shape overlaps.
struct PhysicsWorld::OverlapContacts : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe;
    int layerMask;
    std::vector<Collider*>& found;

    OverlapContacts(const btCollisionObject* p, int mask, std::vector<Collider*>& out)
        : probe(p), layerMask(mask), found(out) {}

    // Replaces Bullet's group and mask test, so static colliders and triggers are both found; the
    // layer mask is applied per collider in addSingleResult.
    bool needsCollision(btBroadphaseProxy* proxy) const override { return proxy->m_clientObject != probe; }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bare contact counts here, unlike for triggers, where the shapes must be inside each
        // other.
        if (cp.getDistance() > 0.0f) return 0;
        Collider* c = ColliderOf(w0->getCollisionObject() == probe ? w1 : w0);
        if (!c || !InLayerMask(layerMask, c->gameObject().layer())) return 0;
        // Bullet reports several contact points for one collider; it is listed once.
        if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
};

std::vector<Collider*> PhysicsWorld::OverlapSphere(glm::vec3 center, float radius, int layerMask) {
    std::vector<Collider*> found;
    // Refuses a negative or NaN radius. A radius of 0 is allowed and is tested as a sphere of
    // kSmallestSize.
    if (!(radius >= 0.0f)) return found;
    SyncIfChanged();
    btSphereShape sphere(std::max(radius, kSmallestSize));
    // The probe lives on the stack and is never added to the world, so there is nothing to remove
    // afterwards.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(PoseOf(center, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)));
    OverlapContacts contacts(&probe, layerMask, found);
    dynamics_.contactTest(&probe, contacts);
    // Bullet's order follows its internal tree; `order` makes it the order of registration.
    std::sort(found.begin(), found.end(),
              [](const Collider* a, const Collider* b) { return a->state_->order < b->state_->order; });
    return found;
}

// ---------------------------------------------------------------- sleep

bool PhysicsWorld::IsSleeping(const Rigidbody& rb) const {
    const BodyState* s = rb.state_.get();
    // Without a Bullet body in this world the Rigidbody's own flag answers, and SyncBody applies
    // that flag when the body is built.
    if (!s || s->world != this || !s->body) return rb.sleeping_;
    if (rb.isKinematic) return false;
    return !s->body->isActive();
}

// Stops the body and puts it to sleep at once, without waiting for Bullet's thresholds. A
// kinematic body has its velocities cleared but stays awake, as it must to be moved.
void PhysicsWorld::Sleep(Rigidbody& rb) {
    rb.velocity_ = glm::vec3(0.0f);
    rb.angularVelocity_ = glm::vec3(0.0f);
    // A wake request left over from earlier would rouse the body in the next BeforeStep.
    rb.wakeRequested_ = false;
    BodyState* s = rb.state_.get();
    if (!s || s->world != this || !s->body) {
        rb.sleeping_ = true;
        return;
    }
    if (rb.isKinematic) return;
    s->body->setLinearVelocity(btVector3(0, 0, 0));
    s->body->setAngularVelocity(btVector3(0, 0, 0));
    s->body->forceActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::WakeUp(Rigidbody& rb) {
    // Cleared even when there is no Bullet body, so that one built later starts awake.
    rb.sleeping_ = false;
    BodyState* s = rb.state_.get();
    if (s && s->world == this && s->body && !rb.isKinematic) s->body->activate(true);
}

}  // namespace engine
