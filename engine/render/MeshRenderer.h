#pragma once
// Draws the object's MeshFilter mesh with its materials (content names or inline materials; see
// MaterialLibrary). Only the first material is drawn (meshes have one part); the others are kept
// for code that swaps them. An empty list draws with the default toon material.
//
// Each renderer owns its materials: changing one (a greyscale "_Saturation", a colour) changes
// this renderer only.

#include <vector>

#include "engine/render/MaterialLibrary.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

class MeshRenderer : public Behaviour {
    ENGINE_COMPONENT(MeshRenderer, Behaviour)
public:
    std::vector<Material> materials;
    bool outline = false;  // the highlight rim around the silhouette
    glm::vec4 outlineColor{1.0f, 0.85f, 0.2f, 1.0f};
    bool castShadows = true;

    template <class V> void Fields(V& v) {
        v("materials", materials);
        v("outline", outline);
        v("outlineColor", outlineColor);
        v("castShadows", castShadows);
    }

    // The first material; one is added (the default) when the list is empty.
    Material& material();
};

}  // namespace engine
