#pragma once
// An agent that walks the world's navmesh. Content:
//
//   {"type": "NavAgent", "fields": {"speed": 3.5, "acceleration": 8, "stoppingDistance": 1}}
//
// Seating: when it is created or enabled, the agent stands on the mesh point nearest to its
// transform's position, if the mesh passes within NavMesh::kNearMesh across and its height up or
// down (otherwise it is off the mesh, logged, until it is enabled again or the navmesh is built
// again). Destinations count as on the mesh by the same measure. Disabling it takes
// it off the mesh and drops its path.
//
// Walking, in Update on scaled time: SetDestination computes the path at once. The agent speeds
// up by `acceleration` toward `speed` along the path's corners, brakes by the same amount so that
// it comes to rest `stoppingDistance` short of the end (the path stays, remainingDistance then
// reads at most stoppingDistance), and turns toward its motion at `angularSpeed`. Stopped
// (isStopped) or without a path, it brakes to rest along its velocity. Moving the transform from
// code seats the agent where it was put, keeping its destination.

#include <cstdint>

#include "engine/navigation/NavMesh.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

class NavAgent : public Behaviour {
    ENGINE_COMPONENT(NavAgent, Behaviour)
public:
    float speed = 3.5f;             // top speed along a path, units per second (>= 0)
    float acceleration = 8.0f;      // speeding up and braking, units per second squared (>= 0)
    float angularSpeed = 120.0f;    // turning toward the motion, degrees per second
    float stoppingDistance = 0.0f;  // comes to rest this far along the path short of its end
    float radius = 0.5f;            // the agent's size (the navmesh is cut for its build settings' agent)
    float height = 2.0f;
    int areaMask = NavMesh::AllAreas;  // the areas its paths may cross

    template <class V>
    void Fields(V& v) {
        v("speed", speed);
        v("acceleration", acceleration);
        v("angularSpeed", angularSpeed);
        v("stoppingDistance", stoppingDistance);
        v("radius", radius);
        v("height", height);
        v("areaMask", areaMask);
    }

    // Paths to the mesh point nearest `target`. False, changing nothing, when the target is off
    // the mesh or unreachable from where the agent stands, or the agent is not on the mesh.
    bool SetDestination(const glm::vec3& target);
    // Where the path ends; the agent's position when it has none.
    glm::vec3 destination() const;
    // Along the path from the agent to its end; 0 without a path.
    float remainingDistance() const;
    bool hasPath() const { return hasPath_; }
    // Paths are computed inside SetDestination, so one is never pending.
    bool pathPending() const { return false; }
    const NavMeshPath& path() const { return path_; }
    NavMeshPathStatus pathStatus() const { return hasPath_ ? path_.status : NavMeshPathStatus::PathInvalid; }
    void ResetPath();

    bool isStopped() const { return stopped_; }
    void SetIsStopped(bool stopped) { stopped_ = stopped; }
    glm::vec3 velocity() const { return velocity_; }
    // Replaces the current velocity: along a path the agent goes on at this speed (then speeds
    // up or brakes as usual); without one it slides this way, braking.
    void SetVelocity(const glm::vec3& velocity) { velocity_ = velocity; }

    // Moves the agent (and its transform) to the mesh point nearest `position`, dropping its path
    // and velocity. False, changing nothing, when the mesh does not pass near that point.
    bool Warp(const glm::vec3& position);
    bool isOnNavMesh() const { return onMesh_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    NavMesh& Mesh() const;
    // Seats the agent at its transform's position; keeps its destination when it had a path.
    void Seat(bool logMiss);
    // After a rebuild of the navmesh, the agent's polygon means nothing: seat it again.
    void FollowRebuild();
    bool PathTo(const glm::vec3& target);
    void Place(const NavMesh::Location& at);
    // Walks `distance` along the corners; the direction of the last bit walked.
    glm::vec3 WalkAlongPath(float distance);
    void TurnToward(const glm::vec3& motion, float dt);
    glm::vec3 Extents() const;

    NavMesh::Location location_;       // where the agent stands, while onMesh_
    std::uint64_t meshGeneration_ = 0;  // the navmesh generation location_ belongs to
    glm::vec3 placed_{0.0f};           // the position last given to the transform
    bool onMesh_ = false;
    NavMeshPath path_;                 // corners of the current path, while hasPath_
    std::size_t nextCorner_ = 0;       // the corner walked toward; path_.corners.size() once at the end
    glm::vec3 target_{0.0f};           // the path's end, on the mesh
    bool hasPath_ = false;
    bool stopped_ = false;
    glm::vec3 velocity_{0.0f};
};

}  // namespace engine
