#pragma once
// Marks its object's MeshFilter mesh as navmesh geometry of one area: a floor ("Walkable"), a
// wall ("NotWalkable"), or an area of the game's own. Content:
//
//   {"type": "NavMeshSource", "fields": {"area": "Walkable"}}
//
// The mesh counts where the object stands when the navmesh is built (at scene load, or when
// NavMesh::Build is called); moving it later changes nothing until the next build.

#include "engine/navigation/NavAreas.h"
#include "engine/navigation/NavGeometry.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

class NavMeshSource : public Component, public NavGeometrySource {
    ENGINE_COMPONENT(NavMeshSource, Component)
public:
    NavAreaName area;

    template <class V> void Fields(V& v) { v("area", area); }

    // By name (NavAreas.h); false (logged), keeping the area, when no area has that name.
    bool SetArea(const std::string& name);

    // Without a MeshFilter on the object there is nothing to add (logged).
    void CollectNavGeometry(NavGeometry& out) const override;
};

}  // namespace engine
