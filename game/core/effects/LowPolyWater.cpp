/*
 * Builds a flat water grid once and feeds the wave settings to its material every frame. Start
 * takes the components and the object's scale, CreateMesh builds the surface from them, and
 * ApplyWaves then runs at once and again from each Update. MoveWaves works apart from drawing: it
 * computes the same waves into vertices for code that asks for heights.
 */
#include "game/core/effects/LowPolyWater.h"

#include <cmath>

#include "engine/core/Precondition.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

engine::Mesh* LowPolyWater::mesh() const {
    engine::MeshFilter* filter = meshFilter.get();
    return filter != nullptr ? filter->editableMesh() : nullptr;
}

void LowPolyWater::Start() {
    meshFilter = gameObject().GetComponent<engine::MeshFilter>();
    meshRenderer = gameObject().GetComponent<engine::MeshRenderer>();
    const glm::vec3 scale = transform().localScale();
    scaleX = scale.x;
    scaleZ = scale.z;
    // The grid is built at the scaled size, so the object's own scale goes back to 1; otherwise an
    // x scale of 3 would widen the water ninefold.
    transform().SetLocalScale(glm::vec3(1.0f));
    CreateMesh();
    if (engine::MeshRenderer* renderer = meshRenderer.get(); renderer != nullptr && mesh() != nullptr)
        renderer->material().SetShader(engine::ShaderKind::Water);
    ApplyWaves(engine::Time::time());
}

void LowPolyWater::CreateMesh() {
    engine::MeshFilter* filter = meshFilter.get();
    ENSURE_OR_RETURN(filter, "LowPolyWater on \"" + name() + "\": no MeshFilter to draw the water with");
    const LowPolyWaterGrid grid = LowPolyWaterGrid::Build(meshType, scaleX, scaleZ, resoultionX, resoultionZ);
    engine::Mesh surface;
    meshName = name();
    surface.positions = grid.vertices;
    surface.uvs = grid.uv;
    surface.indices.assign(grid.triangles.begin(), grid.triangles.end());
    // The grid is flat: its normals point up. The Water shader lights each displaced face by its
    // own slope.
    surface.RecomputeNormals();
    surface.RecomputeBounds();
    filter->SetMesh(std::move(surface));
    defaultVertices = grid.vertices;
    vertices = grid.vertices;
    // Forces the next ApplyWaves to set the bounds again, since the new mesh has only flat ones.
    boundsHeight_ = -1.0f;
}

void LowPolyWater::Update() { ApplyWaves(engine::Time::time()); }

engine::WaterWaves LowPolyWater::Waves(double t) const {
    engine::WaterWaves waves;
    waves.height = waveHeight;
    waves.speedX = noiseSpeedX;
    waves.speedZ = noiseSpeedZ;
    waves.noiseScale = noiseScale;
    waves.time = static_cast<float>(t);
    return waves;
}

void LowPolyWater::ApplyWaves(double t) {
    engine::Mesh* surface = mesh();
    engine::MeshRenderer* renderer = meshRenderer.get();
    if (surface == nullptr || renderer == nullptr) return;
    Waves(t).ApplyTo(renderer->material());
    if (boundsHeight_ != waveHeight) {
        // The grid is flat, so its bounds are its extent in x and z; the waves add their range.
        surface->RecomputeBounds();
        // Half the range lies on each side of y = 0: a waveHeight of 1.2 gives -0.6 to 0.6. The
        // absolute value keeps min below max for a negative height.
        surface->bounds.min.y = -std::abs(waveHeight) * 0.5f;
        surface->bounds.max.y = std::abs(waveHeight) * 0.5f;
        boundsHeight_ = waveHeight;
    }
}

void LowPolyWater::MoveWaves(double t) {
    const engine::WaterWaves waves = Waves(t);
    vertices.resize(defaultVertices.size());
    // Heights are taken from the flat grid, not from the last result, so repeated calls do not add
    // up.
    for (size_t i = 0; i < defaultVertices.size(); ++i) {
        const glm::vec3& flat = defaultVertices[i];
        vertices[i] = glm::vec3(flat.x, waves.HeightAt(flat.x, flat.z), flat.z);
    }
}
