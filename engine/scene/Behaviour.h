#pragma once
// A Behaviour is a component with code the frame loop runs: the hooks below, all optional.
//
// Order (see World): Awake, then OnEnable when enabled, for each component of an object as it
// first becomes active; Start once, before the first Update; Update, FixedUpdate and LateUpdate
// while enabled on an active object; OnDisable when it stops being so; OnDestroy at the end of
// the frame in which it (or its object) was destroyed.
//
// Calls by method name (Invoke, InvokeRepeating, SendMessage) go to methods the class declares
// in its Bind function; they run on scaled time and keep running while the behaviour is disabled
// or its object inactive, until it is destroyed. Coroutines stop when the object is deactivated.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Coroutine.h"
#include "engine/scene/GameObject.h"

namespace engine {

class Collider;
class DeferredCall;

class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    // Enabling on an active object runs OnEnable (and queues Start); disabling runs OnDisable.
    void SetEnabled(bool enabled);
    // Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;
    // How many times OnEnable has been delivered: a different number means the behaviour was
    // switched off and on again (itself or its object) in between, however briefly.
    std::uint32_t enableCount() const { return enableCount_; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    // ---- calls by method name (scaled time) ----
    // The method must be one this class declares without a parameter; otherwise an error is
    // logged and nothing is scheduled. A second Invoke of a pending name adds another call.
    void Invoke(const std::string& method, float delay);
    // First call after `delay`, then every `interval` seconds (interval must be above 0).
    void InvokeRepeating(const std::string& method, float delay, float interval);
    void CancelInvoke(const std::string& method);
    void CancelInvoke();
    bool IsInvoking(const std::string& method) const;
    bool IsInvoking() const;

    // ---- DeferredCalls ----
    // Runs `call` once after `delay` seconds of unscaled time, in the tween phase of the world's
    // scheduler (never inside this call). Bound to this behaviour's object: it does not run once
    // the object is destroyed, nor once this behaviour alone is (the call usually reaches into
    // it). Deactivating or disabling does not stop it. The reference is the scheduler's (see
    // Scheduler): keep its handle() to kill it later.
    DeferredCall& Defer(double delay, std::function<void()> call);

    // ---- coroutines ----
    // Runs the body at once up to its first wait. On an inactive object nothing runs and the
    // error is logged (the returned id is then empty).
    CoroutineId StartCoroutine(Coroutine coroutine);
    void StopCoroutine(CoroutineId id);
    void StopAllCoroutines();

protected:
    Behaviour() = default;

private:
    friend class World;
    friend class ContentBuilder;
    bool enabled_ = true;
    bool awoken_ = false;           // Awake has run
    bool started_ = false;          // Start has run
    bool enableDelivered_ = false;  // OnEnable ran and no OnDisable since
    bool startQueued_ = false;      // waiting in the world's pending-Start list
    std::uint32_t enableCount_ = 0;  // OnEnables delivered so far
};

}  // namespace engine
