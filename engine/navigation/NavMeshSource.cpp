/*
 * Feeds the object's mesh, placed by its world matrix and tagged with an area index, into the
 * geometry a navmesh is built from.
 */
#include "engine/navigation/NavMeshSource.h"

#include "engine/core/Log.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"

namespace engine {

bool NavMeshSource::SetArea(const std::string& name) {
    const int index = NavAreas::NameToArea(name);
    if (index < 0) {
        LogError(Format("NavMeshSource on \"{0}\": no navigation area is named \"{1}\"", {this->name(), name}));
        return false;
    }
    // Name and index change together, because collecting reads only the index and would otherwise
    // use the old area.
    area = NavAreaName{name, index};
    return true;
}

void NavMeshSource::CollectNavGeometry(NavGeometry& out) const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter) {
        LogError(Format("NavMeshSource on \"{0}\": the object has no MeshFilter, so it adds nothing to the navmesh",
                        {name()}));
        return;
    }
    out.AddMesh(filter->sharedMesh(), transform().localToWorldMatrix(), area.index);
}

}  // namespace engine
