/*
 * Moves a game object over the navmesh, keeping a mesh location and the transform in step. Seat
 * and Warp put the agent on the mesh, PathTo turns a target into corners, and Update spends each
 * frame's distance on them through WalkAlongPath, then writes the transform and turns it. A
 * location is only meaningful for the navmesh generation it was found in, so SetDestination and
 * Update call FollowRebuild before they use it.
 */
#include "engine/navigation/NavAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Closer than this to where it should stop, the agent has arrived.
constexpr float kArrived = 1e-3f;
// A transform farther than this from where the agent put it was moved by code.
constexpr float kMovedByCode = 1e-4f;

std::string Text(const glm::vec3& p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
}

}  // namespace

NavMesh& NavAgent::Mesh() const { return NavMesh::Of(gameObject().world()); }

glm::vec3 NavAgent::Extents() const { return glm::vec3(NavMesh::kNearMesh, std::max(height, 1.0f), NavMesh::kNearMesh); }

void NavAgent::OnEnable() { Seat(true); }

void NavAgent::OnDisable() {
    onMesh_ = false;
    location_ = {};
    ResetPath();
    velocity_ = glm::vec3(0.0f);
}

void NavAgent::Seat(bool logMiss) {
    const NavMesh& mesh = Mesh();
    // Recorded even when the search below misses, so FollowRebuild tries once per rebuild and not
    // every frame.
    meshGeneration_ = mesh.generation();
    const bool hadPath = hasPath_;
    NavMesh::Location at;
    const glm::vec3 from = transform().position();
    if (!mesh.Locate(from, Extents(), areaMask, at)) {
        if (logMiss)
            LogWarning(Format("NavAgent on \"{0}\": no navmesh near {1}; the agent is off the mesh",
                              {name(), Text(from)}));
        onMesh_ = false;
        location_ = {};
        ResetPath();
        return;
    }
    onMesh_ = true;
    Place(at);
    // The old corners start from the former place, so the path is computed again from the new one;
    // if that fails, it is dropped.
    if (hadPath && !PathTo(target_)) ResetPath();
}

void NavAgent::FollowRebuild() {
    if (meshGeneration_ == Mesh().generation()) return;
    Seat(false);
}

void NavAgent::Place(const NavMesh::Location& at) {
    location_ = at;
    transform().SetPosition(at.position);
    // Read back from the transform rather than copied from the location, so any rounding the
    // transform adds is included and Update does not take it for a move by code.
    placed_ = transform().position();
}

bool NavAgent::PathTo(const glm::vec3& target) {
    const NavMesh& mesh = Mesh();
    NavMesh::Location to;
    if (!mesh.Locate(target, Extents(), areaMask, to)) return false;
    NavMeshPath path;
    bool partial = false;
    if (!mesh.FindCorners(location_, to, areaMask, path.corners, partial)) return false;
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    // Assigned only after both searches succeeded, so a failed call leaves the previous path in
    // place.
    path_ = std::move(path);
    // Corner 0 is where the agent stands, so it heads for corner 1. A path with a single corner
    // gives 1 as well, which equals the size and means the end is reached.
    nextCorner_ = std::min<std::size_t>(1, path_.corners.size());
    // On a partial path this is the end that can be reached, not the requested point. It is
    // written after the last use of target, because Seat passes target_ itself.
    target_ = path_.corners.back();
    hasPath_ = true;
    return true;
}

bool NavAgent::SetDestination(const glm::vec3& target) {
    FollowRebuild();
    if (!onMesh_ || !isActiveAndEnabled()) {
        LogError(Format("SetDestination on \"{0}\": the agent is not on the navmesh", {name()}));
        return false;
    }
    return PathTo(target);
}

glm::vec3 NavAgent::destination() const { return hasPath_ ? target_ : transform().position(); }

float NavAgent::remainingDistance() const {
    if (!hasPath_) return 0.0f;
    float distance = 0.0f;
    glm::vec3 from = location_.position;
    for (std::size_t i = nextCorner_; i < path_.corners.size(); ++i) {
        distance += glm::distance(from, path_.corners[i]);
        from = path_.corners[i];
    }
    return distance;
}

void NavAgent::ResetPath() {
    hasPath_ = false;
    path_.ClearCorners();
    nextCorner_ = 0;
}

bool NavAgent::Warp(const glm::vec3& position) {
    if (!isActiveAndEnabled()) {
        LogError(Format("Warp on \"{0}\": the agent is disabled", {name()}));
        return false;
    }
    const NavMesh& mesh = Mesh();
    NavMesh::Location at;
    if (!mesh.Locate(position, Extents(), areaMask, at)) return false;
    meshGeneration_ = mesh.generation();
    onMesh_ = true;
    Place(at);
    ResetPath();
    velocity_ = glm::vec3(0.0f);
    return true;
}

glm::vec3 NavAgent::WalkAlongPath(float distance) {
    const NavMesh& mesh = Mesh();
    glm::vec3 direction(0.0f);
    while (distance > 0.0f && nextCorner_ < path_.corners.size()) {
        const glm::vec3 corner = path_.corners[nextCorner_];
        const glm::vec3 toCorner = corner - location_.position;
        const float length = glm::length(toCorner);
        if (length > 1e-6f) direction = toCorner / length;
        // A step can pass several corners: with distance 1 and a corner 0.4 away, 0.6 is left for
        // the next one.
        if (length <= distance) {
            location_ = mesh.MoveAlongSurface(location_, corner, areaMask);
            distance -= length;
            ++nextCorner_;
        } else {
            location_ = mesh.MoveAlongSurface(location_, location_.position + direction * distance, areaMask);
            distance = 0.0f;
        }
    }
    return direction;
}

void NavAgent::TurnToward(const glm::vec3& motion, float dt) {
    const glm::vec2 flat(motion.x, motion.z);
    if (glm::length(flat) < 1e-3f) return;
    const glm::vec3 forward = transform().forward();
    const float current = std::atan2(forward.x, forward.z);
    const float wanted = std::atan2(flat.x, flat.y);
    // Wrapped to the shorter way round: from 170 to -170 degrees the difference of -340 becomes a
    // turn of 20.
    float turn = std::remainder(wanted - current, 2.0f * glm::pi<float>());
    const float most = glm::radians(std::max(angularSpeed, 0.0f)) * dt;
    turn = std::clamp(turn, -most, most);
    // Built from yaw alone, so any pitch or roll the transform had is lost.
    transform().SetRotation(glm::angleAxis(current + turn, glm::vec3(0.0f, 1.0f, 0.0f)));
}

void NavAgent::Update() {
    FollowRebuild();
    if (!onMesh_) return;
    if (glm::distance(transform().position(), placed_) > kMovedByCode) {
        Seat(true);
        if (!onMesh_) return;
    }
    const float dt = Time::deltaTime();
    if (dt <= 0.0f) return;

    float currentSpeed = glm::length(velocity_);
    const float braking = std::max(acceleration, 0.0f);
    if (hasPath_ && !stopped_) {
        // With 1.25 remaining, a stoppingDistance of 1 and an acceleration of 8, toGo is 0.25 and
        // the braking limit below is sqrt(2 * 8 * 0.25) = 2 units per second.
        const float toGo = remainingDistance() - std::max(stoppingDistance, 0.0f);
        if (toGo <= kArrived) {
            velocity_ = glm::vec3(0.0f);
            return;
        }
        // The fastest speed from which braking still stops at the stopping point.
        const float wanted = std::min(std::max(speed, 0.0f), std::sqrt(2.0f * braking * toGo));
        if (currentSpeed < wanted) currentSpeed = std::min(wanted, currentSpeed + braking * dt);
        else currentSpeed = std::max(wanted, currentSpeed - braking * dt);
        const glm::vec3 direction = WalkAlongPath(std::min(currentSpeed * dt, toGo));
        velocity_ = direction * currentSpeed;
    } else {
        if (currentSpeed <= 0.0f) return;
        const glm::vec3 direction = velocity_ / currentSpeed;
        const float slower = std::max(0.0f, currentSpeed - braking * dt);
        // Uses the mean of the speeds before and after braking: from 4 with braking 8 and a frame
        // of 0.25, speed falls to 2 and the agent moves 3 * 0.25 = 0.75.
        location_ = Mesh().MoveAlongSurface(location_, location_.position + direction * (0.5f * (currentSpeed + slower) * dt),
                                            areaMask);
        velocity_ = direction * slower;
    }
    transform().SetPosition(location_.position);
    placed_ = transform().position();
    TurnToward(velocity_, dt);
}

}  // namespace engine
