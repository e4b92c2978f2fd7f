#include "engine/time/WallClock.h"

#include <chrono>
#include <mutex>
#include <optional>

namespace engine {
namespace {

struct ClockState {
    std::mutex mutex;
    std::optional<DateTime> override;
};

ClockState& State() {
    static ClockState state;
    return state;
}

}  // namespace

DateTime WallClock::UtcNow() {
    {
        ClockState& s = State();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.override) return *s.override;
    }
    auto since = std::chrono::system_clock::now().time_since_epoch();
    return DateTime::FromUnixMicros(std::chrono::duration_cast<std::chrono::microseconds>(since).count());
}

DateTime WallClock::LocalNow() { return UtcNow().ToLocalTime(); }

void WallClock::SetOverride(const DateTime& instant) {
    ClockState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.override = instant.ToUniversalTime();
}

void WallClock::AdvanceOverride(double seconds) {
    ClockState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.override) s.override = s.override->AddSeconds(seconds);
}

void WallClock::ClearOverride() {
    ClockState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.override.reset();
}

bool WallClock::IsOverridden() {
    ClockState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.override.has_value();
}

}  // namespace engine
