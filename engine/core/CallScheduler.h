#pragma once
// Calls by method name on scaled time (Invoke, InvokeRepeating). Every due occurrence runs, in
// order of due time, equal times in scheduling order; a repeating call keeps its place in that
// order (its scheduling order) for every occurrence. A call scheduled while the due calls run
// waits for the next frame, so Invoke(name, 0) from inside that method cannot loop.
//
// Nothing here can hold a frame: a repeating interval is never shorter than kMinRepeatInterval,
// and one repeating call runs at most kMaxRepeatsPerFrame times in one RunDue; past that its
// occurrences due this frame are dropped (logged) and it goes on one interval after now.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "engine/core/Lifetime.h"

namespace engine {

class CallScheduler {
public:
    // Runs one call; the scheduler has already checked that the target lives.
    using Runner = std::function<void(void* target, const std::string& method)>;
    // Names a live target for log lines.
    using Namer = std::function<std::string(const void* target)>;

    explicit CallScheduler(Runner runner, Namer namer = {}) : runner_(std::move(runner)), namer_(std::move(namer)) {}

    // interval <= 0: once; a shorter positive interval than kMinRepeatInterval is raised to it
    // (the caller logs why). `target` is watched through `watch`: a dead target's calls vanish.
    void Schedule(void* target, LifeWatch watch, const std::string& method, double due, double interval);
    // Cancels the target's calls of that method, or all of its calls when `method` is null.
    void Cancel(const void* target, const std::string* method);
    bool IsPending(const void* target, const std::string* method) const;
    // Runs, in order, every call due at `now` (see IsDue), within the bound above.
    void RunDue(double now);
    std::size_t pendingCount() const { return calls_.size(); }

private:
    struct Call {
        void* target;
        LifeWatch watch;
        std::string method;
        double interval;       // > 0 for a repeating call, then ≥ kMinRepeatInterval
        std::uint64_t pass = 0;  // the RunDue that last ran it (0: none yet)
        int runsInPass = 0;      // how many times that RunDue ran it
    };
    using Key = std::pair<double, std::uint64_t>;  // (due time, scheduling order)
    std::map<Key, Call> calls_;
    std::uint64_t nextOrder_ = 1;
    std::uint64_t pass_ = 0;  // RunDue calls so far
    Runner runner_;
    Namer namer_;
};

}  // namespace engine
