#pragma once
// The waves of the Water shader. A vertex of the mesh at the flat local point (x, 0, z) rises to
//
//     y = height × (noise(time × speedX + x × noiseScale, time × speedZ + z × noiseScale) − 0.5)
//
// with the noise of PerlinNoise.h, so the surface stays within ±height / 2 of its plane. The
// window computes this in the vertex shader from the material's properties below; nothing of it
// is computed per frame on the CPU. HeightAt is the same sum, for code that needs the height of
// a point of the surface.

#include "engine/render/Material.h"

namespace engine {

inline constexpr const char* kWaveHeightProperty = "_WaveHeight";
inline constexpr const char* kNoiseSpeedXProperty = "_NoiseSpeedX";
inline constexpr const char* kNoiseSpeedZProperty = "_NoiseSpeedZ";
inline constexpr const char* kNoiseScaleProperty = "_NoiseScale";
inline constexpr const char* kWaveTimeProperty = "_WaveTime";

struct WaterWaves {
    float height = 0.0f;      // world units from the lowest trough to the highest crest; 0 is flat
    float speedX = 1.0f;      // noise units per second along x
    float speedZ = 1.0f;      // along z
    float noiseScale = 1.0f;  // noise units per local unit
    float time = 0.0f;        // seconds of game time

    // The waves a material carries (these defaults for the properties it lacks).
    static WaterWaves Of(const Material& material);
    void ApplyTo(Material& material) const;

    // y of the surface over the flat local point (x, z).
    float HeightAt(float x, float z) const;
};

}  // namespace engine
