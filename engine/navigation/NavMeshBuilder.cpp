/*
 * Turns walkable triangles into a tiled Detour navmesh. The settings and area numbers are checked
 * first, then one Grid of shared bounds and Recast areas is prepared and each tile is built from
 * it on its own by BuildTile. Tiles meet at their seams because each one also voxelises a border
 * of its neighbours' ground. Problems gather in one error list, and a single new entry there
 * discards the whole mesh, while a tile without ground is just skipped.
 */
#include "engine/navigation/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/navigation/NavAreas.h"
#include "engine/navigation/NavGeometry.h"

namespace engine {
namespace {

static_assert(sizeof(glm::vec3) == 3 * sizeof(float), "the vertices are handed to Recast as a float array");

// Recast's error lines go to the build's error list.
class BuildContext : public rcContext {
public:
    // Keeps a reference, so the list must outlive the context. Passing true turns Recast's logging
    // on; without it doLog would not be called.
    explicit BuildContext(std::vector<std::string>& errors) : rcContext(true), errors_(errors) {}

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        // Warnings and progress lines are dropped, because any entry in the list makes the build
        // fail. A negative length is raised to 0 before the cast, which would otherwise make it
        // huge.
        if (category == RC_LOG_ERROR) errors_.emplace_back(msg, static_cast<std::size_t>(std::max(len, 0)));
    }

private:
    std::vector<std::string>& errors_;
};

// Recast and Detour objects must go back through their own free functions. With these deleters
// every early return in the build releases what was allocated so far.
struct FreeHeightfield { void operator()(rcHeightfield* p) const { rcFreeHeightField(p); } };
struct FreeCompact { void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); } };
struct FreeContours { void operator()(rcContourSet* p) const { rcFreeContourSet(p); } };
struct FreePolyMesh { void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); } };
struct FreeDetail { void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); } };
struct FreeNavMesh { void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); } };

// Recast's area id of a navigation area: 0 means "not walkable" to Recast, so area i is i + 1.
unsigned char RecastArea(int area) {
    return area == NavAreaTable::kNotWalkable ? RC_NULL_AREA : static_cast<unsigned char>(area + 1);
}

// The smallest power of two not below v: 6 gives 8, and 1 or less gives 1.
int NextPowerOfTwo(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}

int Log2(int powerOfTwo) {
    int bits = 0;
    while ((1 << bits) < powerOfTwo) ++bits;
    return bits;
}

// What all tiles read but none changes. The vertices and geometry are borrowed, so they must stay
// in place until the last tile is built.
struct Grid {
    const float* vertices;
    int vertexCount;
    const NavGeometry* geometry;
    std::vector<unsigned char> areas;  // Recast area per triangle, steep ones cleared
    // Each triangle's extent across, worked out once so that every tile can reject distant
    // triangles without touching their vertices.
    std::vector<float> triMinX, triMaxX, triMinZ, triMaxZ;
    float bmin[3];
    float bmax[3];
};

// One tile's Detour data (null when the tile has no walkable ground or fails, then logged).
unsigned char* BuildTile(BuildContext& ctx, const Grid& grid, const rcConfig& base, int maxPolys, int tx, int ty,
                         int& dataSize, std::vector<std::string>& errors) {
    rcConfig cfg = base;
    // With the default settings a tile is 128 * 0.25 = 32 units wide. Tile 1 then spans 32 to 64
    // from the grid's minimum, and its border of 5 cells (1.25 units) widens that to 30.75 to
    // 65.25.
    const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
    cfg.bmin[0] = grid.bmin[0] + static_cast<float>(tx) * tileWorld;
    cfg.bmin[1] = grid.bmin[1];
    cfg.bmin[2] = grid.bmin[2] + static_cast<float>(ty) * tileWorld;
    cfg.bmax[0] = cfg.bmin[0] + tileWorld;
    cfg.bmax[1] = grid.bmax[1];
    cfg.bmax[2] = cfg.bmin[2] + tileWorld;
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmin[0] -= border;
    cfg.bmin[2] -= border;
    cfg.bmax[0] += border;
    cfg.bmax[2] += border;

    std::vector<int> tris;
    std::vector<unsigned char> areas;
    // A triangle crossing a seam goes into every tile it touches. Unwalkable ones are kept too,
    // since they still fill voxels and so block the ground beneath them.
    for (std::size_t t = 0; t < grid.areas.size(); ++t) {
        if (grid.triMaxX[t] < cfg.bmin[0] || grid.triMinX[t] > cfg.bmax[0] || grid.triMaxZ[t] < cfg.bmin[2] ||
            grid.triMinZ[t] > cfg.bmax[2])
            continue;
        for (int k = 0; k < 3; ++k) tris.push_back(grid.geometry->indices[t * 3 + k]);
        areas.push_back(grid.areas[t]);
    }
    // No message is added here, so the caller takes the null as an empty tile and not as a
    // failure.
    if (areas.empty()) return nullptr;

    std::unique_ptr<rcHeightfield, FreeHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return nullptr;
    // Where surfaces in one column lie within walkableClimb of each other, their spans merge and
    // the higher area id wins.
    if (!rcRasterizeTriangles(&ctx, grid.vertices, grid.vertexCount, tris.data(), areas.data(),
                              static_cast<int>(areas.size()), *solid, cfg.walkableClimb))
        return nullptr;
    // The order matters: this first filter makes low obstacles an agent can step onto walkable
    // again, and the two after it can still remove those at ledges or under too little head room.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, FreeCompact> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) return nullptr;
    // The compact heightfield holds all that the later steps need, so the larger voxel data is
    // freed early.
    solid.reset();
    // Shrinks the ground by the agent's radius. The border lets this see walls just past the seam
    // and keeps the seam itself from being eroded like a wall.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return nullptr;
    if (!rcBuildDistanceField(&ctx, *chf)) return nullptr;
    // Needs the distance field built just before. Regions touching a tile's edge survive even when
    // small, as their full size is unknown here.
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return nullptr;

    std::unique_ptr<rcContourSet, FreeContours> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return nullptr;
    // Ground may exist and still be filtered or eroded away entirely, which again is an empty
    // tile.
    if (contours->nconts == 0) return nullptr;
    std::unique_ptr<rcPolyMesh, FreePolyMesh> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) return nullptr;
    if (polys->npolys == 0) return nullptr;
    std::unique_ptr<rcPolyMeshDetail, FreeDetail> detail(rcAllocPolyMeshDetail());
    if (!detail ||
        !rcBuildPolyMeshDetail(&ctx, *polys, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
        return nullptr;
    // Vertex indices are 16 bits with 0xffff reserved, and maxPolys is what the polygon bits of a
    // reference can number.
    if (polys->nverts >= 0xffff || polys->npolys > maxPolys) {
        errors.push_back("navmesh tile (" + std::to_string(tx) + ", " + std::to_string(ty) +
                         ") has too many vertices or polygons; build with smaller tiles");
        return nullptr;
    }

    // A polygon's flags are its area's bit: the queries' area mask is Detour's include filter.
    for (int i = 0; i < polys->npolys; ++i)
        polys->flags[i] = polys->areas[i] == RC_NULL_AREA ? 0 : static_cast<unsigned short>(1u << (polys->areas[i] - 1));

    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Detour wants world units, so the voxel counts are scaled back and carry their rounding.
    params.walkableHeight = static_cast<float>(cfg.walkableHeight) * cfg.ch;
    params.walkableRadius = static_cast<float>(cfg.walkableRadius) * cfg.cs;
    params.walkableClimb = static_cast<float>(cfg.walkableClimb) * cfg.ch;
    params.tileX = tx;
    params.tileY = ty;
    params.tileLayer = 0;
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        errors.push_back("navmesh tile (" + std::to_string(tx) + ", " + std::to_string(ty) + ") could not be stored");
        return nullptr;
    }
    return data;
}

}  // namespace

dtNavMesh* BuildDetourNavMesh(const NavGeometry& geometry, const NavMeshBuildSettings& s,
                              std::vector<std::string>& errors) {
    // Written as a negated "all in range" so that a NaN, which fails every comparison, is rejected
    // as well.
    if (!(s.agentRadius >= 0.0f && s.agentHeight > 0.0f && s.maxClimb >= 0.0f && s.maxSlope > 0.0f &&
          s.maxSlope < 90.0f && s.cellSize > 0.0f && s.cellHeight > 0.0f && s.minRegionArea >= 0.0f &&
          s.tileSize >= 16)) {
        errors.push_back("navmesh build settings out of range (sizes above 0, slope below 90 degrees, tiles of 16 cells or more)");
        return nullptr;
    }
    // Checked before the area is narrowed to a byte and later used as a shift count.
    for (std::size_t t = 0; t < geometry.areas.size(); ++t) {
        if (geometry.areas[t] >= NavAreaTable::kCount) {
            errors.push_back("navmesh geometry: triangle " + std::to_string(t) + " has area " +
                             std::to_string(geometry.areas[t]) + ", past the last area");
            return nullptr;
        }
    }

    // The caller's list may already hold entries, so only growth from here counts as failure.
    const std::size_t errorsBefore = errors.size();
    BuildContext ctx(errors);
    std::unique_ptr<dtNavMesh, FreeNavMesh> nav(dtAllocNavMesh());
    if (!nav) return nullptr;

    Grid grid;
    grid.geometry = &geometry;
    grid.vertices = reinterpret_cast<const float*>(geometry.vertices.data());
    grid.vertexCount = static_cast<int>(geometry.vertices.size());
    const int triCount = static_cast<int>(geometry.areas.size());
    grid.areas.resize(geometry.areas.size());
    for (int t = 0; t < triCount; ++t) grid.areas[t] = RecastArea(geometry.areas[t]);
    // Must follow the area fill, since it overwrites the ids of triangles that are too steep or
    // face down.
    if (triCount > 0)
        rcClearUnwalkableTriangles(&ctx, s.maxSlope, grid.vertices, grid.vertexCount, geometry.indices.data(),
                                   triCount, grid.areas.data());
    grid.triMinX.resize(triCount);
    grid.triMaxX.resize(triCount);
    grid.triMinZ.resize(triCount);
    grid.triMaxZ.resize(triCount);
    for (int t = 0; t < triCount; ++t) {
        const glm::vec3& a = geometry.vertices[geometry.indices[t * 3]];
        const glm::vec3& b = geometry.vertices[geometry.indices[t * 3 + 1]];
        const glm::vec3& c = geometry.vertices[geometry.indices[t * 3 + 2]];
        grid.triMinX[t] = std::min({a.x, b.x, c.x});
        grid.triMaxX[t] = std::max({a.x, b.x, c.x});
        grid.triMinZ[t] = std::min({a.z, b.z, c.z});
        grid.triMaxZ[t] = std::max({a.z, b.z, c.z});
    }

    if (grid.vertexCount > 0) {
        rcCalcBounds(grid.vertices, grid.vertexCount, grid.bmin, grid.bmax);
    } else {
        // Without vertices there are no bounds to compute; a grid of zero size still yields one
        // tile slot below.
        for (int k = 0; k < 3; ++k) grid.bmin[k] = grid.bmax[k] = 0.0f;
    }
    // Head room above the highest ground, so the top spans keep their clearance.
    grid.bmax[1] += s.agentHeight;

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    // Height and radius round up and climb rounds down, so the voxel agent is never more capable
    // than the real one. The defaults give 20, 4 and 2 voxels.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(12.0f / s.cellSize);
    cfg.maxSimplificationError = 1.3f;
    // Square units become cells: 2.0 / (0.25 * 0.25) = 32. The merge size below is already in
    // cells.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (s.cellSize * s.cellSize));
    cfg.mergeRegionArea = 400;
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = s.tileSize;
    // The radius plus a few spare cells, so erosion and region building near the seam see real
    // neighbours.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = s.cellSize * 6.0f;
    cfg.detailSampleMaxError = s.cellHeight;

    int gridWidth = 0;
    int gridHeight = 0;
    rcCalcGridSize(grid.bmin, grid.bmax, cfg.cs, &gridWidth, &gridHeight);
    // Rounds up to whole tiles: 300 cells make (300 + 127) / 128 = 3.
    const int tilesX = std::max(1, (gridWidth + cfg.tileSize - 1) / cfg.tileSize);
    const int tilesY = std::max(1, (gridHeight + cfg.tileSize - 1) / cfg.tileSize);
    // A polygon reference holds the tile and the polygon in 22 bits (the rest is the salt).
    const int tileBits = Log2(NextPowerOfTwo(tilesX * tilesY));
    // More tiles leave fewer polygons for each: 6 tiles take 3 bits and leave 2^19, while the
    // limit of 14 bits leaves 256.
    if (tileBits > 14) {
        errors.push_back("navmesh of " + std::to_string(tilesX) + " x " + std::to_string(tilesY) +
                         " tiles is too large; build with larger cells or tiles");
        return nullptr;
    }
    dtNavMeshParams params{};
    rcVcopy(params.orig, grid.bmin);
    params.tileWidth = static_cast<float>(cfg.tileSize) * cfg.cs;
    params.tileHeight = static_cast<float>(cfg.tileSize) * cfg.cs;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << (22 - tileBits);
    if (dtStatusFailed(nav->init(&params))) {
        errors.push_back("navmesh could not be set up");
        return nullptr;
    }

    for (int ty = 0; ty < tilesY && triCount > 0; ++ty) {
        for (int tx = 0; tx < tilesX; ++tx) {
            int size = 0;
            unsigned char* data = BuildTile(ctx, grid, cfg, params.maxPolys, tx, ty, size, errors);
            if (!data) continue;
            // On success the mesh owns the data and frees it with the tile; on failure it is still
            // ours to free.
            if (dtStatusFailed(nav->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
                dtFree(data);
                errors.push_back("navmesh tile (" + std::to_string(tx) + ", " + std::to_string(ty) +
                                 ") could not be added");
            }
        }
    }
    // Checked only after the loop, so the list names every tile that failed. The unfinished mesh
    // is freed on return.
    if (errors.size() != errorsBefore) return nullptr;
    return nav.release();
}

}  // namespace engine
