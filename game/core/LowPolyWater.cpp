#include "game/core/LowPolyWater.h"

#include "engine/core/Time.h"
#include "engine/scene/Transform.h"
#include "game/core/PerlinNoise.h"

void LowPolyWater::Start() {
    const glm::vec3 scale = transform().localScale();
    scaleX = scale.x;
    scaleZ = scale.z;
    transform().SetLocalScale(glm::vec3(1.0f));
    CreateMesh();
}

void LowPolyWater::CreateMesh() {
    const LowPolyWaterGrid grid = LowPolyWaterGrid::Build(meshType, scaleX, scaleZ, resoultionX, resoultionZ);
    mesh = engine::Mesh();
    meshName = name();
    mesh.positions = grid.vertices;
    mesh.uvs = grid.uv;
    mesh.indices.assign(grid.triangles.begin(), grid.triangles.end());
    // Every triangle owns its corners, so these normals are the face normals: flat shading.
    mesh.RecomputeNormals();
    mesh.RecomputeBounds();
    defaultVertices = grid.vertices;
    vertices = grid.vertices;
}

void LowPolyWater::Update() { MoveWaves(engine::Time::time()); }

void LowPolyWater::MoveWaves(double t) {
    const float time = static_cast<float>(t);
    for (size_t i = 0; i < vertices.size() && i < defaultVertices.size(); ++i) {
        const glm::vec3& flat = defaultVertices[i];
        const float noise = PerlinNoise::Sample(time * noiseSpeedX + flat.x * noiseScale,
                                                time * noiseSpeedZ + flat.z * noiseScale);
        vertices[i] = glm::vec3(flat.x, waveHeight * (noise - 0.5f), flat.z);
    }
    mesh.positions = vertices;
    mesh.RecomputeBounds();
    mesh.RecomputeNormals();
    mesh.MarkChanged();
}
