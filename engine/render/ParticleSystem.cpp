/*
 * Runs a particle effect on the CPU: Play opens a cycle, and each Simulate first ages, moves and
 * removes the live particles, then emits what the rate and the bursts owe. Every new particle
 * comes from Emit, so maxParticles holds for all of them. The random directions come from the
 * shared Services source.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/Services.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"
#include "engine/time/Random.h"

namespace engine {

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

// Live particles stay; calling it during a cycle restarts that cycle and bursts again.
void ParticleSystem::Play() {
    emitting_ = true;
    cycleTime_ = 0.0f;
    emitCarry_ = 0.0f;
    Emit(burstCount);
}

void ParticleSystem::Stop() { emitting_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    const glm::vec3 origin = transform().position();
    const glm::quat rotation = transform().rotation();
    const float spread = glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f));
    Random& random = Services::RandomSource();
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        // A direction uniform over the cap of the cone around local up.
        const float cosTheta = random.Range(std::cos(spread), 1.0f);
        // Rounding can push the difference just below zero, where sqrt would give NaN.
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = random.Range(0.0f, glm::two_pi<float>());
        const glm::vec3 local(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
        Particle p;
        p.position = origin;
        p.velocity = rotation * local * startSpeed;
        p.lifetime = std::max(startLifetime, 1e-4f);
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    const glm::vec3 pull = World::CurrentOrNull() ? World::Current().gravity() * gravity : glm::vec3(0.0f);
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so the pull already counts in this step's movement.
        p.velocity += pull * dt;
        p.position += p.velocity * dt;
    }
    // Removing the dead before emitting frees their places under maxParticles. Particles emitted
    // below start at age 0 and first move in the next step.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!emitting_) return;
    const float cycle = std::max(duration, 1e-3f);
    float left = dt;
    // Walks a long step cycle by cycle: looping with a duration of 1, a dt of 2.5 from a cycle's
    // start takes steps of 1, 1 and 0.5, with a burst after each of the first two.
    while (left > 0.0f && emitting_) {
        const float step = std::min(left, cycle - cycleTime_);
        emitCarry_ += rateOverTime * step;
        // A hair of slack, so that 25 frames of 0.02 s at 20 per second make 10, not 9.
        const int due = static_cast<int>(emitCarry_ + 1e-4f);
        // The whole number is paid off even when Emit finds no room, so a full system builds up no
        // backlog.
        emitCarry_ -= static_cast<float>(due);
        Emit(due);
        cycleTime_ += step;
        left -= step;
        if (cycleTime_ >= cycle) {
            if (loop) {
                cycleTime_ = 0.0f;
                Emit(burstCount);
            } else {
                emitting_ = false;
            }
        }
    }
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

glm::vec4 ParticleSystem::ColorOf(const Particle& p) const {
    return glm::mix(startColor, endColor, std::clamp(p.normalizedAge(), 0.0f, 1.0f));
}

float ParticleSystem::SizeOf(const Particle& p) const {
    return glm::mix(startSize, endSize, std::clamp(p.normalizedAge(), 0.0f, 1.0f));
}

}  // namespace engine
