#pragma once
// The world's navmesh: the ground agents walk on, built when a scene loads (after its objects
// exist, before any Awake) from the walkable geometry of its active objects (NavGeometry.h), and
// the queries game code asks of it. Each world has its own; the statics act on the current
// world's.
//
// Area masks: bit i lets a query use area i (NavAreas.h); AllAreas (-1) lets it use every area.
// A mesh without walkable ground (a scene with no walkable source) answers every query with a
// miss.

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/navigation/NavAreas.h"
#include "engine/navigation/NavMeshBuilder.h"

namespace engine {

class NavGeometry;
class World;

struct NavMeshHit {
    bool hit = false;
    glm::vec3 position{0.0f};  // the point on the mesh; meaningless when nothing was hit
    float distance = std::numeric_limits<float>::infinity();  // from the query point; infinity on a miss
    int mask = 0;  // the bit of the area under `position`; 0 on a miss
};

enum class NavMeshPathStatus {
    PathComplete,  // the corners end at the target
    PathPartial,   // the target cannot be reached: the corners end where the mesh comes closest
    PathInvalid,   // no path: the start or the target is off the mesh
};

struct NavMeshPath {
    std::vector<glm::vec3> corners;  // start first, on the mesh; empty when invalid
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

    // The length of the line through the corners.
    float Length() const;
    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
};

class NavMesh {
public:
    static constexpr int AllAreas = -1;

    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // ---- the game's side: the current world's navmesh ----
    static NavMesh& Current();
    static NavMesh& Of(World& world);
    // The point of the mesh nearest to `point`, when one lies within maxDistance.
    static NavMeshHit SamplePosition(const glm::vec3& point, float maxDistance, int areaMask);
    // A random point of the mesh within `radius` of `center` (uniform over the mesh's surface
    // there, drawn from Services::RandomSource()); a miss when no part of the mesh lies that close.
    static NavMeshHit RandomPoint(const glm::vec3& center, float radius, int areaMask);
    // The corners of the shortest path from the mesh under `source` to the mesh under `target`.
    // False (status PathInvalid) when either is off the mesh (see kNearMesh).
    static bool CalculatePath(const glm::vec3& source, const glm::vec3& target, int areaMask, NavMeshPath& path);
    static int GetAreaFromName(const std::string& name) { return NavAreas::NameToArea(name); }
    // Builds the current world's navmesh again from its walkable sources, now.
    static bool Build();

    // How far across a point may be from the mesh and still count as on it, where paths start
    // and end and where agents are seated; up or down it may be an agent's height away (the
    // build settings' agent for CalculatePath).
    static constexpr float kNearMesh = 1.0f;

    // ---- this mesh ----
    // Replaces the mesh with one built from `geometry` with `settings()`. On failure (logged)
    // the mesh is left empty.
    bool BuildFrom(const NavGeometry& geometry);
    void Clear();
    // The settings of the next build (the scene load's too).
    const NavMeshBuildSettings& settings() const { return settings_; }
    void SetSettings(const NavMeshBuildSettings& settings) { settings_ = settings; }
    // True when no polygon can be walked on.
    bool empty() const { return polygonCount() == 0; }
    int polygonCount() const;
    // Raised by every build and clear: agents seated on an older mesh seat themselves again.
    std::uint64_t generation() const { return generation_; }

    NavMeshHit Sample(const glm::vec3& point, float maxDistance, int areaMask) const;
    NavMeshHit RandomAround(const glm::vec3& center, float radius, int areaMask) const;
    bool Path(const glm::vec3& source, const glm::vec3& target, int areaMask, NavMeshPath& path) const;

    // ---- what agents walk with ----
    // A polygon of this mesh (valid until the generation changes; 0 is none) and a point on it.
    struct Location {
        std::uint32_t poly = 0;
        glm::vec3 position{0.0f};
    };
    // The mesh point nearest to `point` within `halfExtents` on each axis.
    bool Locate(const glm::vec3& point, const glm::vec3& halfExtents, int areaMask, Location& out) const;
    // Corners from `from` to `to`; `partial` when the path ends short of `to`.
    bool FindCorners(const Location& from, const Location& to, int areaMask, std::vector<glm::vec3>& corners,
                     bool& partial) const;
    // Where a walk from `from` toward `to` ends, sliding along the mesh's edges, on its ground.
    Location MoveAlongSurface(const Location& from, const glm::vec3& to, int areaMask) const;
    // The area bit of a polygon (0 for none).
    int AreaMaskOf(std::uint32_t poly) const;

private:
    // Fills `hit` with `at` when it lies within maxDistance of `from`.
    bool HitWithin(const Location& at, const glm::vec3& from, float maxDistance, NavMeshHit& hit) const;

    struct Detour;
    std::unique_ptr<Detour> detour_;  // null while the mesh is empty
    NavMeshBuildSettings settings_;
    std::uint64_t generation_ = 0;
};

}  // namespace engine
