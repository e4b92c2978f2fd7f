/*
 * Plays the states of a controller on its layers and turns elapsed time into events, callbacks,
 * transitions and a description of the pose. While the component is enabled, a system in the
 * animation phase calls Advance, which takes the layers in order: weight and cross-fade first,
 * then the current run, then the transitions. A layer owns its run and the handles from Play only
 * watch it, so a handle goes dead when another state starts. Build has to fill the layers and
 * parameters first; Awake, Play and the parameter setters do that when needed. Events and
 * callbacks may replace the run or disable the animator halfway through an advance, so that is
 * checked after each one.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/time/TimeTolerance.h"

namespace engine {
namespace {

// A long frame over a short looping clip fires the events of this many loops at most; the time
// still moves on by the whole frame.
constexpr int kMaxLoopsPerFrame = 64;

// Used for the message about a parameter of the wrong type; the "?" is for a value outside the
// enum.
const char* TypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float: return "float";
        case AnimatorParameterType::Int: return "int";
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Trigger: return "trigger";
    }
    return "?";
}

// Something a run passes in one advance, at `at` cycles. Where two loops meet, what belongs to
// the loop being left comes first; then state events, run callbacks and the run's end, in that
// order at equal times.
struct Due {
    // Counted from the run's cycle 0: an event at 0.25 of cycle 2 is at 2.25.
    double at;
    // Separates equal times at a loop's seam: time 1 of cycle 0 and time 0 of cycle 1 are both at
    // 1.0, and going forward cycle 0 goes first.
    long cycle;
    int kind;  // 0 a state event, 1 a run callback, 2 the run's end
    // An event's place in the state's list, or the serial number a callback got when it was added,
    // so ties fire in that order.
    std::uint64_t order;
    std::size_t index;
};

}  // namespace

// ---------------------------------------------------------------- the playback handle

AnimatorPlayback& AnimatorPlayback::AddCallback(float normalizedTime, std::function<void()> callback) {
    // Once the run has been replaced the callback is dropped without a message, and the handle
    // still chains.
    std::shared_ptr<detail::Playback> run = playback_.lock();
    if (!run) return *this;
    // Written as a negation so that NaN is refused too.
    if (!(normalizedTime >= 0.0f && normalizedTime <= 1.0f)) {
        LogError(Format("AddCallback: the normalised time {0} is outside 0 to 1", {std::to_string(normalizedTime)}));
        return *this;
    }
    detail::PlaybackCallback entry{normalizedTime, run->nextOrder++, std::move(callback)};
    // upper_bound puts the entry after those of the same time, which keeps the list sorted with
    // earlier additions first.
    auto at = std::upper_bound(run->callbacks.begin(), run->callbacks.end(), entry,
                               [](const detail::PlaybackCallback& a, const detail::PlaybackCallback& b) {
                                   return a.time < b.time;
                               });
    run->callbacks.insert(at, std::move(entry));
    return *this;
}

// A run has one end callback, so a second call replaces the first. Set after the end has been
// reached, it is not called, because a run reports its end once.
AnimatorPlayback& AnimatorPlayback::OnEnd(std::function<void()> callback) {
    if (std::shared_ptr<detail::Playback> run = playback_.lock()) run->onEnd = std::move(callback);
    return *this;
}

// Counts whole cycles and is not held at 1: two and a quarter loops read 2.25, and a state that
// does not loop goes on past 1 as well. A run that is gone reads 0, just like one at its start.
double AnimatorPlayback::normalizedTime() const {
    std::shared_ptr<detail::Playback> run = playback_.lock();
    return run ? run->time : 0.0;
}

// ---------------------------------------------------------------- set-up

void Animator::Awake() {
    // SetController or Play may have come before Awake; building again would throw away the states
    // they started.
    if (!built_) Build();
}

// An id of 0 means no system is registered, which keeps a second call from adding another. The
// system captures `this`, so OnDisable has to remove it.
void Animator::OnEnable() {
    if (systemId_ != 0) return;
    systemId_ = gameObject().world().AddSystem(FramePhase::Animation, [this](const FrameTime& t) {
        // The mode is read every frame, so a change takes effect without enabling the animator
        // again.
        Advance(updateMode == AnimatorUpdateMode::UnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
    });
}

// The runs keep their times, so enabling the animator again goes on from where it stopped.
void Animator::OnDisable() {
    if (systemId_ == 0) return;
    gameObject().world().RemoveSystem(systemId_);
    systemId_ = 0;
}

// A controller that can't be found leaves the old one playing. One that is found resets everything
// through Build, even if it has the same name.
bool Animator::SetController(const std::string& name) {
    std::vector<std::string> errors;
    const AnimatorController* found = AnimatorControllerLibrary::Find(name, errors);
    if (!found) {
        for (const std::string& e : errors) LogError(Format("Animator on \"{0}\": {1}", {this->name(), e}));
        return false;
    }
    controller = AnimatorControllerName{name, found};
    Build();
    return true;
}

// Goes back to the controller's defaults: every run is replaced, so handles from before go dead,
// and parameters, layer weights and masks set since are lost.
void Animator::Build() {
    built_ = true;
    layers_.clear();
    parameters_.clear();
    const AnimatorController* c = controller.controller;
    if (!c) return;
    // Same order as the controller's list, because conditions and blend states refer to parameters
    // by index.
    for (const AnimatorParameterDef& p : c->parameters) parameters_.push_back({p.defaultFloat, p.defaultBool});
    layers_.resize(c->layers.size());
    for (std::size_t i = 0; i < c->layers.size(); ++i) {
        Layer& layer = layers_[i];
        layer.weight = c->layers[i].weight;
        layer.mask = c->layers[i].mask;
        StartState(static_cast<int>(i), c->layers[i].defaultState, 0.0f, 1.0f, 0.0);
    }
}

void Animator::Rebind() { Build(); }

// ---------------------------------------------------------------- playing

void Animator::StartState(int layer, int state, float fade, float speed, double normalizedTime) {
    Layer& l = layers_[layer];
    const AnimatorStateDef& def = controller.controller->layers[layer].states[state];
    // At most one state fades out on a layer: if C starts while A is still fading into B, A is
    // dropped and B fades out under C.
    l.fadingOut.clear();
    l.fade = 0.0f;
    l.fadeElapsed = 0.0f;
    if (fade > 0.0f && l.current) {
        // Only what the pose needs is copied. The old run itself is let go, so its events and
        // callbacks no longer fire during the fade.
        l.fadingOut.push_back({l.current->stateIndex, l.current->time, l.current->speed});
        l.fade = fade;
    }
    auto run = std::make_shared<detail::Playback>();
    run->stateIndex = state;
    run->state = &def;
    run->speed = speed;
    // A negative time asks for the natural start: 1 when the run and state speeds multiply to a
    // negative number, otherwise 0. A run speed of -1 on a state of speed 1 starts at 1.
    run->time = normalizedTime >= 0.0 ? normalizedTime : (speed * def.speed < 0.0f ? 1.0 : 0.0);
    l.current = std::move(run);
}

// Layer -1 searches all layers from 0 up and takes the first that has the state. On failure the
// handle returned is empty and calls on it do nothing.
AnimatorPlayback Animator::Play(const std::string& state, int layer, float fade, float speed, float normalizedTime) {
    const AnimatorController* c = controller.controller;
    if (!c) {
        LogError(Format("Play \"{0}\" on \"{1}\": the animator has no controller", {state, name()}));
        return {};
    }
    // Has to come before the layer check, which counts the built layers.
    if (!built_) Build();
    if (layer >= static_cast<int>(layers_.size()) || layer < -1) {
        LogError(Format("Play \"{0}\" on \"{1}\": there is no layer {2}", {state, name(), std::to_string(layer)}));
        return {};
    }
    int found = -1;
    for (int i = 0; i < static_cast<int>(layers_.size()) && found < 0; ++i) {
        if (layer >= 0 && i != layer) continue;
        const int s = c->layers[i].FindState(state);
        if (s >= 0) {
            // Ends the search as well, since `found` is in the loop's condition; if nothing is
            // found `layer` stays as passed and the message names it only when one was asked for.
            layer = i;
            found = s;
        }
    }
    if (found < 0) {
        LogError(Format("Play \"{0}\" on \"{1}\": the controller \"{2}\" has no such state{3}",
                        {state, name(), c->name, layer >= 0 ? " on layer " + std::to_string(layer) : ""}));
        return {};
    }
    StartState(layer, found, std::max(fade, 0.0f), speed, normalizedTime);
    return AnimatorPlayback(layers_[layer].current);
}

// The weights add up to 1, with at most two neighbours above 0. The motions must be in ascending
// order of threshold; a parameter outside their range gives the nearest end motion the full
// weight.
std::vector<float> Animator::BlendWeights(const AnimatorStateDef& state) const {
    if (!state.isBlend()) return {1.0f};
    const std::vector<BlendMotion>& motions = state.motions;
    std::vector<float> weights(motions.size(), 0.0f);
    const float p = parameters_[state.blendParameter].number;
    if (p <= motions.front().threshold) {
        weights.front() = 1.0f;
    } else if (p >= motions.back().threshold) {
        weights.back() = 1.0f;
    } else {
        for (std::size_t i = 0; i + 1 < motions.size(); ++i) {
            if (p > motions[i + 1].threshold) continue;
            // With thresholds 0, 2 and 6 and a parameter of 3, t is (3 - 2) / (6 - 2) = 0.25 and
            // the weights are 0, 0.75 and 0.25. Here the parameter is above the lower threshold
            // and not above the upper, so the divisor can't be 0 even if two neighbours are equal.
            const float t = (p - motions[i].threshold) / (motions[i + 1].threshold - motions[i].threshold);
            weights[i] = 1.0f - t;
            weights[i + 1] = t;
            break;
        }
    }
    return weights;
}

// A blend's cycle is the weighted mean of its motions: 1.0 s at 0.75 and 0.6 s at 0.25 give 0.9 s.
// AdvanceLayer divides by this, so it must be above 0.
float Animator::CycleSeconds(const AnimatorStateDef& state) const {
    if (!state.isBlend()) return state.length;
    const std::vector<float> weights = BlendWeights(state);
    float seconds = 0.0f;
    for (std::size_t i = 0; i < weights.size(); ++i) seconds += weights[i] * state.motions[i].length;
    return seconds;
}

void Animator::Advance(float dt) {
    // The negated test also stops a NaN step.
    if (!(dt > 0.0f) || destroyRequested()) return;
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        // An event on an earlier layer may have disabled or destroyed the animator, and the loop
        // reads the layer count anew because it may also have rebuilt the layers.
        if (!isActiveAndEnabled() || destroyRequested()) return;
        AdvanceLayer(static_cast<int>(i), dt * speed);
    }
}

void Animator::AdvanceLayer(int index, float dt) {
    Layer& l = layers_[index];
    // A duration above 0 marks a weight fade under way. From 0.2 to 1.0 over 0.5 s, the weight is
    // 0.6 after 0.25 s. The absolute step lets the fade finish when the animator's speed is
    // negative.
    if (l.weightDuration > 0.0f) {
        l.weightElapsed += std::abs(dt);
        const float t = std::min(1.0f, l.weightElapsed / l.weightDuration);
        l.weight = l.weightFrom + (l.weightTo - l.weightFrom) * t;
        if (t >= 1.0f) l.weightDuration = 0.0f;
    }
    if (l.fade > 0.0f) {
        l.fadeElapsed += std::abs(dt);
        // The tolerance keeps rounding from stretching the fade by one more frame.
        if (l.fadeElapsed + kDueTolerance >= l.fade) {
            l.fade = 0.0f;
            l.fadingOut.clear();
        }
    }
    const std::vector<AnimatorStateDef>& states = controller.controller->layers[index].states;
    for (FadingState& f : l.fadingOut) {
        const AnimatorStateDef& def = states[f.stateIndex];
        // The outgoing state goes on moving at its own speed so that it doesn't freeze in the
        // pose, but it fires nothing.
        f.time += dt * f.speed * def.speed / CycleSeconds(def);
    }
    // A callback may replace the layer's run. This copy keeps the old one alive, so its address
    // can't be reused and the pointer comparison in StillRunning holds.
    std::shared_ptr<detail::Playback> run = l.current;
    // Seconds become cycles: a step of 0.1 s at run speed 2 and state speed 1 over a 0.8 s cycle
    // is 0.25.
    const double delta = static_cast<double>(dt) * run->speed * run->state->speed / CycleSeconds(*run->state);
    // On false the layers may have been rebuilt, so `l` must not be touched again; a run started
    // by a callback first moves on the next advance.
    if (!MoveRun(index, run, delta)) return;
    CheckTransitions(index);
}

// The layer count is checked before indexing, since a callback may have switched to a controller
// with fewer layers.
bool Animator::StillRunning(int layer, const detail::Playback* run) const {
    return isActiveAndEnabled() && !destroyRequested() && layer < static_cast<int>(layers_.size()) &&
           layers_[layer].current.get() == run;
}

// Moves the run and fires what it passes, in order. Returns false as soon as a callback has
// replaced the run or stopped the animator; what was still due is then dropped.
bool Animator::MoveRun(int layer, const std::shared_ptr<detail::Playback>& run, double delta) {
    // Leaves `fromStart` alone, so an event at the very start still fires on the first real move.
    if (delta == 0.0) return true;
    const AnimatorStateDef& state = *run->state;
    const double from = run->time;
    const double to = from + delta;
    const bool forward = delta > 0.0;
    const bool inclusive = run->fromStart;
    // Set before anything fires, so a callback that asks for the time gets the one at the end of
    // this step.
    run->time = to;
    run->fromStart = false;

    // Whether `at` lies in what this advance passes: (from, to] going forward, [to, from) going
    // backward, the start itself too on a run's first advance; within the due tolerance.
    auto passes = [&](double at) {
        if (forward) return (inclusive ? at >= from - kDueTolerance : at > from + kDueTolerance) && at <= to + kDueTolerance;
        return (inclusive ? at <= from + kDueTolerance : at < from - kDueTolerance) && at >= to - kDueTolerance;
    };
    std::vector<Due> due;
    // The cycles this advance touches: only the first for a state that does not loop.
    long first = 0;
    long last = 0;
    if (state.loop) {
        // From 0.9 to 2.1 this gives cycles 0 to 2. The tolerance takes in the neighbouring cycle
        // when an end lies on a seam; `passes` then decides event by event.
        first = static_cast<long>(std::floor(std::min(from, to) - kDueTolerance));
        last = static_cast<long>(std::floor(std::max(from, to) + kDueTolerance));
        // A run's first advance starts in its first cycle: the end of the cycle before it (the
        // same instant as its start) was never played.
        if (inclusive && forward) first = std::max(first, static_cast<long>(std::floor(from)));
        // The mirror case: backward from 1.0, ceil(1.0) - 1 gives cycle 0, so an event at time 0
        // of cycle 1 does not fire.
        if (inclusive && !forward) last = std::min(last, static_cast<long>(std::ceil(from)) - 1);
        if (last - first >= kMaxLoopsPerFrame) {
            // The loops kept are the ones passed first, counted from where the run was.
            if (forward) last = first + kMaxLoopsPerFrame - 1;
            else first = last - kMaxLoopsPerFrame + 1;
        }
    }
    // Everything due is gathered before anything is called, because a callback may add to the list
    // being walked here.
    for (long k = first; k <= last; ++k) {
        for (std::size_t e = 0; e < state.events.size(); ++e)
            if (passes(static_cast<double>(k) + state.events[e].time)) due.push_back({k + state.events[e].time, k, 0, e, e});
        for (std::size_t c = 0; c < run->callbacks.size(); ++c)
            if (passes(static_cast<double>(k) + run->callbacks[c].time))
                due.push_back({k + run->callbacks[c].time, k, 1, run->callbacks[c].order, c});
    }
    const double end = forward ? 1.0 : 0.0;
    // The end belongs to cycle 0 and comes once, also for a looping state. Going forward, OnEnd
    // therefore runs before an event at time 0 of cycle 1, though both are at 1.0.
    if (!run->endReached && passes(end)) due.push_back({end, 0, 2, 0, 0});
    std::sort(due.begin(), due.end(), [forward](const Due& a, const Due& b) {
        if (a.at != b.at) return forward ? a.at < b.at : a.at > b.at;
        if (a.cycle != b.cycle) return forward ? a.cycle < b.cycle : a.cycle > b.cycle;
        if (a.kind != b.kind) return a.kind < b.kind;
        return a.order < b.order;
    });

    // What a callback finds by its order: the list may grow while they run.
    auto callbackOf = [&](std::uint64_t order) -> std::function<void()> {
        for (const detail::PlaybackCallback& c : run->callbacks)
            if (c.order == order) return c.call;
        return {};
    };
    for (const Due& d : due) {
        if (d.kind == 0) {
            SendMessage(state.events[d.index].function);
        } else if (d.kind == 1) {
            // Called through a copy, since an AddCallback made inside it can move the list's
            // storage.
            if (std::function<void()> call = callbackOf(d.order)) call();
        } else {
            run->endReached = true;
            // Copied for the same reason: the callback may set a new OnEnd while it runs.
            if (std::function<void()> call = run->onEnd) call();
        }
        if (!StillRunning(layer, run.get())) return false;
    }
    return true;
}

bool Animator::ConditionHolds(const AnimatorConditionDef& condition) const {
    // Bools and triggers are in `flag`, floats and ints in `number`, so Equals and NotEqual
    // compare floats exactly.
    const ParameterValue& v = parameters_[condition.parameter];
    switch (condition.mode) {
        case AnimatorConditionMode::If: return v.flag;
        case AnimatorConditionMode::IfNot: return !v.flag;
        case AnimatorConditionMode::Greater: return v.number > condition.threshold;
        case AnimatorConditionMode::Less: return v.number < condition.threshold;
        case AnimatorConditionMode::Equals: return v.number == condition.threshold;
        case AnimatorConditionMode::NotEqual: return v.number != condition.threshold;
    }
    return false;
}

// Takes at most one transition per advance: the first in the controller's order whose state, exit
// time and conditions all fit.
void Animator::CheckTransitions(int layer) {
    const AnimatorLayerDef& def = controller.controller->layers[layer];
    const detail::Playback& run = *layers_[layer].current;
    const bool backward = run.speed * run.state->speed < 0.0f;
    for (const AnimatorTransitionDef& t : def.transitions) {
        // A negative `from` means any state, except that such a transition doesn't restart the
        // state it leads to; one with a named `from` may.
        if (t.from >= 0 ? t.from != run.stateIndex : t.to == run.stateIndex) continue;
        if (t.hasExitTime) {
            // Measures how much has been played, so a backward run at 0.2 counts as 0.8. Looping
            // time is not wrapped: once past, an exit time of 0.75 stays satisfied in later
            // cycles.
            const double played = backward ? 1.0 - run.time : run.time;
            if (played + kDueTolerance < t.exitTime) continue;
        }
        bool holds = true;
        for (const AnimatorConditionDef& c : t.conditions) holds = holds && ConditionHolds(c);
        if (!holds) continue;
        // Only the transition taken uses up its triggers; one that fails on another condition
        // leaves them set for a later frame.
        for (const AnimatorConditionDef& c : t.conditions)
            if (controller.controller->parameters[c.parameter].type == AnimatorParameterType::Trigger)
                parameters_[c.parameter].flag = false;
        // The new run has speed 1, whatever speed Play gave the one being left. `run` refers to
        // that one and must not be used after this.
        StartState(layer, t.to, t.fade, 1.0f, 0.0);
        return;
    }
}

// ---------------------------------------------------------------- state, layers, pose

const Animator::Layer* Animator::LayerAt(int layer, const char* caller) const {
    if (layer >= 0 && layer < static_cast<int>(layers_.size())) return &layers_[layer];
    LogError(Format("{0} on \"{1}\": there is no layer {2}", {caller, name(), std::to_string(layer)}));
    return nullptr;
}

// The time is not wrapped to one cycle. For a blend the length follows the present parameters, and
// no length takes speed into account.
AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
    AnimatorStateInfo info;
    const Layer* l = LayerAt(layer, "GetCurrentStateInfo");
    if (!l) return info;
    const detail::Playback& run = *l->current;
    info.name = run.state->name;
    info.normalizedTime = run.time;
    info.length = CycleSeconds(*run.state);
    info.loop = run.state->loop;
    info.speed = run.state->speed * run.speed;
    return info;
}

// True only during a cross-fade of states; a change with no fade and a fade of the layer's weight
// don't count.
bool Animator::IsInTransition(int layer) const {
    const Layer* l = LayerAt(layer, "IsInTransition");
    return l && l->fade > 0.0f;
}

int Animator::GetLayerIndex(const std::string& layerName) const {
    return controller.controller ? controller.controller->FindLayer(layerName) : -1;
}

float Animator::GetLayerWeight(int layer) const {
    const Layer* l = LayerAt(layer, "GetLayerWeight");
    return l ? l->weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (!LayerAt(layer, "SetLayerWeight")) return;
    Layer& l = layers_[layer];
    l.weight = std::clamp(weight, 0.0f, 1.0f);
    // Cancels a running fade, which would otherwise overwrite this weight on the next advance.
    l.weightDuration = 0.0f;
}

void Animator::FadeLayerWeight(int layer, float weight, float duration) {
    if (!LayerAt(layer, "FadeLayerWeight")) return;
    // Zero, negative and NaN durations set the weight at once.
    if (!(duration > 0.0f)) {
        SetLayerWeight(layer, weight);
        return;
    }
    Layer& l = layers_[layer];
    // Starting from the present weight lets a fade be redirected halfway without a jump.
    l.weightFrom = l.weight;
    l.weightTo = std::clamp(weight, 0.0f, 1.0f);
    l.weightDuration = duration;
    l.weightElapsed = 0.0f;
}

void Animator::SetLayerMask(int layer, const std::string& mask) {
    if (!LayerAt(layer, "SetLayerMask")) return;
    // An empty name removes the mask, so the layer moves the whole body again; an unknown name
    // keeps the old mask. A layer exists only with a controller, so no null check is needed.
    const int index = mask.empty() ? -1 : controller.controller->FindMask(mask);
    if (!mask.empty() && index < 0) {
        LogError(Format("SetLayerMask on \"{0}\": the controller \"{1}\" has no mask \"{2}\"",
                        {name(), controller.controller->name, mask}));
        return;
    }
    layers_[layer].mask = index;
}

// Describes the pose without sampling a clip: per layer the weight and mask, per state its share
// of the fade, per clip the time and blend weight. The three weights are kept apart, not
// multiplied.
std::vector<AnimatorLayerPose> Animator::Pose() const {
    std::vector<AnimatorLayerPose> pose;
    const AnimatorController* c = controller.controller;
    if (!c) return pose;
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        const Layer& l = layers_[i];
        AnimatorLayerPose layer;
        layer.name = c->layers[i].name;
        layer.weight = l.weight;
        // Points into the controller, so the result must not outlive it; null means the whole
        // body.
        layer.bodyParts = l.mask >= 0 ? &c->masks[l.mask].bodyParts : nullptr;
        // 0.05 s into a 0.2 s fade the new state has 0.25 and the old one 0.75.
        const float incoming = l.fade > 0.0f ? std::clamp(l.fadeElapsed / l.fade, 0.0f, 1.0f) : 1.0f;
        auto add = [&](int stateIndex, double time, float weight) {
            const AnimatorStateDef& def = c->layers[i].states[stateIndex];
            // A looping time of 2.25 shows 0.25, and -0.25 shows 0.75; a state that does not loop
            // holds its first or last frame.
            const double shown = def.loop ? time - std::floor(time) : std::clamp(time, 0.0, 1.0);
            AnimatorStatePose state;
            state.state = def.name;
            state.weight = weight;
            if (def.isBlend()) {
                const std::vector<float> weights = BlendWeights(def);
                for (std::size_t m = 0; m < def.motions.size(); ++m)
                    state.clips.push_back({def.motions[m].clip, static_cast<float>(shown), weights[m]});
            } else {
                state.clips.push_back({def.clip, static_cast<float>(shown), 1.0f});
            }
            layer.states.push_back(std::move(state));
        };
        add(l.current->stateIndex, l.current->time, incoming);
        for (const FadingState& f : l.fadingOut) add(f.stateIndex, f.time, 1.0f - incoming);
        pose.push_back(std::move(layer));
    }
    return pose;
}

// How much of a body part is left to this layer once the later ones have covered it: at weight 1,
// under a layer of weight 0.75 that also moves the part, 0.25 remains. A later layer whose mask
// lacks the part takes nothing.
float Animator::BodyPartWeight(int layer, const std::string& bodyPart) const {
    if (!LayerAt(layer, "BodyPartWeight")) return 0.0f;
    auto moves = [&](int i) {
        const int mask = layers_[i].mask;
        if (mask < 0) return true;
        const std::vector<std::string>& parts = controller.controller->masks[mask].bodyParts;
        return std::find(parts.begin(), parts.end(), bodyPart) != parts.end();
    };
    float weight = moves(layer) ? layers_[layer].weight : 0.0f;
    for (int i = layer + 1; i < static_cast<int>(layers_.size()); ++i)
        if (moves(i)) weight *= 1.0f - layers_[i].weight;
    return weight;
}

// ---------------------------------------------------------------- parameters

const Animator::ParameterValue* Animator::Parameter(const std::string& parameter, AnimatorParameterType type,
                                                    const char* caller) const {
    const AnimatorController* c = controller.controller;
    const int index = c ? c->FindParameter(parameter) : -1;
    if (index < 0) {
        LogError(Format("{0} \"{1}\" on \"{2}\": the animator's controller has no such parameter",
                        {caller, parameter, name()}));
        return nullptr;
    }
    if (c->parameters[index].type != type) {
        LogError(Format("{0} \"{1}\" on \"{2}\": the parameter is a {3}",
                        {caller, parameter, name(), TypeName(c->parameters[index].type)}));
        return nullptr;
    }
    // Silent, unlike the errors above: a getter called before Build reads 0 or false, not the
    // controller's default.
    if (!built_ || index >= static_cast<int>(parameters_.size())) return nullptr;
    return &parameters_[index];
}

Animator::ParameterValue* Animator::Parameter(const std::string& parameter, AnimatorParameterType type,
                                              const char* caller) {
    // Lets a value be set before Awake; Awake then finds the animator built and doesn't reset it.
    // The cast below is sound because this object is not const.
    if (!built_) Build();
    return const_cast<ParameterValue*>(static_cast<const Animator*>(this)->Parameter(parameter, type, caller));
}

void Animator::SetFloat(const std::string& parameter, float value) {
    if (ParameterValue* v = Parameter(parameter, AnimatorParameterType::Float, "SetFloat")) v->number = value;
}

float Animator::GetFloat(const std::string& parameter) const {
    const ParameterValue* v = Parameter(parameter, AnimatorParameterType::Float, "GetFloat");
    return v ? v->number : 0.0f;
}

// Ints share the float field, so they are exact up to 16,777,216 in size.
void Animator::SetInteger(const std::string& parameter, int value) {
    if (ParameterValue* v = Parameter(parameter, AnimatorParameterType::Int, "SetInteger"))
        v->number = static_cast<float>(value);
}

int Animator::GetInteger(const std::string& parameter) const {
    const ParameterValue* v = Parameter(parameter, AnimatorParameterType::Int, "GetInteger");
    return v ? static_cast<int>(v->number) : 0;
}

void Animator::SetBool(const std::string& parameter, bool value) {
    if (ParameterValue* v = Parameter(parameter, AnimatorParameterType::Bool, "SetBool")) v->flag = value;
}

bool Animator::GetBool(const std::string& parameter) const {
    const ParameterValue* v = Parameter(parameter, AnimatorParameterType::Bool, "GetBool");
    return v && v->flag;
}

// Stays set until a transition uses it, ResetTrigger clears it or the animator is rebuilt; setting
// it twice before then counts once.
void Animator::SetTrigger(const std::string& parameter) {
    if (ParameterValue* v = Parameter(parameter, AnimatorParameterType::Trigger, "SetTrigger")) v->flag = true;
}

void Animator::ResetTrigger(const std::string& parameter) {
    if (ParameterValue* v = Parameter(parameter, AnimatorParameterType::Trigger, "ResetTrigger")) v->flag = false;
}

// Reading does not use the trigger up.
bool Animator::GetTrigger(const std::string& parameter) const {
    const ParameterValue* v = Parameter(parameter, AnimatorParameterType::Trigger, "GetTrigger");
    return v && v->flag;
}

}  // namespace engine
