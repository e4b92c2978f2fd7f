#pragma once
// One run of a state on an animator layer, from Animator::Play (or a transition, or the layer's
// default state) until another state replaces it on the layer, a Rebind, or the animator's end.
//
// The handle Play returns lets code hang callbacks on that run only: at a normalised time, and
// at its end (normalised time 1 playing forward, 0 playing backward; once, also for a looping
// state, which then plays on). Callbacks run in the animator's frame phase, in time order with
// the state's own events (events first at equal times, callbacks in the order added); a looping
// state fires its callbacks every loop. A replaced run fires nothing more. A callback may call
// into any object: guard what it touches with Refs.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AnimatorStateDef;

namespace detail {

struct PlaybackCallback {
    float time;  // normalised, 0 to 1
    std::uint64_t order;
    std::function<void()> call;
};

struct Playback {
    int stateIndex = 0;
    const AnimatorStateDef* state = nullptr;
    // Cycles played: 0 to 1 through the first one; past 1 (or below 0 going backward) once
    // looped or held at the end.
    double time = 0.0;
    float speed = 1.0f;        // the run's own factor (Play's), times the state's and the animator's
    bool fromStart = true;     // no advance yet: events at the start time fire on the first one
    bool endReached = false;   // the end callback has run (or there was none when the end came)
    std::vector<PlaybackCallback> callbacks;  // by time, then order
    std::function<void()> onEnd;
    std::uint64_t nextOrder = 0;
};

}  // namespace detail

class AnimatorPlayback {
public:
    AnimatorPlayback() = default;

    // Still its layer's current run.
    bool isCurrent() const { return !playback_.expired(); }
    // Calls `callback` when the run passes `normalizedTime` (0 to 1; outside that, logged and
    // ignored). Does nothing on a handle whose run has ended.
    AnimatorPlayback& AddCallback(float normalizedTime, std::function<void()> callback);
    // Calls `callback` when the run reaches its end; replaces any end callback set before.
    AnimatorPlayback& OnEnd(std::function<void()> callback);
    // Cycles played (see detail::Playback::time); 0 once the run has ended.
    double normalizedTime() const;

private:
    friend class Animator;
    explicit AnimatorPlayback(std::weak_ptr<detail::Playback> playback) : playback_(std::move(playback)) {}
    std::weak_ptr<detail::Playback> playback_;
};

}  // namespace engine
