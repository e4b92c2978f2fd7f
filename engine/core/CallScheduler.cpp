/*
 * Keeps calls by method name in a map sorted by due time, then by scheduling order, and runs those
 * that have come due. Schedule adds entries; RunDue takes them out one at a time and hands each to
 * the runner callback. That callback may schedule or cancel calls, so RunDue searches from the
 * start of the map again each round.
 */
#include "engine/core/CallScheduler.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/time/TimeTolerance.h"

namespace engine {

void CallScheduler::Schedule(void* target, LifeWatch watch, const std::string& method, double due,
                             double interval) {
    if (interval > 0.0) interval = std::max(interval, kMinRepeatInterval);
    calls_.emplace(Key{due, nextOrder_++}, Call{target, std::move(watch), method, interval});
}

void CallScheduler::Cancel(const void* target, const std::string* method) {
    for (auto it = calls_.begin(); it != calls_.end();) {
        if (it->second.target == target && (!method || it->second.method == *method)) it = calls_.erase(it);
        else ++it;
    }
}

bool CallScheduler::IsPending(const void* target, const std::string* method) const {
    // A dead target's call stays in the map until it comes due, so it has to be filtered out here.
    for (const auto& [key, call] : calls_)
        if (call.target == target && call.watch.alive() && (!method || call.method == *method)) return true;
    return false;
}

void CallScheduler::RunDue(double now) {
    ++pass_;
    const std::uint64_t scheduledBefore = nextOrder_;
    for (;;) {
        // Numbers from scheduledBefore up were given out during this pass, so those calls are left
        // for a later one. A re-queued repeat keeps its old number and may run again.
        auto it = calls_.begin();
        while (it != calls_.end() && IsDue(now, it->first.first) && it->first.second >= scheduledBefore) ++it;
        if (it == calls_.end() || !IsDue(now, it->first.first)) return;

        Key key = it->first;
        Call call = std::move(it->second);
        calls_.erase(it);
        if (!call.watch.alive()) continue;
        // Re-queued before the call, so that a CancelInvoke inside the method ends the repetition.
        if (call.interval > 0.0) {
            call.runsInPass = call.pass == pass_ ? call.runsInPass + 1 : 1;
            call.pass = pass_;
            // Counted from the due time, not from now, so a late frame does not shift the rhythm:
            // due 1.0, interval 0.5, now 2.2 runs for 1.0, 1.5 and 2.0 (cap aside), then waits for
            // 2.5.
            double next = key.first + call.interval;
            if (call.runsInPass >= kMaxRepeatsPerFrame && IsDue(now, next)) {
                LogError(Format("InvokeRepeating \"{0}\" on \"{1}\": ran {2} times in one frame; the rest of its "
                                "occurrences due now are dropped and it goes on one interval from now",
                                {call.method, namer_ ? namer_(call.target) : "?", std::to_string(call.runsInPass)}));
                next = now + call.interval;  // the interval is ≥ kMinRepeatInterval: not due again now
            }
            calls_.emplace(Key{next, key.second}, call);
        }
        runner_(call.target, call.method);
    }
}

}  // namespace engine
