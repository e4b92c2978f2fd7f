/*
 * Wraps Detour's mesh and query behind the engine's own types and answers nearest-point,
 * random-point, path and surface-walk queries. BuildFrom turns gathered geometry into a new Detour
 * pair, and Locate turns a world point into the polygon and position that paths and walks start
 * from. Such a location must come from the current build: Clear drops the old mesh and raises the
 * generation by which holders notice the change. With no mesh built, the point and path queries
 * report a miss and MoveAlongSurface returns its start.
 */
#include "engine/navigation/NavMesh.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/navigation/NavGeometry.h"
#include "engine/scene/World.h"
#include "engine/time/Random.h"

namespace engine {
namespace {

static_assert(sizeof(dtPolyRef) == sizeof(std::uint32_t), "polygon references are kept as 32-bit numbers");

constexpr int kMaxSearchNodes = 2048;
// Also bounds the number of corners; a path through more polygons is cut short and reported as
// partial.
constexpr int kMaxPathPolys = 256;
constexpr int kMaxVisited = 64;

dtQueryFilter FilterOf(int areaMask) {
    dtQueryFilter filter;
    // Polygons carry one flag bit per area, so the mask serves as the include flags directly.
    // Walkable and Jump are 1 | 4 = 5, and -1 keeps all sixteen bits.
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    filter.setExcludeFlags(0);
    return filter;
}

const float* Raw(const glm::vec3& v) { return &v.x; }
float* Raw(glm::vec3& v) { return &v.x; }

// Detour asks for random numbers through a plain function.
float DrawUnit() { return Services::RandomSource().value(); }

// Every scene load builds the navmesh of the world's walkable sources before any Awake.
const bool g_buildsAtSceneLoad = [] {
    // The initializer runs during static initialisation, which registers the step without a call
    // from elsewhere; the constant is there only to hold that call.
    World::AddSceneBuildStep([](World& world) { NavMesh::Of(world).BuildFrom(NavGeometry::Gather(world)); });
    return true;
}();

}  // namespace

struct NavMesh::Detour {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    int polygons = 0;
    ~Detour() {
        // The query points into the mesh, so it goes first.
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
};

float NavMeshPath::Length() const {
    float length = 0.0f;
    for (std::size_t i = 1; i < corners.size(); ++i) length += glm::distance(corners[i - 1], corners[i]);
    return length;
}

NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;

NavMesh& NavMesh::Current() { return Of(World::Current()); }
NavMesh& NavMesh::Of(World& world) { return world.Subsystem<NavMesh>(); }

NavMeshHit NavMesh::SamplePosition(const glm::vec3& point, float maxDistance, int areaMask) {
    return Current().Sample(point, maxDistance, areaMask);
}

NavMeshHit NavMesh::RandomPoint(const glm::vec3& center, float radius, int areaMask) {
    return Current().RandomAround(center, radius, areaMask);
}

bool NavMesh::CalculatePath(const glm::vec3& source, const glm::vec3& target, int areaMask, NavMeshPath& path) {
    return Current().Path(source, target, areaMask, path);
}

bool NavMesh::Build() {
    World& world = World::Current();
    return Of(world).BuildFrom(NavGeometry::Gather(world));
}

bool NavMesh::BuildFrom(const NavGeometry& geometry) {
    // The old mesh goes before anything can fail, so a failed build leaves none, and the
    // generation rises whatever the outcome.
    Clear();
    if (geometry.empty()) return true;
    std::vector<std::string> errors;
    dtNavMesh* mesh = BuildDetourNavMesh(geometry, settings_, errors);
    if (!mesh) {
        for (const std::string& e : errors) LogError("navmesh: " + e);
        LogError("navmesh not built: agents have no ground to walk on");
        return false;
    }
    auto detour = std::make_unique<Detour>();
    // Owned by detour from here on, so the early return below frees it too.
    detour->mesh = mesh;
    detour->query = dtAllocNavMeshQuery();
    if (!detour->query || dtStatusFailed(detour->query->init(mesh, kMaxSearchNodes))) {
        LogError("navmesh not built: its query could not be set up");
        return false;
    }
    // Detour's tile getter that takes an index is public only in its const form, so the mesh is
    // read through a const pointer.
    const dtNavMesh* constMesh = mesh;
    for (int i = 0; i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* tile = constMesh->getTile(i);
        // Tile slots without data have no header.
        if (tile && tile->header) detour->polygons += tile->header->polyCount;
    }
    detour_ = std::move(detour);
    return true;
}

void NavMesh::Clear() {
    detour_.reset();
    ++generation_;
}

int NavMesh::polygonCount() const { return detour_ ? detour_->polygons : 0; }

bool NavMesh::Locate(const glm::vec3& point, const glm::vec3& halfExtents, int areaMask, Location& out) const {
    if (!detour_) return false;
    const dtQueryFilter filter = FilterOf(areaMask);
    dtPolyRef ref = 0;
    glm::vec3 nearest{0.0f};
    // Detour reports success with a zero reference when the box holds no polygon the filter
    // admits.
    if (dtStatusFailed(detour_->query->findNearestPoly(Raw(point), Raw(halfExtents), &filter, &ref, Raw(nearest))) ||
        ref == 0)
        return false;
    // Detour clamps the search box to a tile's bounds, so a box wholly above or below the
    // ground still finds it: keep only what lies inside the box.
    const glm::vec3 off = glm::abs(nearest - point);
    // With a half extent of 2 in y, a point found 3 below is dropped here. The small margin
    // absorbs rounding.
    if (off.x > halfExtents.x + 1e-4f || off.y > halfExtents.y + 1e-4f || off.z > halfExtents.z + 1e-4f) return false;
    out.poly = ref;
    out.position = nearest;
    return true;
}

// Area 2 is stored as 3 and gives 1 << 2 = 4. A stored 0 stands for no area, and neither it nor an
// unknown polygon sets a bit.
int NavMesh::AreaMaskOf(std::uint32_t poly) const {
    if (!detour_ || poly == 0) return 0;
    const dtMeshTile* tile = nullptr;
    const dtPoly* p = nullptr;
    if (dtStatusFailed(detour_->mesh->getTileAndPolyByRef(poly, &tile, &p))) return 0;
    // Recast keeps area i as i + 1 (NavMeshBuilder.cpp).
    return p->getArea() == 0 ? 0 : 1 << (p->getArea() - 1);
}

bool NavMesh::HitWithin(const Location& at, const glm::vec3& from, float maxDistance, NavMeshHit& hit) const {
    const float distance = glm::distance(from, at.position);
    if (distance > maxDistance) return false;
    hit.hit = true;
    hit.position = at.position;
    hit.distance = distance;
    hit.mask = AreaMaskOf(at.poly);
    return true;
}

NavMeshHit NavMesh::Sample(const glm::vec3& point, float maxDistance, int areaMask) const {
    NavMeshHit hit;
    Location at;
    // Locate searches a box, whose corners lie beyond maxDistance: with 4, a point off by 3 in x
    // and 3 in z is inside the box but 4.24 away, so HitWithin refuses it.
    if (maxDistance >= 0.0f && Locate(point, glm::vec3(maxDistance), areaMask, at)) HitWithin(at, point, maxDistance, hit);
    return hit;
}

NavMeshHit NavMesh::RandomAround(const glm::vec3& center, float radius, int areaMask) const {
    NavMeshHit hit;
    // Written as a negation so that NaN is refused along with negative radii.
    if (!detour_ || !(radius >= 0.0f)) return hit;
    auto accept = [&](const Location& at) { return HitWithin(at, center, radius, hit); };
    // Points drawn over the disc around the centre and dropped onto the mesh below or above
    // them: uniform over the mesh that lies inside the sphere.
    constexpr int kDiscDraws = 32;
    for (int i = 0; i < kDiscDraws; ++i) {
        const glm::vec2 d = Services::RandomSource().insideUnitCircle() * radius;
        Location at;
        // A thin column as tall as the sphere: x and z stay at the drawn spot and only the height
        // is searched.
        if (Locate(center + glm::vec3(d.x, 0.0f, d.y), glm::vec3(0.01f, radius, 0.01f), areaMask, at) && accept(at))
            return hit;
    }
    // Little of the disc is mesh: draw over the polygons connected to the one nearest the centre.
    Location start;
    if (!Locate(center, glm::vec3(radius), areaMask, start)) return hit;
    const dtQueryFilter filter = FilterOf(areaMask);
    constexpr int kPolygonDraws = 16;
    for (int i = 0; i < kPolygonDraws; ++i) {
        dtPolyRef ref = 0;
        Location at;
        // Detour uses the circle to choose polygons, not to bound the point, so accept still
        // checks the distance.
        if (dtStatusFailed(detour_->query->findRandomPointAroundCircle(start.poly, Raw(start.position), radius, &filter,
                                                                       DrawUnit, &ref, Raw(at.position))))
            break;
        at.poly = ref;
        if (accept(at)) return hit;
    }
    // The last resort is the mesh point nearest the centre, if it lies within the radius;
    // otherwise hit stays a miss.
    accept(start);
    return hit;
}

bool NavMesh::FindCorners(const Location& from, const Location& to, int areaMask, std::vector<glm::vec3>& corners,
                          bool& partial) const {
    corners.clear();
    partial = false;
    if (!detour_ || from.poly == 0 || to.poly == 0) return false;
    const dtQueryFilter filter = FilterOf(areaMask);
    dtPolyRef polys[kMaxPathPolys];
    int polyCount = 0;
    if (dtStatusFailed(detour_->query->findPath(from.poly, to.poly, Raw(from.position), Raw(to.position), &filter,
                                                polys, &polyCount, kMaxPathPolys)) ||
        polyCount == 0)
        return false;
    glm::vec3 end = to.position;
    // The search ended on another polygon, because the target cannot be reached or a limit was
    // met. The path then leads to the point of that polygon closest to the target.
    if (polys[polyCount - 1] != to.poly) {
        partial = true;
        detour_->query->closestPointOnPoly(polys[polyCount - 1], Raw(to.position), Raw(end), nullptr);
    }
    float straight[kMaxPathPolys * 3];
    int count = 0;
    if (dtStatusFailed(detour_->query->findStraightPath(Raw(from.position), Raw(end), polys, polyCount, straight,
                                                        nullptr, nullptr, &count, kMaxPathPolys)) ||
        count == 0)
        return false;
    for (int i = 0; i < count; ++i) corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    return true;
}

bool NavMesh::Path(const glm::vec3& source, const glm::vec3& target, int areaMask, NavMeshPath& path) const {
    path.ClearCorners();
    const glm::vec3 near(kNearMesh, settings_.agentHeight, kNearMesh);
    Location from;
    Location to;
    if (!Locate(source, near, areaMask, from) || !Locate(target, near, areaMask, to)) return false;
    bool partial = false;
    if (!FindCorners(from, to, areaMask, path.corners, partial)) return false;
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

NavMesh::Location NavMesh::MoveAlongSurface(const Location& from, const glm::vec3& to, int areaMask) const {
    if (!detour_ || from.poly == 0) return from;
    const dtQueryFilter filter = FilterOf(areaMask);
    Location out;
    dtPolyRef visited[kMaxVisited];
    int visitedCount = 0;
    const dtStatus status = detour_->query->moveAlongSurface(from.poly, Raw(from.position), Raw(to), &filter,
                                                             Raw(out.position), visited, &visitedCount, kMaxVisited);
    if (dtStatusFailed(status) || visitedCount == 0) return from;
    // The visited list is in walking order, so its last polygon is the one the walk ended on,
    // unless the list overflowed.
    out.poly = visited[visitedCount - 1];
    if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {
        // The list stops short of the polygon the walk ended on: look it up.
        Location found;
        if (!Locate(out.position, glm::vec3(0.1f, settings_.agentHeight, 0.1f), areaMask, found)) return from;
        out.poly = found.poly;
    }
    float height = 0.0f;
    // The walk does not set the height to the surface, so it is read from the polygon; if that
    // fails, y stays as the walk left it.
    if (dtStatusSucceed(detour_->query->getPolyHeight(out.poly, Raw(out.position), &height))) out.position.y = height;
    return out;
}

}  // namespace engine
