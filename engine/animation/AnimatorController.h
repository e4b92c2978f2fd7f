#pragma once
// An animator controller: the states an Animator plays, read from content/animators/<name>.json.
//
//   {"parameters": [{"name": "Speed", "type": "float", "default": 0},
//                   {"name": "hasAlert", "type": "bool"}, {"name": "Jump", "type": "trigger"}],
//    "masks": [{"name": "UpperBody", "bodyParts": ["Spine", "Head", "ArmL", "ArmR"]}],
//    "layers": [
//      {"name": "Base", "defaultState": "Locomotion",
//       "states": [
//         {"name": "Locomotion", "loop": true,
//          "blend": {"parameter": "Speed", "motions": [{"threshold": 0, "clip": "Idle", "length": 1.2},
//                                                     {"threshold": 1, "clip": "Run", "length": 0.6}]}},
//         {"name": "Wave", "length": 0.8, "speed": 1,
//          "events": [{"time": 0.5, "function": "OnWave"}]}],
//       "transitions": [{"from": "*", "to": "Wave", "conditions": [{"parameter": "Jump", "mode": "if"}],
//                        "fade": 0.1},
//                       {"from": "Wave", "to": "Locomotion", "hasExitTime": true, "exitTime": 1}]},
//      {"name": "Action", "weight": 0, "mask": "UpperBody", "states": [...]}]}
//
// A state plays one clip ("clip", default its own name, "length" seconds above 0) or blends
// clips on a float parameter ("blend": motions by rising threshold, each with its length).
// Events call a method by name on the animator's object when the state passes their normalised
// time (0 to 1). Transitions are checked in order after each frame's advance: the first whose
// conditions all hold (and, with hasExitTime, whose state has played to exitTime) starts its
// target state, fading over `fade` seconds, and uses up the triggers its conditions read.
// Condition modes: "if" / "ifNot" (bool, trigger: "if" only), "greater" / "less" (float, int),
// "equals" / "notEqual" (int), against "threshold". "from": "*" is any state but the target.
//
// Reading is strict: an unknown member, a wrong kind, a name that names nothing, a length not
// above 0, an event time outside 0 to 1 is an error naming the file and the place, and the
// controller is refused.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Fields.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameterDef {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;  // a float's, and an int's as a number
    bool defaultBool = false;   // a bool's; triggers start unset
};

struct AnimationEventDef {
    float time = 0.0f;  // normalised, 0 to 1
    std::string function;
};

struct BlendMotion {
    float threshold = 0.0f;  // rising from one motion to the next
    std::string clip;
    float length = 0.0f;  // seconds, above 0
};

struct AnimatorStateDef {
    std::string name;
    std::string clip;     // a single clip's name; empty for a blend
    float length = 0.0f;  // a single clip's seconds, above 0; a blend's comes from its motions
    bool loop = false;
    float speed = 1.0f;   // times the playback's and the animator's speed
    std::vector<AnimationEventDef> events;  // by time
    int blendParameter = -1;                // a float parameter for a blend; -1 for a single clip
    std::vector<BlendMotion> motions;       // a blend's, by threshold

    bool isBlend() const { return blendParameter >= 0; }
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorConditionDef {
    int parameter = 0;  // index into the controller's parameters
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorTransitionDef {
    int from = -1;  // a state of the layer, or -1 for any state but `to`
    int to = 0;
    std::vector<AnimatorConditionDef> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalised time the state must reach first, when hasExitTime
    float fade = 0.0f;      // seconds
};

struct AnimatorLayerDef {
    std::string name;
    float weight = 1.0f;  // 0 to 1
    int mask = -1;        // index into the controller's masks; -1: the layer moves every part
    int defaultState = 0;
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorTransitionDef> transitions;

    int FindState(const std::string& name) const;  // -1 when none
};

struct AvatarMaskDef {
    std::string name;
    std::vector<std::string> bodyParts;
};

struct AnimatorController {
    std::string name;
    std::vector<AnimatorParameterDef> parameters;
    std::vector<AvatarMaskDef> masks;
    std::vector<AnimatorLayerDef> layers;  // at least one

    int FindParameter(const std::string& name) const;  // -1 when none
    int FindMask(const std::string& name) const;       // -1 when none
    int FindLayer(const std::string& name) const;      // -1 when none
};

class AnimatorControllerLibrary {
public:
    // The controller content/animators/<name>.json, read on first use and kept; null when it is
    // missing or bad, with the reasons appended to `errors` (each "animators/NAME.json: place: what").
    static const AnimatorController* Find(const std::string& name, std::vector<std::string>& errors);
    static std::optional<AnimatorController> Parse(const std::string& text, const std::string& file,
                                                   std::vector<std::string>& errors);
};

// A controller by name, as the Animator's field holds it: resolved when it is read. Empty is
// valid content: an animator without a controller plays nothing.
struct AnimatorControllerName {
    std::string name;
    const AnimatorController* controller = nullptr;  // null when `name` is empty
};

template <>
struct JsonCodec<AnimatorControllerName> {
    static void Write(const AnimatorControllerName& c, ordered_json& j, JsonWriter&) { j = c.name; }
    static void Read(AnimatorControllerName& c, const ordered_json& j, JsonReader& r);
};

}  // namespace engine
