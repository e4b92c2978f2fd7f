/*
 * Turns the system clock's time since its epoch into a DateTime, in whole microseconds.
 */
#include "engine/time/WallClock.h"

#include <chrono>

namespace engine {

DateTime SystemWallClock::UtcNow() const {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    return DateTime::FromUnixMicros(std::chrono::duration_cast<std::chrono::microseconds>(since).count());
}

}  // namespace engine
