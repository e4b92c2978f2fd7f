#pragma once
// The wall clock: the current UTC instant. The real one (SystemWallClock) is the only place in
// the engine that reads the device's clock; the game's offline catch-up and timers that run
// across launches use whichever clock Services::Clock() gives.
//
// Tests install a FixedWallClock (Services::SetClock) and move it on by setting or advancing it;
// while one is installed the real clock is not read.

#include "engine/core/DateTime.h"

namespace engine {

class WallClock {
public:
    virtual ~WallClock() = default;
    // The current instant, a Utc DateTime.
    virtual DateTime UtcNow() const = 0;
    // The current instant on this device's local clock.
    DateTime LocalNow() const { return UtcNow().ToLocalTime(); }
};

// The device's clock.
class SystemWallClock final : public WallClock {
public:
    DateTime UtcNow() const override;
};

// A clock that stands still at the instant it was given until it is set or advanced.
class FixedWallClock final : public WallClock {
public:
    explicit FixedWallClock(const DateTime& instant) : now_(instant.ToUniversalTime()) {}
    DateTime UtcNow() const override { return now_; }
    // From now on UtcNow returns `instant` (taken to UTC).
    void Set(const DateTime& instant) { now_ = instant.ToUniversalTime(); }
    // Moves the instant on by `seconds` (back for a negative count).
    void Advance(double seconds) { now_ = now_.AddSeconds(seconds); }

private:
    DateTime now_;  // always a Utc DateTime
};

}  // namespace engine
