#include "engine/core/CallScheduler.h"

namespace engine {
namespace {
// Times are sums of frame steps; a due time equal to the frame's time up to rounding is due.
constexpr double kDueSlack = 1e-9;
}  // namespace

void CallScheduler::Schedule(void* target, LifeWatch watch, const std::string& method, double due,
                             double interval) {
    calls_.emplace(Key{due, nextOrder_++}, Call{target, std::move(watch), method, interval});
}

void CallScheduler::Cancel(const void* target, const std::string* method) {
    for (auto it = calls_.begin(); it != calls_.end();) {
        if (it->second.target == target && (!method || it->second.method == *method)) it = calls_.erase(it);
        else ++it;
    }
}

bool CallScheduler::IsPending(const void* target, const std::string* method) const {
    for (const auto& [key, call] : calls_)
        if (call.target == target && call.watch.alive() && (!method || call.method == *method)) return true;
    return false;
}

void CallScheduler::RunDue(double now) {
    const std::uint64_t scheduledBefore = nextOrder_;
    for (;;) {
        auto it = calls_.begin();
        while (it != calls_.end() && it->first.first <= now + kDueSlack && it->first.second >= scheduledBefore) ++it;
        if (it == calls_.end() || it->first.first > now + kDueSlack) return;

        Key key = it->first;
        Call call = std::move(it->second);
        calls_.erase(it);
        if (!call.watch.alive()) continue;
        // Re-queued before the call, so that a CancelInvoke inside the method ends the repetition.
        if (call.interval > 0.0) calls_.emplace(Key{key.first + call.interval, key.second}, call);
        runner_(call.target, call.method);
    }
}

}  // namespace engine
