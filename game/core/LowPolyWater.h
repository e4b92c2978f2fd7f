#pragma once
// An animated low-poly water surface: a flat-shaded grid whose vertices rise and fall with
// Perlin noise over game time.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/LowPolyWaterGrid.h"

class LowPolyWater : public engine::Behaviour {
    ENGINE_COMPONENT(LowPolyWater, engine::Behaviour)

    // The object's own mesh filter, taken at start; its renderer draws the surface. Empty when
    // the object has none (then nothing is built and nothing moves).
    engine::Ref<engine::MeshFilter> meshFilter;
    std::string meshName;  // the surface's name: the object's, at start
    std::vector<glm::vec3> vertices;         // the moving surface, three per triangle
    std::vector<glm::vec3> defaultVertices;  // the flat grid they move from
    MeshType meshType = MeshType::BuiltInPlane;
    float scaleX = 1.0f;  // taken from the object's x scale at start
    float scaleZ = 1.0f;  // taken from the object's z scale at start
    int resoultionX = 10;  // grid cells along x
    int resoultionZ = 10;  // grid cells along z
    float waveHeight = 1.2f;
    float noiseSpeedX = 1.0f;
    float noiseSpeedZ = 1.0f;
    float noiseScale = 1.0f;

    template <class V> void Fields(V& v) {
        v("meshType", meshType);
        v("scaleX", scaleX);
        v("scaleZ", scaleZ);
        v("resoultionX", resoultionX);
        v("resoultionZ", resoultionZ);
        v("waveHeight", waveHeight);
        v("noiseSpeedX", noiseSpeedX);
        v("noiseSpeedZ", noiseSpeedZ);
        v("noiseScale", noiseScale);
    }

    // The surface the filter draws, built at start; null before that or without a filter.
    engine::Mesh* mesh() const;

    void Start() override;
    void Update() override;
    void CreateMesh();

    // The surface at game time `t`.
    void MoveWaves(double t);
};
