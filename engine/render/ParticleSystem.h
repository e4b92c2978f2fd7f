#pragma once
// Particles: emitted from the object's position, flying out in a cone around its up axis, each
// living `startLifetime` seconds and fading from `startColor` to `endColor` and from
// `startSize` to `endSize` over its life. Simulated in Update on scaled frame time, in world
// space, headless as in a window; the drawing shows the live particles.
//
// A cycle lasts `duration` seconds: `burstCount` particles at its start, then `rateOverTime`
// per second. A looping system starts the next cycle at the end of one; another stops emitting.
// `playOnAwake` starts it when its object first becomes active.

#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

class ParticleSystem : public Behaviour {
    ENGINE_COMPONENT(ParticleSystem, Behaviour)
public:
    bool playOnAwake = true;
    bool loop = false;
    float duration = 1.0f;       // seconds of one cycle, > 0
    int burstCount = 0;          // particles at the start of each cycle
    float rateOverTime = 10.0f;  // particles per second during a cycle, >= 0
    float startLifetime = 1.0f;  // seconds, > 0
    float startSpeed = 2.0f;     // world units per second
    float startSize = 0.2f;      // world units
    float endSize = 0.2f;        // at the end of a particle's life
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float spreadAngle = 25.0f;   // half-angle of the cone, degrees; 180 throws in every direction
    float gravity = 0.0f;        // times the world's gravity
    int maxParticles = 1000;     // emission stops while this many live

    template <class V> void Fields(V& v) {
        v("playOnAwake", playOnAwake);
        v("loop", loop);
        v("duration", duration);
        v("burstCount", burstCount);
        v("rateOverTime", rateOverTime);
        v("startLifetime", startLifetime);
        v("startSpeed", startSpeed);
        v("startSize", startSize);
        v("endSize", endSize);
        v("startColor", startColor);
        v("endColor", endColor);
        v("spreadAngle", spreadAngle);
        v("gravity", gravity);
        v("maxParticles", maxParticles);
    }
    static void Bind(ComponentBinding<ParticleSystem>& b) {
        b.Method("Play", &ParticleSystem::Play);
        b.Method("Stop", &ParticleSystem::Stop);
    }

    struct Particle {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        float age = 0.0f;       // seconds lived
        float lifetime = 1.0f;  // seconds it lives in all

        float normalizedAge() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
    };

    // Starts a cycle from its beginning (its burst comes at once).
    void Play();
    // Stops emitting; the live particles finish their lives.
    void Stop();
    // Removes the live particles.
    void Clear();
    // Emits `count` particles now, playing or not.
    void Emit(int count);
    // From Play until it has stopped emitting and its last particle has died.
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Colour and size of a particle at its age, as drawn.
    glm::vec4 ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    // Moves the system on by `dt` seconds (Update does this with the frame's scaled time).
    void Simulate(float dt);

    void Awake() override;
    void Update() override;

private:
    std::vector<Particle> particles_;
    bool emitting_ = false;
    float cycleTime_ = 0.0f;     // seconds into the current cycle
    float emitCarry_ = 0.0f;     // fraction of a particle owed by the rate
};

}  // namespace engine
