/*
 * Builds a flat grid at start and, on each update, sets the vertex heights from noise sampled at
 * game time. The flat copy in defaultVertices is not moved, so a height depends on time and
 * position and does not accumulate.
 */
#include "game/core/LowPolyWater.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/PerlinNoise.h"
#include "game/core/Require.h"

engine::Mesh* LowPolyWater::mesh() const {
    engine::MeshFilter* filter = meshFilter.get();
    return filter != nullptr ? filter->editableMesh() : nullptr;
}

void LowPolyWater::Start() {
    meshFilter = Require(gameObject().GetComponent<engine::MeshFilter>(),
                         "LowPolyWater on \"" + name() + "\": no MeshFilter to draw the water with");
    // The scale goes into the grid's dimensions and the transform is reset to 1; otherwise it
    // would be applied twice.
    const glm::vec3 scale = transform().localScale();
    scaleX = scale.x;
    scaleZ = scale.z;
    transform().SetLocalScale(glm::vec3(1.0f));
    CreateMesh();
}

void LowPolyWater::CreateMesh() {
    engine::MeshFilter* filter = meshFilter.get();
    if (filter == nullptr) return;
    const LowPolyWaterGrid grid = LowPolyWaterGrid::Build(meshType, scaleX, scaleZ, resoultionX, resoultionZ);
    engine::Mesh surface;
    meshName = name();
    surface.positions = grid.vertices;
    surface.uvs = grid.uv;
    surface.indices.assign(grid.triangles.begin(), grid.triangles.end());
    // Every triangle owns its corners, so these normals are the face normals: flat shading.
    surface.RecomputeNormals();
    surface.RecomputeBounds();
    filter->SetMesh(std::move(surface));
    defaultVertices = grid.vertices;
    vertices = grid.vertices;
}

void LowPolyWater::Update() { MoveWaves(engine::Time::time()); }

void LowPolyWater::MoveWaves(double t) {
    engine::Mesh* surface = mesh();
    if (surface == nullptr) return;
    const float time = static_cast<float>(t);
    for (size_t i = 0; i < vertices.size() && i < defaultVertices.size(); ++i) {
        const glm::vec3& flat = defaultVertices[i];
        // Triangles do not share vertices, but corners with equal x and z get equal noise, so
        // neighbours stay joined.
        const float noise = PerlinNoise::Sample(time * noiseSpeedX + flat.x * noiseScale,
                                                time * noiseSpeedZ + flat.z * noiseScale);
        // Subtracting 0.5 centres the waves on zero: with waveHeight 1.2, noise 1 gives 0.6 and
        // noise 0 gives -0.6.
        vertices[i] = glm::vec3(flat.x, waveHeight * (noise - 0.5f), flat.z);
    }
    surface->MarkDynamic();
    // Bounds and normals are computed from the positions, so these must be set first.
    surface->positions = vertices;
    surface->RecomputeBounds();
    surface->RecomputeNormals();
    surface->MarkChanged();
}
