#pragma once
// How every timed path of the engine decides that something is due: calls by name, coroutine
// waits, delayed Destroys, DeferredCalls, tweens and repeating timers all compare "now" with a
// due time through IsDue, so a delay means the same frame whichever path runs it.

namespace engine {

// Something due within this margin of now counts as due. It covers two roundings:
// - frame times add up in double, so ten frames of 0.1 s make 0.9999999999999999 s;
// - delays are often floats: 0.1f is 0.100000001490116, so a 0.1 s wait stepped in 0.02 s
//   frames must be due in the fifth frame, not the sixth (a float's rounding stays under this
//   margin for delays up to 16 s).
// It is far below any frame, so nothing runs a frame early.
inline constexpr double kDueTolerance = 1e-6;

inline constexpr bool IsDue(double now, double due) { return now + kDueTolerance >= due; }

// The shortest interval of a repeating call or timer. A shorter one (at t = 2, 2 + 1e-20 is
// still 2) could never move past the frame's time; it is raised to this, with an error logged.
inline constexpr double kMinRepeatInterval = 1e-3;

// A repeating call runs at most this many times in one frame (a long frame with a short
// interval); the occurrences past it are dropped, logged, and it goes on one interval after now.
inline constexpr int kMaxRepeatsPerFrame = 1000;

}  // namespace engine
