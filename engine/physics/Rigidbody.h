#pragma once
// A rigid body: its object moves by physics. The colliders on its object and below it (down to
// another Rigidbody) are its shape. Dynamic bodies fall, are pushed by forces and by what they
// hit, and write their pose to the transform after every physics step; kinematic bodies move
// only where code puts them (MovePosition, MoveRotation or the transform) and push dynamic ones.
//
//   {"type": "Rigidbody", "fields": {"mass": 2, "drag": 0.5, "isKinematic": false,
//                                    "constraints": ["FreezeRotation", "FreezePositionY"]}}
//
// Within one physics step, in this order:
//   1. a transform moved by code since the last step teleports the body there (velocity kept);
//   2. MovePosition / MoveRotation since then put it at their target (so they win over a
//      transform write of the same frame); a kinematic body reaches the target in the step and
//      pushes what is in the way, a dynamic one is placed there;
//   3. for a dynamic, awake body: v += gravity·dt (useGravity) + the forces added since the last
//      step, then v *= 1 / (1 + drag·dt) (our own drag: stable for any drag >= 0), and the same
//      for the angular velocity with angularDrag; frozen axes are zeroed;
//   4. Bullet solves contacts and moves the body by its velocity;
//   5. the pose is written to the transform.
// So a velocity set in the same frame as a transform write moves the body on from where the
// transform put it: the transform decides where, the velocity how it goes on from there.
//
// A body switched off, or on an inactive object, is out of the physics world with its
// colliders; its velocity is kept for when it comes back.

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

class PhysicsWorld;
struct BodyState;

enum class ForceMode {
    Force,           // newtons, over the step: dv = F / m · dt
    Acceleration,    // over the step, whatever the mass: dv = a · dt
    Impulse,         // at once: dv = J / m
    VelocityChange,  // at once, whatever the mass: dv = value
};

// Axes a body cannot move along or turn about (world axes). Bits, as content reads them: a list
// of names, ["FreezePositionY", "FreezeRotation"], or the number.
enum class RigidbodyConstraints : std::uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
// True when every bit of `flags` is set in `set`.
constexpr bool HasConstraints(RigidbodyConstraints set, RigidbodyConstraints flags) {
    return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(flags)) == static_cast<std::uint32_t>(flags);
}

template <>
struct JsonCodec<RigidbodyConstraints> {
    static void Write(const RigidbodyConstraints& c, ordered_json& j, JsonWriter&);
    static void Read(RigidbodyConstraints& c, const ordered_json& j, JsonReader& r);
};

class Rigidbody : public Behaviour {
    ENGINE_COMPONENT(Rigidbody, Behaviour)
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass = 1.0f;          // kg, > 0 (a smaller value is taken as 1e-7, logged)
    float drag = 0.0f;          // >= 0 (below 0 is taken as 0, logged)
    float angularDrag = 0.05f;  // >= 0 (below 0 is taken as 0, logged)
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    template <class V> void Fields(V& v) {
        v("mass", mass);
        v("drag", drag);
        v("angularDrag", angularDrag);
        v("useGravity", useGravity);
        v("isKinematic", isKinematic);
        v("constraints", constraints);
    }

    // m/s and rad/s (world axes) as of the last physics step, or as set since. Setting wakes the
    // body.
    glm::vec3 velocity() const { return velocity_; }
    void SetVelocity(glm::vec3 v);
    glm::vec3 angularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(glm::vec3 w);

    // Where the body is: its object's world position and rotation.
    glm::vec3 position() const;
    glm::quat rotation() const;

    // A kinematic body is at `target` after the next physics step; a dynamic one is put there
    // at its start and goes on by its velocity (see the order above). The latest call before a
    // step is the one that counts.
    void MovePosition(glm::vec3 target);
    void MoveRotation(glm::quat target);

    // Applied at the next physics step (see ForceMode); a non-zero one wakes the body. Ignored
    // by kinematic bodies. Relative ones are in the body's own axes.
    void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
    // A push away from `explosionPosition` of `explosionForce` at the centre, falling off
    // linearly to nothing at `explosionRadius` from it (a radius of 0 reaches everywhere at full
    // force). The direction is taken from a point `upwardsModifier` below the explosion, which
    // lifts what it throws.
    void AddExplosionForce(float explosionForce, glm::vec3 explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    // A sleeping body does not move until something wakes it: a force, a velocity, a move, a
    // body hitting it, or WakeUp. A body at rest falls asleep on its own after a while. A
    // sleeping body still overlaps triggers.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void ClearAddedForces();

    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    // Forces added since the last step, by kind; cleared by each step.
    glm::vec3 force_{0.0f};            // ForceMode::Force, N
    glm::vec3 acceleration_{0.0f};     // ForceMode::Acceleration, m/s²
    glm::vec3 impulse_{0.0f};          // ForceMode::Impulse, N·s
    glm::vec3 velocityChange_{0.0f};   // ForceMode::VelocityChange, m/s
    glm::vec3 torque_{0.0f};           // the same four for turning (N·m, rad/s², N·m·s, rad/s)
    glm::vec3 angularAcceleration_{0.0f};
    glm::vec3 angularImpulse_{0.0f};
    glm::vec3 angularVelocityChange_{0.0f};
    bool hasMoveTarget_ = false;
    glm::vec3 moveTarget_{0.0f};
    bool hasRotateTarget_ = false;
    glm::quat rotateTarget_{1.0f, 0.0f, 0.0f, 0.0f};
    bool wakeRequested_ = false;  // set by anything that wakes the body before the next step
    bool sleeping_ = false;       // the body's state while it is out of the physics world
    // The Bullet side. Made when the body first joins a physics world; `state_->world` is set
    // exactly while it is registered there (enabled on an active object).
    std::unique_ptr<BodyState> state_;
};

}  // namespace engine
