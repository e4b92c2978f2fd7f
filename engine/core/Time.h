#pragma once
// Time of the current world, advanced by World::Step with the frame's dt. Absolute times are
// doubles (summed in double, so they do not drift); deltas are floats.

#include <cstdint>

namespace engine {

// The world's clock. Only World::Step moves it.
struct TimeState {
    double time = 0.0;                  // scaled seconds since the world began
    double unscaledTime = 0.0;          // real (stepped) seconds since the world began
    double realtimeSinceStartup = 0.0;  // same clock as unscaledTime: nothing reads the wall clock
    float deltaTime = 0.0f;             // this frame's dt × timeScale
    float unscaledDeltaTime = 0.0f;     // this frame's dt
    float timeScale = 1.0f;             // >= 0; survives scene loads
    float fixedDeltaTime = 0.02f;       // > 0: the physics step
    std::uint64_t frameCount = 0;       // frames stepped so far, this one included
    bool inFixedStep = false;           // inside a physics step: deltaTime reads fixedDeltaTime
};

class Time {
public:
    // Scaled; fixedDeltaTime inside FixedUpdate, physics steps and trigger callbacks.
    static float deltaTime();
    static float unscaledDeltaTime();
    static double time();
    static double unscaledTime();
    static double realtimeSinceStartup();
    static float timeScale();
    // Values below 0 are taken as 0.
    static void SetTimeScale(float scale);
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float step);
    // fixedDeltaTime / timeScale; 0 while the time scale is 0 (no step runs then).
    static float fixedUnscaledDeltaTime();
    static std::uint64_t frameCount();
};

}  // namespace engine
