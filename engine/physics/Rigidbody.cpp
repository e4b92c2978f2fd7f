/*
 * Holds the requests made of a body between physics steps and reads and writes its constraints as
 * JSON. Forces, torques, velocities and move targets are only stored here, and the physics world,
 * a friend of the class, takes them up at its step. OnEnable registers the body there and
 * OnDisable takes it out. Sleep, WakeUp and IsSleeping go to the world while the body is
 * registered and otherwise work on a flag of the body's own.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

struct ConstraintName {
    RigidbodyConstraints value;
    const char* name;
};
// Groups first, so that writing names a whole group by its name.
constexpr ConstraintName kConstraintNames[] = {
    {RigidbodyConstraints::FreezeAll, "FreezeAll"},
    {RigidbodyConstraints::FreezePosition, "FreezePosition"},
    {RigidbodyConstraints::FreezeRotation, "FreezeRotation"},
    {RigidbodyConstraints::FreezePositionX, "FreezePositionX"},
    {RigidbodyConstraints::FreezePositionY, "FreezePositionY"},
    {RigidbodyConstraints::FreezePositionZ, "FreezePositionZ"},
    {RigidbodyConstraints::FreezeRotationX, "FreezeRotationX"},
    {RigidbodyConstraints::FreezeRotationY, "FreezeRotationY"},
    {RigidbodyConstraints::FreezeRotationZ, "FreezeRotationZ"},
};
// FreezeAll is 126, bits 1 to 6. Bit 0 stands for no constraint, so a number such as 1 is refused
// by Read.
constexpr std::uint32_t kAllConstraintBits = static_cast<std::uint32_t>(RigidbodyConstraints::FreezeAll);

}  // namespace

// Takes each matching name's bits out of `left`, so no axis is named twice. FreezeRotation with
// FreezePositionY is 116: the first two groups don't fit whole, FreezeRotation takes 112, and the
// 4 left gives FreezePositionY. None writes an empty list.
void JsonCodec<RigidbodyConstraints>::Write(const RigidbodyConstraints& c, ordered_json& j, JsonWriter&) {
    std::uint32_t left = static_cast<std::uint32_t>(c);
    j = ordered_json::array();
    for (const ConstraintName& n : kConstraintNames) {
        const auto bits = static_cast<std::uint32_t>(n.value);
        if ((left & bits) == bits) {
            j.push_back(n.name);
            left &= ~bits;
        }
    }
}

// Accepts the number or the list of names. `c` is assigned only once the whole value has proved
// good, so after an error it keeps what it had.
void JsonCodec<RigidbodyConstraints>::Read(RigidbodyConstraints& c, const ordered_json& j, JsonReader& r) {
    if (j.is_number_integer()) {
        const long long bits = j.get<long long>();
        if (bits < 0 || (static_cast<unsigned long long>(bits) & ~static_cast<unsigned long long>(kAllConstraintBits)) != 0) {
            r.Error("expected constraint bits (2 to 64, at most 126)");
            return;
        }
        c = static_cast<RigidbodyConstraints>(bits);
        return;
    }
    if (!j.is_array()) {
        r.Error("expected a list of constraint names, such as [\"FreezeRotation\", \"FreezePositionY\"]");
        return;
    }
    // Names are or-ed together, so repeats and overlapping groups do no harm, and an empty list
    // gives None.
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < j.size(); ++i) {
        bool known = false;
        if (j[i].is_string()) {
            for (const ConstraintName& n : kConstraintNames) {
                if (j[i].get<std::string>() != n.name) continue;
                bits |= static_cast<std::uint32_t>(n.value);
                known = true;
            }
        }
        if (!known) {
            r.Error("/" + std::to_string(i) + ": unknown constraint " + j[i].dump());
            return;
        }
    }
    c = static_cast<RigidbodyConstraints>(bits);
}

Rigidbody::Rigidbody() = default;

// A body destroyed while still registered must leave the world, which keeps plain pointers to its
// bodies. Defined here because `state_` needs the complete BodyState to be deleted.
Rigidbody::~Rigidbody() {
    if (state_ && state_->world) state_->world->Remove(*this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Of(gameObject().world()).Add(*this); }

void Rigidbody::OnDisable() {
    if (state_ && state_->world) state_->world->Remove(*this);
}

void Rigidbody::SetVelocity(glm::vec3 v) {
    velocity_ = v;
    wakeRequested_ = true;
}

void Rigidbody::SetAngularVelocity(glm::vec3 w) {
    angularVelocity_ = w;
    wakeRequested_ = true;
}

glm::vec3 Rigidbody::position() const { return transform().position(); }
glm::quat Rigidbody::rotation() const { return transform().rotation(); }

void Rigidbody::MovePosition(glm::vec3 target) {
    hasMoveTarget_ = true;
    moveTarget_ = target;
}

void Rigidbody::MoveRotation(glm::quat target) {
    hasRotateTarget_ = true;
    rotateTarget_ = glm::normalize(target);
}

// Each mode has its own sum because mass and step length enter differently, and neither is applied
// until the step. Calls of one mode add up.
void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force: force_ += force; break;
        case ForceMode::Acceleration: acceleration_ += force; break;
        case ForceMode::Impulse: impulse_ += force; break;
        case ForceMode::VelocityChange: velocityChange_ += force; break;
    }
    // Adding zero leaves a sleeping body asleep, so code may call this each frame with nothing to
    // push.
    if (force != glm::vec3(0.0f)) wakeRequested_ = true;
}

// Turned to world axes with the rotation at the time of the call; turning the body later doesn't
// redirect it.
void Rigidbody::AddRelativeForce(glm::vec3 force, ForceMode mode) { AddForce(rotation() * force, mode); }

void Rigidbody::AddTorque(glm::vec3 torque, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force: torque_ += torque; break;
        case ForceMode::Acceleration: angularAcceleration_ += torque; break;
        case ForceMode::Impulse: angularImpulse_ += torque; break;
        case ForceMode::VelocityChange: angularVelocityChange_ += torque; break;
    }
    if (torque != glm::vec3(0.0f)) wakeRequested_ = true;
}

void Rigidbody::AddRelativeTorque(glm::vec3 torque, ForceMode mode) { AddTorque(rotation() * torque, mode); }

void Rigidbody::AddExplosionForce(float explosionForce, glm::vec3 explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
    const glm::vec3 center = position();
    const float distance = glm::length(center - explosionPosition);
    if (explosionRadius > 0.0f && distance > explosionRadius) return;
    // With radius 10 and force 100, a body 4 away gets a falloff of 0.6 and so a push of 60.
    // Distance is measured from the real explosion point; only the direction uses the lowered one.
    const float falloff = explosionRadius > 0.0f ? 1.0f - distance / explosionRadius : 1.0f;
    const glm::vec3 from = explosionPosition - glm::vec3(0.0f, upwardsModifier, 0.0f);
    glm::vec3 direction = center - from;
    // A body practically at the point has no direction to normalize, so it is pushed straight up.
    direction = glm::dot(direction, direction) > 1e-12f ? glm::normalize(direction) : glm::vec3(0.0f, 1.0f, 0.0f);
    AddForce(direction * (explosionForce * falloff), mode);
}

// Move targets and the wake request are not touched here.
void Rigidbody::ClearAddedForces() {
    force_ = acceleration_ = impulse_ = velocityChange_ = glm::vec3(0.0f);
    torque_ = angularAcceleration_ = angularImpulse_ = angularVelocityChange_ = glm::vec3(0.0f);
}

void Rigidbody::Sleep() {
    if (state_ && state_->world) {
        state_->world->Sleep(*this);
        return;
    }
    velocity_ = angularVelocity_ = glm::vec3(0.0f);
    // Drops a wake asked for earlier, such as by SetVelocity, which would otherwise outlast this
    // call.
    wakeRequested_ = false;
    sleeping_ = true;
}

void Rigidbody::WakeUp() {
    if (state_ && state_->world) {
        state_->world->WakeUp(*this);
        return;
    }
    sleeping_ = false;
}

bool Rigidbody::IsSleeping() const {
    if (state_ && state_->world) return state_->world->IsSleeping(*this);
    return sleeping_;
}

}  // namespace engine
