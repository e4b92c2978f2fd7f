#pragma once
// Builds the Detour navmesh from walkable geometry with Recast: the geometry is voxelised tile by
// tile, the ground an agent of the build's size can stand on is kept (away from walls by its
// radius, under enough head room, no steeper than the slope limit), and its outline becomes
// convex polygons. Each polygon keeps its area and, as its flags, the area's bit, so an area mask
// filters queries directly.

#include <string>
#include <vector>

class dtNavMesh;

namespace engine {

class NavGeometry;

// The agent the navmesh is cut for, and the voxel grid.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;    // the mesh keeps this far from walls and ledges
    float agentHeight = 2.0f;    // head room an agent needs
    float maxClimb = 0.4f;       // the highest step an agent walks up or down
    float maxSlope = 45.0f;      // the steepest walkable ground, in degrees (below 90)
    float cellSize = 0.25f;      // voxel size across (x and z)
    float cellHeight = 0.1f;     // voxel size up
    float minRegionArea = 2.0f;  // walkable islands smaller than this (square units) are dropped
    int tileSize = 128;          // cells along a tile's side
};

// The navmesh of `geometry`, or null with the reasons appended to `errors`. Geometry with no
// walkable ground gives a mesh without tiles, not an error. The caller frees it (dtFreeNavMesh).
dtNavMesh* BuildDetourNavMesh(const NavGeometry& geometry, const NavMeshBuildSettings& settings,
                              std::vector<std::string>& errors);

}  // namespace engine
