#pragma once
// The wall clock: the current UTC instant. It is the only place in the engine that reads the
// real clock; the game's offline catch-up and timers that run across launches use it.
//
// Tests set it to a chosen instant (SetOverride) and move it on by setting it again; while an
// override is set the real clock is not read. ClearOverride goes back to the real clock.

#include "engine/core/DateTime.h"

namespace engine {

class WallClock {
public:
    // The current instant, a Utc DateTime.
    static DateTime UtcNow();
    // The current instant on this device's local clock.
    static DateTime LocalNow();

    // From now on UtcNow returns `instant` (taken to UTC) until it is set again or cleared.
    static void SetOverride(const DateTime& instant);
    // Moves a set override on by `seconds`; without an override it does nothing.
    static void AdvanceOverride(double seconds);
    static void ClearOverride();
    static bool IsOverridden();
};

}  // namespace engine
