#include "game/core/effects/CombineMesh.h"

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/Precondition.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace {

// Appends `part` moved by `m` (from the part's space into the combined mesh's space).
// `hasNormals` / `hasUvs` say whether every part so far brought its own.
void Append(engine::Mesh& combined, const engine::Mesh& part, const glm::mat4& m, bool& hasNormals, bool& hasUvs) {
    const uint32_t base = static_cast<uint32_t>(combined.positions.size());
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(m));
    const bool partNormals = part.normals.size() == part.positions.size();
    const bool partUvs = part.uvs.size() == part.positions.size();
    hasNormals = hasNormals && partNormals;
    for (size_t i = 0; i < part.positions.size(); ++i) {
        combined.positions.push_back(glm::vec3(m * glm::vec4(part.positions[i], 1.0f)));
        if (partNormals) combined.normals.push_back(glm::normalize(normalMatrix * part.normals[i]));
        else combined.normals.emplace_back(0.0f);
        combined.uvs.push_back(partUvs ? part.uvs[i] : glm::vec2(0.0f));
    }
    hasUvs = hasUvs || partUvs;
    for (uint32_t index : part.indices) combined.indices.push_back(base + index);
}

}  // namespace

void CombineMesh::Start() {
    engine::MeshFilter* own = gameObject().GetComponent<engine::MeshFilter>();
    ENSURE_OR_RETURN(own, "CombineMesh on \"" + name() + "\": no MeshFilter to combine into");
    engine::MeshRenderer* renderer = gameObject().GetComponent<engine::MeshRenderer>();
    ENSURE_OR_RETURN(renderer, "CombineMesh on \"" + name() + "\": no MeshRenderer to draw the combined mesh");
    renderer->materials = materials;

    // The parts are placed relative to this object, so the combined mesh, drawn with this
    // object's transform, appears exactly where the children were.
    const glm::mat4 worldToOwn = glm::inverse(transform().localToWorldMatrix());
    engine::Mesh combined;
    bool hasNormals = true;
    bool hasUvs = false;
    for (engine::MeshFilter* child : gameObject().GetComponentsInChildren<engine::MeshFilter>()) {
        if (child == own) continue;
        Append(combined, child->sharedMesh(), worldToOwn * child->transform().localToWorldMatrix(), hasNormals, hasUvs);
        child->gameObject().SetActive(false);
    }
    if (!hasNormals) combined.RecomputeNormals();
    if (!hasUvs) combined.uvs.clear();
    combined.RecomputeBounds();
    own->SetMesh(std::move(combined));
    gameObject().SetActive(true);
    gameObject().SetName(name() + "(Combined)");
}
