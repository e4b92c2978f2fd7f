/*
 * Carries out what a behaviour asks for itself: switching on and off, calls by method name,
 * deferred calls and coroutines. Little is kept here beyond the state flags; the world delivers
 * the enable and disable hooks, and its call list, scheduler and coroutine runner hold the pending
 * work. Named calls are checked against the component's registered methods before they are
 * scheduled, so a bad name is reported at the request, not when the call falls due.
 */
#include "engine/scene/Behaviour.h"

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/TimeTolerance.h"

namespace engine {
namespace {

// The method `behaviour` would run for `method` by Invoke, or null after logging why not.
const NamedMethod* InvokableMethod(const Behaviour& behaviour, const std::string& method, const char* caller) {
    const ComponentType* type = behaviour.type();
    const NamedMethod* m = type ? type->FindMethod(method) : nullptr;
    if (!m) {
        LogError(Format("{0} on \"{1}\": {2} declares no method \"{3}\" callable by name",
                        {caller, behaviour.name(), type ? type->name : "the component", method}));
        return nullptr;
    }
    if (m->takesArgument) {
        LogError(Format("{0} on \"{1}\": \"{2}\" takes an argument, and {0} passes none",
                        {caller, behaviour.name(), method}));
        return nullptr;
    }
    return m;
}

}  // namespace

void Behaviour::SetEnabled(bool enabled) {
    // Setting the same value again ends here, so it delivers no second OnEnable or OnDisable.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    GameObject& go = gameObject();
    // Outside the world or on an inactive object only the flag changes; no hook runs from here.
    if (!go.inWorld_ || !go.activeInHierarchy()) return;
    World& world = go.world();
    if (enabled) {
        if (!awoken_) {
            // Set before the call so that an Awake which switches this behaviour off and on does
            // not run Awake again.
            awoken_ = true;
            Awake();
        }
        // Everything is tested again because Awake may have disabled the behaviour, deactivated
        // the object, or already caused OnEnable to be delivered through a nested call.
        if (enabled_ && !enableDelivered_ && go.activeInHierarchy()) world.EnableBehaviour(*this);
    } else {
        world.DeliverDisable(*this);
    }
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject().activeInHierarchy(); }

void Behaviour::Invoke(const std::string& method, float delay) {
    if (!InvokableMethod(*this, method, "Invoke")) return;
    World& world = gameObject().world();
    // A negative delay counts as zero: at time 10, a delay of 0.5 is due at 10.5 and one of -1 at
    // 10. The final 0.0 stands where InvokeRepeating passes its interval, so this call does not
    // repeat.
    world.calls().Schedule(this, Watch(), method, world.time().time + std::max(0.0f, delay), 0.0);
}

void Behaviour::InvokeRepeating(const std::string& method, float delay, float interval) {
    if (!InvokableMethod(*this, method, "InvokeRepeating")) return;
    // The negated form also refuses NaN, which a plain test for zero or less would let through.
    if (!(interval > 0.0f)) {
        LogError(Format("InvokeRepeating \"{0}\" on \"{1}\": the interval must be above 0 (it is {2})",
                        {method, name(), std::to_string(interval)}));
        return;
    }
    // Unlike an interval of zero or less, one that is merely too short is logged and still
    // scheduled.
    if (interval < kMinRepeatInterval) {
        LogError(Format("InvokeRepeating \"{0}\" on \"{1}\": the interval {2} s is too short to move the clock on; "
                        "it repeats every {3} s",
                        {method, name(), NumberText(interval), NumberText(kMinRepeatInterval)}));
    }
    World& world = gameObject().world();
    world.calls().Schedule(this, Watch(), method, world.time().time + std::max(0.0f, delay), interval);
}

DeferredCall& Behaviour::Defer(double delay, std::function<void()> call) {
    // This behaviour's lifetime ends with its object's (or before, when it is destroyed alone).
    return gameObject().world().scheduler().Defer(delay, std::move(call)).BindTo(Watch());
}

// The name is passed by pointer so that the overload without one can pass null to cover all names;
// IsInvoking does the same.
void Behaviour::CancelInvoke(const std::string& method) { gameObject().world().calls().Cancel(this, &method); }

void Behaviour::CancelInvoke() { gameObject().world().calls().Cancel(this, nullptr); }

bool Behaviour::IsInvoking(const std::string& method) const {
    return gameObject().world().calls().IsPending(this, &method);
}

bool Behaviour::IsInvoking() const { return gameObject().world().calls().IsPending(this, nullptr); }

CoroutineId Behaviour::StartCoroutine(Coroutine coroutine) {
    GameObject& go = gameObject();
    // Refused before the coroutine is handed over, so not even the part up to its first wait runs.
    if (!go.inWorld_ || !go.activeInHierarchy()) {
        LogError(Format("StartCoroutine on \"{0}\": the object is inactive, so the coroutine does not run", {name()}));
        return {};
    }
    World& world = go.world();
    return world.coroutines().Start(this, std::move(coroutine), world.coroutineClock());
}

void Behaviour::StopCoroutine(CoroutineId id) { gameObject().world().coroutines().Stop(this, id); }

void Behaviour::StopAllCoroutines() { gameObject().world().coroutines().StopAllOf(this); }

}  // namespace engine
