/*
 * Gives callers a material to edit, adding a default one if needed.
 */
#include "engine/render/MeshRenderer.h"

namespace engine {

Material& MeshRenderer::material() {
    if (materials.empty()) materials.emplace_back();
    return materials.front();
}

}  // namespace engine
