#include "game/core/LowPolyWater.h"

#include "engine/scene/Transform.h"
#include "game/core/GameCalls.h"
#include "game/core/PerlinNoise.h"

void LowPolyWater::Start() {
    const glm::vec3 scale = transform().localScale();
    scaleX = scale.x;
    scaleZ = scale.z;
    transform().SetLocalScale(glm::vec3(1.0f));
    CreateMesh();
}

void LowPolyWater::CreateMesh() {
    grid_ = LowPolyWaterGrid::Build(meshType, scaleX, scaleZ, resoultionX, resoultionZ);
    defaultVertices = grid_.vertices;
    vertices = grid_.vertices;
}

void LowPolyWater::Update() { MoveWaves(GameTime()); }

void LowPolyWater::MoveWaves(double t) {
    const float time = static_cast<float>(t);
    for (size_t i = 0; i < vertices.size() && i < defaultVertices.size(); ++i) {
        const glm::vec3& flat = defaultVertices[i];
        const float noise = PerlinNoise::Sample(time * noiseSpeedX + flat.x * noiseScale,
                                                time * noiseSpeedZ + flat.z * noiseScale);
        vertices[i] = glm::vec3(flat.x, waveHeight * (noise - 0.5f), flat.z);
    }
    grid_.vertices = vertices;
}
