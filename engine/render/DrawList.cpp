/*
 * Fills and filters one frame's lists, and computes the outline of a partly filled UI rect. Mesh
 * items are appended through AddPrimitive, which AddMesh builds on, and VisibleMeshes later picks
 * them by the camera's layer mask. Both hand out references or pointers into the mesh vector, so
 * these hold only until the vector next grows or is cleared.
 */
#include "engine/render/DrawList.h"

#include <cmath>
#include <limits>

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
    // Box is only a filler here: resolvedMesh prefers the pointer set next.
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

std::vector<glm::vec2> RadialFillFan(const UiRect& rect) {
    const float fill = rect.radialFill < 0.0f ? 0.0f : (rect.radialFill > 1.0f ? 1.0f : rect.radialFill);
    if (fill <= 0.0f || rect.size.x <= 0.0f || rect.size.y <= 0.0f) return {};
    const glm::vec2 half = rect.size * 0.5f;
    const glm::vec2 centre = rect.position + half;
    // Angles run clockwise from straight up: the direction at angle a is (sin a, cos a).
    constexpr float kTurn = 6.28318530718f;
    const float sweep = fill * kTurn;
    auto onEdge = [&](float angle) {
        const glm::vec2 d(std::sin(angle), std::cos(angle));
        const float inf = std::numeric_limits<float>::infinity();
        const float tx = std::abs(d.x) > 1e-7f ? half.x / std::abs(d.x) : inf;
        const float ty = std::abs(d.y) > 1e-7f ? half.y / std::abs(d.y) : inf;
        // The ray from the centre leaves the rect at whichever side it meets first, hence the
        // smaller distance.
        return centre + d * std::min(tx, ty);
    };
    const float corner = std::atan2(half.x, half.y);  // the top-right corner's angle
    const struct {
        float angle;
        glm::vec2 point;
    } corners[] = {
        {corner, centre + half},
        {kTurn / 2 - corner, centre + glm::vec2(half.x, -half.y)},
        {kTurn / 2 + corner, centre - half},
        {kTurn - corner, centre + glm::vec2(-half.x, half.y)},
    };
    const glm::vec2 top = centre + glm::vec2(0.0f, half.y);
    std::vector<glm::vec2> fan{centre, top};
    // The corners are listed clockwise, so the fan stays in order. A square at fill 0.5 sweeps
    // 180°, passes the corners at 45° and 135°, and ends at the bottom middle: five points with
    // the centre and top.
    for (const auto& c : corners)
        if (c.angle < sweep) fan.push_back(c.point);
    // A full fill reuses the top point itself, so rounding in sin and cos leaves no gap in the
    // outline.
    fan.push_back(fill >= 1.0f ? top : onEdge(sweep));
    return fan;
}

}  // namespace engine
