/*
 * Moves wave settings between a material's float properties and a plain struct, and evaluates the
 * surface height from that struct.
 */
#include "engine/render/WaterWaves.h"

#include "engine/render/PerlinNoise.h"

namespace engine {

WaterWaves WaterWaves::Of(const Material& material) {
    WaterWaves w;
    // Passing the field's own value as the fallback keeps the defaults in the struct alone.
    w.height = material.GetFloat(kWaveHeightProperty, w.height);
    w.speedX = material.GetFloat(kNoiseSpeedXProperty, w.speedX);
    w.speedZ = material.GetFloat(kNoiseSpeedZProperty, w.speedZ);
    w.noiseScale = material.GetFloat(kNoiseScaleProperty, w.noiseScale);
    w.time = material.GetFloat(kWaveTimeProperty, w.time);
    return w;
}

void WaterWaves::ApplyTo(Material& material) const {
    material.SetFloat(kWaveHeightProperty, height);
    material.SetFloat(kNoiseSpeedXProperty, speedX);
    material.SetFloat(kNoiseSpeedZProperty, speedZ);
    material.SetFloat(kNoiseScaleProperty, noiseScale);
    material.SetFloat(kWaveTimeProperty, time);
}

float WaterWaves::HeightAt(float x, float z) const {
    const float noise = PerlinNoise::Sample(time * speedX + x * noiseScale, time * speedZ + z * noiseScale);
    // Subtracting 0.5 centres the wave: with height 2, a noise of 0.75 gives 0.5 and 0.25 gives
    // -0.5.
    return height * (noise - 0.5f);
}

}  // namespace engine
