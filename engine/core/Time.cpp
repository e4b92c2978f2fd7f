/*
 * Reads and sets the clock of whichever world is current, looked up anew on each call, so no time
 * is kept here between calls.
 */
#include "engine/core/Time.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace engine {

float Time::deltaTime() {
    const TimeState& t = World::Current().time();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() {
    const TimeState& t = World::Current().time();
    return t.inFixedStep ? fixedUnscaledDeltaTime() : t.unscaledDeltaTime;
}
double Time::time() { return World::Current().time().time; }
double Time::unscaledTime() { return World::Current().time().unscaledTime; }
double Time::realtimeSinceStartup() { return World::Current().time().realtimeSinceStartup; }
float Time::timeScale() { return World::Current().time().timeScale; }
// The test is also false for NaN, so NaN is stored as 0 too.
void Time::SetTimeScale(float scale) { World::Current().time().timeScale = scale > 0.0f ? scale : 0.0f; }
float Time::fixedDeltaTime() { return World::Current().time().fixedDeltaTime; }

void Time::SetFixedDeltaTime(float step) {
    // Negated so that NaN is refused along with 0 and below; the old step then stays.
    if (!(step > 0.0f)) {
        LogError(Format("the physics step must be above 0 (asked: {0})", {std::to_string(step)}));
        return;
    }
    World::Current().time().fixedDeltaTime = step;
}

float Time::fixedUnscaledDeltaTime() {
    const TimeState& t = World::Current().time();
    // At scale 0.5 a 0.02 step spans 0.04 unscaled seconds; the test keeps a zero scale out of the
    // division.
    return t.timeScale > 0.0f ? t.fixedDeltaTime / t.timeScale : 0.0f;
}

std::uint64_t Time::frameCount() { return World::Current().time().frameCount; }

}  // namespace engine
