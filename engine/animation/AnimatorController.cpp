/*
 * Turns an animator controller's JSON text into an AnimatorController in which names have become
 * indices, and keeps one parsed copy per file path. AnimatorControllerLibrary::Find checks the
 * cache, reads the file and hands its text to Parse, which fills plain records through strict
 * field lists and then converts them with the Read functions. Parameters and masks must be
 * converted before layers, because states, conditions and layers look them up in the controller
 * being built. A Checker gathers problems as conversion goes on, so one load can report several,
 * and a single one rejects the whole controller.
 */
#include "engine/animation/AnimatorController.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Services.h"
#include "engine/scene/SceneContent.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// ---- the file's records, read strictly through their field lists ----

// A parameter's "default": a number (float, int) or true/false (bool).
struct ParameterDefault {
    // Set by the codec's Read. While it is false, ReadParameters skips its default checks and
    // leaves the definition's own initial values alone.
    bool present = false;
    bool isBool = false;
    // Kept as a double so the whole-number test for int parameters runs on the value before it is
    // narrowed to float.
    double number = 0.0;
    bool flag = false;
};

}  // namespace

// A specialisation has to sit in a namespace that encloses its template, so the unnamed namespace
// closes before it and reopens after. It also has to come before ParameterRecord, whose field list
// uses it.
template <>
struct JsonCodec<ParameterDefault> {
    static void Write(const ParameterDefault& d, ordered_json& j, JsonWriter&) {
        if (d.isBool) j = d.flag;
        else j = d.number;
    }
    static void Read(ParameterDefault& d, const ordered_json& j, JsonReader& r) {
        // Set even when the value turns out to have the wrong kind; the reader's error then makes
        // Parse stop before the default is looked at.
        d.present = true;
        if (j.is_boolean()) {
            d.isBool = true;
            d.flag = j.get<bool>();
        } else if (j.is_number()) {
            d.number = j.get<double>();
        } else {
            r.Error("expected a number or true or false");
        }
    }
};

namespace {

// The type stays as text here so that ReadParameters can report an unknown word together with its
// place in the file.
struct ParameterRecord {
    std::string name;
    std::string type;
    ParameterDefault defaultValue;
    template <class V> void Fields(V& v) { v("name", name); v("type", type); v("default", defaultValue); }
};

struct MaskRecord {
    std::string name;
    std::vector<std::string> bodyParts;
    template <class V> void Fields(V& v) { v("name", name); v("bodyParts", bodyParts); }
};

struct EventRecord {
    float time = 0.0f;
    std::string function;
    template <class V> void Fields(V& v) { v("time", time); v("function", function); }
};

struct MotionRecord {
    float threshold = 0.0f;
    std::string clip;
    float length = 0.0f;
    template <class V> void Fields(V& v) { v("threshold", threshold); v("clip", clip); v("length", length); }
};

struct BlendRecord {
    std::string parameter;
    std::vector<MotionRecord> motions;
    template <class V> void Fields(V& v) { v("parameter", parameter); v("motions", motions); }
};

struct StateRecord {
    std::string name;
    std::string clip;
    // Doubles as "not given": ReadState refuses 0 for a plain state and anything but 0 for a state
    // with a blend.
    float length = 0.0f;
    bool loop = false;
    float speed = 1.0f;
    std::vector<EventRecord> events;
    // Its presence alone decides which branch ReadState takes, so an empty blend object still
    // counts as a blend and is reported for having no motions.
    std::optional<BlendRecord> blend;
    template <class V> void Fields(V& v) {
        v("name", name);
        v("clip", clip);
        v("length", length);
        v("loop", loop);
        v("speed", speed);
        v("events", events);
        v("blend", blend);
    }
};

struct ConditionRecord {
    std::string parameter;
    std::string mode;
    float threshold = 0.0f;
    template <class V> void Fields(V& v) { v("parameter", parameter); v("mode", mode); v("threshold", threshold); }
};

struct TransitionRecord {
    // A state's name, or "*" for any state.
    std::string from;
    std::string to;
    std::vector<ConditionRecord> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float fade = 0.0f;
    template <class V> void Fields(V& v) {
        v("from", from);
        v("to", to);
        v("conditions", conditions);
        v("hasExitTime", hasExitTime);
        v("exitTime", exitTime);
        v("fade", fade);
    }
};

struct LayerRecord {
    std::string name;
    float weight = 1.0f;
    std::string mask;
    // When empty, ReadLayers does no lookup and the layer keeps the index AnimatorLayerDef starts
    // with.
    std::string defaultState;
    std::vector<StateRecord> states;
    std::vector<TransitionRecord> transitions;
    template <class V> void Fields(V& v) {
        v("name", name);
        v("weight", weight);
        v("mask", mask);
        v("defaultState", defaultState);
        v("states", states);
        v("transitions", transitions);
    }
};

struct ControllerRecord {
    std::vector<ParameterRecord> parameters;
    std::vector<MaskRecord> masks;
    std::vector<LayerRecord> layers;
    template <class V> void Fields(V& v) { v("parameters", parameters); v("masks", masks); v("layers", layers); }
};

// ---- turning the records into a controller, checking what the field lists cannot ----

class Checker {
public:
    // Holds references to both arguments, so the file label and the error list must outlive the
    // checker. Parse keeps it as a local, which ensures that.
    Checker(const std::string& file, std::vector<std::string>& errors) : file_(file), errors_(errors) {}
    void Error(const std::string& path, const std::string& what) {
        errors_.push_back(file_ + ": " + path + ": " + what);
        ok_ = false;
    }
    // Tracks this checker's own errors instead of testing whether the list is empty, since the
    // caller may pass in a list that already has entries.
    bool ok() const { return ok_; }

private:
    const std::string& file_;
    std::vector<std::string>& errors_;
    bool ok_ = true;
};

// Builds the slash-separated path used in messages: At("/layers", 2) + "/name" gives
// "/layers/2/name".
std::string At(const std::string& path, std::size_t index) { return path + "/" + std::to_string(index); }

void ReadParameters(const ControllerRecord& rec, AnimatorController& out, Checker& check) {
    for (std::size_t i = 0; i < rec.parameters.size(); ++i) {
        // The duplicate test searches only the parameters already pushed, so of two with the same
        // name the later one is reported. With the same name at 0 and 2, the message points to
        // /parameters/2/name.
        const ParameterRecord& p = rec.parameters[i];
        const std::string path = At("/parameters", i);
        AnimatorParameterDef def;
        def.name = p.name;
        if (p.name.empty()) check.Error(path + "/name", "a parameter needs a name");
        else if (out.FindParameter(p.name) >= 0) check.Error(path + "/name", "a second parameter \"" + p.name + "\"");
        if (p.type == "float") def.type = AnimatorParameterType::Float;
        else if (p.type == "int") def.type = AnimatorParameterType::Int;
        else if (p.type == "bool") def.type = AnimatorParameterType::Bool;
        else if (p.type == "trigger") def.type = AnimatorParameterType::Trigger;
        else check.Error(path + "/type", "expected \"float\", \"int\", \"bool\" or \"trigger\"");
        // An int default passes only if rounding down leaves it unchanged: 3.0 is accepted, while
        // 2.5 becomes 2 and is reported. The kind is compared first, so true for an int gets the
        // "expected a number" message instead.
        if (p.defaultValue.present) {
            const bool wantsBool = def.type == AnimatorParameterType::Bool;
            if (def.type == AnimatorParameterType::Trigger)
                check.Error(path + "/default", "a trigger starts unset and has no default");
            else if (wantsBool != p.defaultValue.isBool)
                check.Error(path + "/default", wantsBool ? "expected true or false" : "expected a number");
            else if (def.type == AnimatorParameterType::Int && p.defaultValue.number != std::floor(p.defaultValue.number))
                check.Error(path + "/default", "expected an integer");
            // Both values are copied whatever the type; the one the file did not give is still 0
            // or false from ParameterDefault.
            def.defaultFloat = static_cast<float>(p.defaultValue.number);
            def.defaultBool = p.defaultValue.flag;
        }
        // Pushed even after an error, so indices keep matching the file and later references to
        // this name do not raise further errors.
        out.parameters.push_back(def);
    }
}

void ReadMasks(const ControllerRecord& rec, AnimatorController& out, Checker& check) {
    for (std::size_t i = 0; i < rec.masks.size(); ++i) {
        const MaskRecord& m = rec.masks[i];
        if (m.name.empty()) check.Error(At("/masks", i) + "/name", "a mask needs a name");
        else if (out.FindMask(m.name) >= 0) check.Error(At("/masks", i) + "/name", "a second mask \"" + m.name + "\"");
        out.masks.push_back({m.name, m.bodyParts});
    }
}

// Needs the controller's parameters to be filled in already, because a blend stores its parameter
// as an index. It always returns a definition, even a faulty one; the caller learns of errors only
// through the checker.
AnimatorStateDef ReadState(const StateRecord& s, const std::string& path, const AnimatorController& controller,
                           Checker& check) {
    AnimatorStateDef def;
    def.name = s.name;
    def.loop = s.loop;
    def.speed = s.speed;
    if (s.name.empty()) check.Error(path + "/name", "a state needs a name");
    if (s.blend) {
        if (s.length != 0.0f || !s.clip.empty())
            check.Error(path, "a blend takes its clips and lengths from its motions, not \"clip\" or \"length\"");
        def.blendParameter = controller.FindParameter(s.blend->parameter);
        // The negative index is tested first, since the second half of the condition would
        // otherwise index the vector with -1. The 0 set below is only a placeholder, as the error
        // already dooms the controller.
        if (def.blendParameter < 0 || controller.parameters[def.blendParameter].type != AnimatorParameterType::Float) {
            check.Error(path + "/blend/parameter", "\"" + s.blend->parameter + "\" is not a float parameter");
            def.blendParameter = 0;
        }
        if (s.blend->motions.empty()) check.Error(path + "/blend/motions", "a blend needs at least one motion");
        // Thresholds must rise strictly, so 0, 1, 1 is reported at motion 2. The first motion has
        // no predecessor and is exempt from that test.
        for (std::size_t m = 0; m < s.blend->motions.size(); ++m) {
            const MotionRecord& motion = s.blend->motions[m];
            const std::string at = At(path + "/blend/motions", m);
            if (!(motion.length > 0.0f)) check.Error(at + "/length", "a clip's length must be above 0 seconds");
            if (motion.clip.empty()) check.Error(at + "/clip", "a motion needs a clip name");
            if (m > 0 && !(motion.threshold > s.blend->motions[m - 1].threshold))
                check.Error(at + "/threshold", "thresholds must rise from one motion to the next");
            def.motions.push_back({motion.threshold, motion.clip, motion.length});
        }
    } else {
        // A state without a clip name plays the clip named like itself, so "Run" with no clip uses
        // "Run".
        def.clip = s.clip.empty() ? s.name : s.clip;
        def.length = s.length;
        // Written as a negated comparison so that NaN, which fails every ordering test, is refused
        // along with 0 and negative lengths.
        if (!(s.length > 0.0f)) check.Error(path + "/length", "a clip's length must be above 0 seconds");
    }
    for (std::size_t e = 0; e < s.events.size(); ++e) {
        const EventRecord& event = s.events[e];
        if (!(event.time >= 0.0f && event.time <= 1.0f))
            check.Error(At(path + "/events", e) + "/time", "an event's normalised time must be from 0 to 1");
        if (event.function.empty()) check.Error(At(path + "/events", e) + "/function", "an event needs a method name");
        def.events.push_back({event.time, event.function});
    }
    // Sorted only after the checks, so error paths carry the positions in the file. The stable
    // sort keeps events at equal times in file order: times 0.5, 0.2, 0.5 become 0.2, then the two
    // at 0.5 as written.
    std::stable_sort(def.events.begin(), def.events.end(),
                     [](const AnimationEventDef& a, const AnimationEventDef& b) { return a.time < b.time; });
    return def;
}

// Decides which tests make sense for a parameter type. Equality is limited to ints, and a trigger
// can only be tested for being set, so ifNot on one is refused.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    switch (mode) {
        case AnimatorConditionMode::If: return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
        case AnimatorConditionMode::IfNot: return type == AnimatorParameterType::Bool;
        case AnimatorConditionMode::Greater:
        case AnimatorConditionMode::Less: return type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
        case AnimatorConditionMode::Equals:
        case AnimatorConditionMode::NotEqual: return type == AnimatorParameterType::Int;
    }
    // Reached only by a value outside the enumerators, which then fits nothing.
    return false;
}

// Expects the layer's states to be complete, because both ends are stored as indices into them.
AnimatorTransitionDef ReadTransition(const TransitionRecord& t, const std::string& path, const AnimatorLayerDef& layer,
                                     const AnimatorController& controller, Checker& check) {
    AnimatorTransitionDef def;
    def.hasExitTime = t.hasExitTime;
    def.exitTime = t.exitTime;
    def.fade = t.fade;
    // For "*" the lookup is skipped, leaving the definition's initial value to stand for any
    // state.
    if (t.from != "*") {
        def.from = layer.FindState(t.from);
        if (def.from < 0) check.Error(path + "/from", "no state \"" + t.from + "\" in the layer (\"*\" is any state)");
    }
    def.to = layer.FindState(t.to);
    if (def.to < 0) {
        check.Error(path + "/to", "no state \"" + t.to + "\" in the layer");
        def.to = 0;
    }
    if (!(t.fade >= 0.0f)) check.Error(path + "/fade", "a fade cannot be below 0 seconds");
    if (!(t.exitTime >= 0.0f)) check.Error(path + "/exitTime", "an exit time cannot be below 0");
    // Without either one, nothing would say when the transition should fire.
    if (t.conditions.empty() && !t.hasExitTime)
        check.Error(path, "a transition needs conditions, an exit time or both");
    static const std::map<std::string, AnimatorConditionMode> modes = {
        {"if", AnimatorConditionMode::If},           {"ifNot", AnimatorConditionMode::IfNot},
        {"greater", AnimatorConditionMode::Greater}, {"less", AnimatorConditionMode::Less},
        {"equals", AnimatorConditionMode::Equals},   {"notEqual", AnimatorConditionMode::NotEqual},
    };
    for (std::size_t c = 0; c < t.conditions.size(); ++c) {
        const ConditionRecord& cond = t.conditions[c];
        const std::string at = At(path + "/conditions", c);
        AnimatorConditionDef condition;
        condition.threshold = cond.threshold;
        condition.parameter = controller.FindParameter(cond.parameter);
        auto mode = modes.find(cond.mode);
        // The order of these branches matters: the parameter index is known to be valid before
        // ModeFits reads that parameter's type, and the mode iterator is checked before it is
        // dereferenced. Each condition therefore reports at most one problem, the first found.
        if (condition.parameter < 0) {
            check.Error(at + "/parameter", "no parameter \"" + cond.parameter + "\"");
            condition.parameter = 0;
        } else if (mode == modes.end()) {
            check.Error(at + "/mode", "expected \"if\", \"ifNot\", \"greater\", \"less\", \"equals\" or \"notEqual\"");
        } else if (!ModeFits(mode->second, controller.parameters[condition.parameter].type)) {
            check.Error(at + "/mode", "\"" + cond.mode + "\" does not fit the parameter \"" + cond.parameter + "\"");
        } else {
            condition.mode = mode->second;
        }
        def.conditions.push_back(condition);
    }
    return def;
}

void ReadLayers(const ControllerRecord& rec, AnimatorController& out, Checker& check) {
    if (rec.layers.empty()) check.Error("/layers", "a controller needs at least one layer");
    for (std::size_t i = 0; i < rec.layers.size(); ++i) {
        const LayerRecord& l = rec.layers[i];
        const std::string path = At("/layers", i);
        AnimatorLayerDef layer;
        layer.name = l.name;
        layer.weight = l.weight;
        if (l.name.empty()) check.Error(path + "/name", "a layer needs a name");
        else if (out.FindLayer(l.name) >= 0) check.Error(path + "/name", "a second layer \"" + l.name + "\"");
        if (!(l.weight >= 0.0f && l.weight <= 1.0f)) check.Error(path + "/weight", "a layer's weight is from 0 to 1");
        if (!l.mask.empty()) {
            layer.mask = out.FindMask(l.mask);
            if (layer.mask < 0) check.Error(path + "/mask", "no mask \"" + l.mask + "\"");
        }
        if (l.states.empty()) check.Error(path + "/states", "a layer needs at least one state");
        for (std::size_t s = 0; s < l.states.size(); ++s) {
            AnimatorStateDef state = ReadState(l.states[s], At(path + "/states", s), out, check);
            // Runs before the push, otherwise the state would find itself and every name would
            // count as a duplicate. Empty names are left out because ReadState has already
            // reported them.
            if (!state.name.empty() && layer.FindState(state.name) >= 0)
                check.Error(At(path + "/states", s) + "/name", "a second state \"" + state.name + "\" in the layer");
            layer.states.push_back(std::move(state));
        }
        // Resolved after the state loop, so the default may be any state in the list, not just an
        // earlier one.
        if (!l.defaultState.empty()) {
            layer.defaultState = layer.FindState(l.defaultState);
            if (layer.defaultState < 0) {
                check.Error(path + "/defaultState", "no state \"" + l.defaultState + "\" in the layer");
                layer.defaultState = 0;
            }
        }
        // Comes last in the layer so a transition can lead to a state listed further down, or two
        // states can lead to each other.
        for (std::size_t t = 0; t < l.transitions.size(); ++t)
            layer.transitions.push_back(ReadTransition(l.transitions[t], At(path + "/transitions", t), layer, out, check));
        out.layers.push_back(std::move(layer));
    }
}

// A function-local static is built on first use, so a lookup made during another file's static
// initialisation still finds a constructed map.
std::map<std::string, std::unique_ptr<AnimatorController>>& Cache() {
    // Keyed by the file's full path, so a test that moves the content root reads its own files.
    static std::map<std::string, std::unique_ptr<AnimatorController>> cache;
    return cache;
}

}  // namespace

// Returns the first match or -1. ReadLayers also calls it on a layer still being filled, where it
// sees only the states pushed so far.
int AnimatorLayerDef::FindState(const std::string& name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(const std::string& name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindMask(const std::string& name) const {
    for (std::size_t i = 0; i < masks.size(); ++i)
        if (masks[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindLayer(const std::string& name) const {
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == name) return static_cast<int>(i);
    return -1;
}

// The file argument serves only as a label in messages; nothing is read from disk here. Errors are
// appended to the caller's list, and the result has no name until Find sets it.
std::optional<AnimatorController> AnimatorControllerLibrary::Parse(const std::string& text, const std::string& file,
                                                                   std::vector<std::string>& errors) {
    ordered_json j;
    if (!ContentBuilder::Parse(text, file, j, errors)) return std::nullopt;
    ControllerRecord record;
    JsonReader reader(j, JsonReader::Mode::Strict);
    reader.ReadRecord(record, j);
    // Stops before the conversion when the field lists were not met, since checking half-read
    // records would pile misleading errors on top of the real ones.
    if (!reader.ok()) {
        for (const std::string& e : reader.errors()) errors.push_back(file + ": " + e);
        return std::nullopt;
    }
    AnimatorController controller;
    Checker check(file, errors);
    ReadParameters(record, controller, check);
    ReadMasks(record, controller, check);
    ReadLayers(record, controller, check);
    if (!check.ok()) return std::nullopt;
    return controller;
}

// Returns a pointer owned by the cache, or null with the reasons appended to errors. Later calls
// with the same content root and name get the same pointer.
const AnimatorController* AnimatorControllerLibrary::Find(const std::string& name, std::vector<std::string>& errors) {
    const std::string file = "animators/" + name + ".json";
    const fs::path path = Services::ContentRoot() / file;
    // A hit skips the disk entirely, so changes made to a file after its first successful load are
    // not picked up. Failed loads are not stored, so those are tried again on the next call.
    auto cached = Cache().find(path.string());
    if (cached != Cache().end()) return cached->second.get();
    // With an error code passed, is_regular_file returns false for a missing path instead of
    // throwing.
    std::error_code error;
    if (name.empty() || name.find("..") != std::string::npos || name.front() == '/' ||
        !fs::is_regular_file(path, error)) {
        errors.push_back(file + ": no such animator controller in the content folder");
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
        errors.push_back(file + ": cannot be read");
        return nullptr;
    }
    std::optional<AnimatorController> controller = Parse(text.str(), file, errors);
    if (!controller) return nullptr;
    controller->name = name;
    // The entry is created only once parsing has succeeded; creating it earlier would leave a null
    // pointer behind that the next lookup would return as a hit.
    auto& slot = Cache()[path.string()];
    slot = std::make_unique<AnimatorController>(std::move(*controller));
    return slot.get();
}

// Null or an empty string clears the reference. On any other failure the old name and pointer both
// stay, so the two do not drift apart.
void JsonCodec<AnimatorControllerName>::Read(AnimatorControllerName& c, const ordered_json& j, JsonReader& r) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
        c = {};
        return;
    }
    if (!j.is_string()) {
        r.Error("expected an animator controller name");
        return;
    }
    std::vector<std::string> errors;
    const AnimatorController* controller = AnimatorControllerLibrary::Find(j.get<std::string>(), errors);
    if (!controller) {
        for (const std::string& e : errors) r.Error(e);
        return;
    }
    // Name and pointer are set together, after the lookup has succeeded. The pointer is borrowed
    // from the library's cache and is not to be deleted.
    c.name = j.get<std::string>();
    c.controller = controller;
}

}  // namespace engine
