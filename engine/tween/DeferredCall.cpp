/*
 * Adds up unscaled frame time until the delay is reached, then runs the function once. A kill with
 * completion takes the same path through Run early.
 */
#include "engine/tween/DeferredCall.h"

#include <algorithm>

#include "engine/time/TimeTolerance.h"

namespace engine {

// A NaN delay becomes 0 too, since max keeps its first argument when the comparison fails.
DeferredCall::DeferredCall(double delay, std::function<void()> call)
    : Scheduled(Kind::Call), delay_(std::max(0.0, delay)), call_(std::move(call)) {}

DeferredCall& DeferredCall::SetId(TweenId id) {
    id_ = std::move(id);
    return *this;
}

DeferredCall& DeferredCall::SetTarget(const void* target, LifeWatch watch) {
    target_ = target;
    if (watch.bound()) watch_ = std::move(watch);
    return *this;
}

DeferredCall& DeferredCall::BindTo(LifeWatch owner) {
    owner_ = std::move(owner);
    return *this;
}

void DeferredCall::Step(double unscaledDt, double /*scaledDt*/) {
    if (!watchAlive()) {
        done_ = true;
        return;
    }
    waited_ += unscaledDt;
    if (IsDue(waited_, delay_)) Run();
}

void DeferredCall::Kill(bool complete) {
    if (complete && watchAlive()) {
        Run();
        return;
    }
    done_ = true;
}

void DeferredCall::Run() {
    // Done before the call, so a kill from inside it (or a second kill) cannot run it again.
    done_ = true;
    // Moved to a local so that the function and its captures are released when Run returns.
    auto call = std::move(call_);
    if (call) call();
}

}  // namespace engine
