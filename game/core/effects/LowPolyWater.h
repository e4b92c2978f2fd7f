#pragma once
// An animated low-poly water surface: a flat grid of faceted triangles whose vertices rise and
// fall with Perlin noise over game time. The grid is built once; the waves are the Water
// shader's, which the component hands its wave fields and the game time through its renderer's
// material every frame, so a headless run computes nothing of them (see engine/render/WaterWaves.h
// for the height of a vertex).

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WaterWaves.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/effects/LowPolyWaterGrid.h"

class LowPolyWater : public engine::Behaviour {
    ENGINE_COMPONENT(LowPolyWater, engine::Behaviour)

    // The object's own mesh filter, taken at start; its renderer draws the surface. Empty when
    // the object has none (then nothing is built and nothing moves).
    engine::Ref<engine::MeshFilter> meshFilter;
    // The object's renderer, taken at start: its first material gets the Water shader and the
    // waves. Empty when the object has none.
    engine::Ref<engine::MeshRenderer> meshRenderer;
    std::string meshName;  // the surface's name: the object's, at start
    // The surface at the time last asked of MoveWaves, three per triangle; the flat grid until
    // then. Only code that needs the heights asks: drawing does not.
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> defaultVertices;  // the flat grid they move from
    MeshType meshType = MeshType::BuiltInPlane;
    float scaleX = 1.0f;  // taken from the object's x scale at start
    float scaleZ = 1.0f;  // taken from the object's z scale at start
    int resoultionX = 10;  // grid cells along x
    int resoultionZ = 10;  // grid cells along z
    float waveHeight = 1.2f;   // from trough to crest at most, world units
    float noiseSpeedX = 1.0f;  // noise units per second along x
    float noiseSpeedZ = 1.0f;
    float noiseScale = 1.0f;   // noise units per world unit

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

    // The surface the filter draws (the flat grid), built at start; null before that or without
    // a filter.
    engine::Mesh* mesh() const;

    void Start() override;
    void Update() override;
    void CreateMesh();

    // The waves these fields make at game time `t`.
    engine::WaterWaves Waves(double t) const;
    // Fills `vertices` with the surface as the Water shader draws it at game time `t`.
    void MoveWaves(double t);

private:
    // Hands the waves at game time `t` to the renderer's material and keeps the mesh's bounds
    // around their whole range.
    void ApplyWaves(double t);
    float boundsHeight_ = -1.0f;  // the wave height the bounds were last set for; -1 before
};
