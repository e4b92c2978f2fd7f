#pragma once
// Static props drawn as one mesh: when the scene starts, the meshes of the object's children
// are merged into the object's own mesh filter, drawn with `materials`, and the children are
// switched off. Fewer draw calls for props that never move.

#include <vector>

#include "engine/Engine.h"
#include "engine/render/MaterialLibrary.h"

class CombineMesh : public engine::Behaviour {
    ENGINE_COMPONENT(CombineMesh, engine::Behaviour)
public:
    std::vector<engine::Material> materials;  // the combined mesh's materials (its renderer's)

    template <class V> void Fields(V& v) { v("materials", materials); }

    // Needs a MeshFilter and a MeshRenderer on its own object; without them it logs and leaves
    // the children as they are.
    void Start() override;
};
