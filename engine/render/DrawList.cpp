#include "engine/render/DrawList.h"

namespace engine {

void DrawList::Clear() {
    meshes.clear();
    particles.clear();
    lines.clear();
    ui.clear();
}

MeshItem& DrawList::AddPrimitive(PrimitiveType type, const Material& material, const glm::mat4& model, int layer) {
    MeshItem& item = meshes.emplace_back();
    item.primitive = type;
    item.material = material;
    item.model = model;
    item.layer = layer;
    return item;
}

MeshItem& DrawList::AddMesh(const Mesh& mesh, const Material& material, const glm::mat4& model, int layer) {
    MeshItem& item = AddPrimitive(PrimitiveType::Box, material, model, layer);
    item.mesh = &mesh;
    return item;
}

std::vector<const MeshItem*> DrawList::VisibleMeshes() const {
    std::vector<const MeshItem*> out;
    out.reserve(meshes.size());
    for (const MeshItem& item : meshes)
        if (camera.DrawsLayer(item.layer)) out.push_back(&item);
    return out;
}

}  // namespace engine
