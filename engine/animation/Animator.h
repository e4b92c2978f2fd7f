#pragma once
// Plays the states of an animator controller (AnimatorController.h) on an object. Content:
//
//   {"type": "Animator", "fields": {"controller": "Hero", "updateMode": 0}}
//
// Each frame, in the animation phase (after Update, calls by name and coroutines), an enabled
// animator on an active object advances by the frame's scaled time (updateMode Normal) or its
// real time (UnscaledTime), times `speed`: for each layer in order, the layer-weight fade and the
// cross-fade move on, the current state's time moves on and its events and its run's callbacks
// fire in time order (every loop of a looping state; each once when one long frame passes
// several), then the layer's transitions are checked. A disabled animator holds its pose and
// fires nothing. None of this needs a window: events fire the same in a headless run.
//
// What the window draws from: Pose() gives, per layer, its weight and mask and, per state it
// shows (two during a cross-fade), the state's weight, its clips' times (normalised, in 0 to 1)
// and their blend weights. BodyPartWeight says how much of a layer shows on a body part once the
// layers above it have laid theirs over it.

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorPlayback.h"
#include "engine/core/EnumRange.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

enum class AnimatorUpdateMode {
    Normal = 0,        // scaled time: stands still at time scale 0
    UnscaledTime = 1,  // real time: plays on in a paused game (menus)
};
template <>
struct EnumRange<AnimatorUpdateMode> {
    static constexpr long long first = 0, last = 1;
};

struct AnimatorStateInfo {
    std::string name;             // empty when the layer plays nothing
    double normalizedTime = 0.0;  // cycles played (past 1 once looped or finished)
    float length = 0.0f;          // seconds of one cycle (a blend's, at its current weights)
    bool loop = false;
    float speed = 1.0f;           // the state's times the run's
};

struct AnimatorClipPose {
    std::string clip;
    float time = 0.0f;    // normalised, 0 to 1: wrapped when looping, held at the ends otherwise
    float weight = 1.0f;  // its share of the state, the state's clips summing to 1
};

struct AnimatorStatePose {
    std::string state;
    float weight = 1.0f;  // its share of the layer: 1, or the fade's split during a cross-fade
    std::vector<AnimatorClipPose> clips;
};

struct AnimatorLayerPose {
    std::string name;
    float weight = 1.0f;
    const std::vector<std::string>* bodyParts = nullptr;  // the mask's parts; null: every part
    std::vector<AnimatorStatePose> states;                // the incoming state first
};

class Animator : public Behaviour {
    ENGINE_COMPONENT(Animator, Behaviour)
public:
    // Play starts from the beginning of the direction it plays in: 0 forward, 1 backward (so
    // does any normalised time below 0).
    static constexpr float kFromStart = -1.0f;

    AnimatorControllerName controller;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    float speed = 1.0f;  // factor on every layer's time (not saved in content)

    template <class V>
    void Fields(V& v) {
        v("controller", controller);
        v("updateMode", updateMode);
    }

    // Switches to the controller content/animators/<name>.json and rebinds; false (logged),
    // keeping the old one, when it is missing or bad.
    bool SetController(const std::string& name);
    const AnimatorController* controllerAsset() const { return controller.controller; }

    // Plays `state` on `layer` (-1: the first layer that has it), cross-fading from what the layer
    // shows over `fade` seconds, at `speed` times the state's own, from `normalizedTime`. A
    // negative speed from 1 plays backward, its events firing on the way down. An unknown state
    // or layer is logged and plays nothing (the handle then does nothing).
    AnimatorPlayback Play(const std::string& state, int layer = -1, float fade = 0.0f, float speed = 1.0f,
                          float normalizedTime = kFromStart);
    // Back to the controller's start: default states from 0, parameters, layer weights and masks
    // as the controller sets them; runs and their callbacks dropped.
    void Rebind();

    AnimatorStateInfo GetCurrentStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    int layerCount() const { return static_cast<int>(layers_.size()); }
    int GetLayerIndex(const std::string& name) const;  // -1 when none

    // ---- parameters: a name the controller does not have, or of another type, is logged ----
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    // Set until a transition that tests it fires (which uses it up) or ResetTrigger.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool GetTrigger(const std::string& name) const;

    // ---- layers ----
    float GetLayerWeight(int layer) const;
    // 0 to 1; stops a weight fade of that layer.
    void SetLayerWeight(int layer, float weight);
    // Moves the layer's weight linearly to `weight` over `duration` seconds of animator time.
    void FadeLayerWeight(int layer, float weight, float duration);
    // The controller's mask of that name moves only its body parts on the layer; "" moves every part.
    void SetLayerMask(int layer, const std::string& mask);

    // ---- pose ----
    std::vector<AnimatorLayerPose> Pose() const;
    // How much of `layer`'s pose shows on `bodyPart`: its weight where its mask has the part,
    // times what every layer above it leaves through (1 - their weight where they have it).
    float BodyPartWeight(int layer, const std::string& bodyPart) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct ParameterValue {
        float number = 0.0f;  // a float's, and an int's
        bool flag = false;    // a bool's or a trigger's
    };
    struct FadingState {
        int stateIndex = 0;
        double time = 0.0;
        float speed = 1.0f;
    };
    struct Layer {
        std::shared_ptr<detail::Playback> current;  // null only without a controller
        std::vector<FadingState> fadingOut;         // at most one: the state the cross-fade leaves
        float fade = 0.0f;                          // the cross-fade's seconds; 0 when none
        float fadeElapsed = 0.0f;
        float weight = 1.0f;
        float weightFrom = 1.0f;  // a weight fade's start, target and seconds (0 when none)
        float weightTo = 1.0f;
        float weightDuration = 0.0f;
        float weightElapsed = 0.0f;
        int mask = -1;  // index into the controller's masks; -1: every part
    };

    void Build();
    void Advance(float dt);
    void AdvanceLayer(int index, float dt);
    // Moves the run's time on by `delta` cycles, firing what it passes; false when an event or
    // callback ended the advance (the run replaced, the animator disabled or destroyed).
    bool MoveRun(int layer, const std::shared_ptr<detail::Playback>& run, double delta);
    bool StillRunning(int layer, const detail::Playback* run) const;
    void CheckTransitions(int layer);
    bool ConditionHolds(const AnimatorConditionDef& condition) const;
    void StartState(int layer, int state, float fade, float speed, double normalizedTime);
    float CycleSeconds(const AnimatorStateDef& state) const;
    std::vector<float> BlendWeights(const AnimatorStateDef& state) const;
    const Layer* LayerAt(int layer, const char* caller) const;
    ParameterValue* Parameter(const std::string& name, AnimatorParameterType type, const char* caller);
    const ParameterValue* Parameter(const std::string& name, AnimatorParameterType type, const char* caller) const;

    std::vector<Layer> layers_;              // one per controller layer; empty without a controller
    std::vector<ParameterValue> parameters_;  // one per controller parameter
    bool built_ = false;                      // layers_ and parameters_ follow `controller`
    int systemId_ = 0;                        // the world's animation-phase system while enabled; 0 when none
};

}  // namespace engine
