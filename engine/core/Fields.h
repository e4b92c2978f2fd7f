#pragma once
// Field lists: every record and component declares its fields once,
//
//     template <class V> void Fields(V& v) { v("playerId", playerId); v("playerLevel", playerLevel); }
//
// and that one list serves saved JSON, scene content and copies of live objects. The two
// visitors here walk such a list against an ordered_json value: JsonWriter fills one in
// declaration order, JsonReader sets every member present in it. (Copies walk it without JSON:
// engine/scene/FieldCopy.h.)
//
// How one C++ type maps to JSON is a JsonCodec<T> specialisation; this header holds the codecs
// of the basic types, other headers add theirs (object references, date-times, colours).

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/DecimalText.h"
#include "engine/core/EnumRange.h"

namespace engine {

using ordered_json = nlohmann::ordered_json;

class JsonWriter;
class JsonReader;
class GameObject;

// Turns object references into content ids and back. Reading a scene or a template supplies
// one; saved records have none (a reference then writes null and reads as empty).
class RefContext {
public:
    virtual ~RefContext() = default;
    // The JSON that names `target` (never null here) in the text being written.
    virtual ordered_json IdOf(const GameObject& target) = 0;
    // The object `id` names (`id` is not null), or null: a bad id is reported to `reader`; a
    // handle to an object that has gone since reads as empty without an error.
    virtual GameObject* Resolve(const ordered_json& id, JsonReader& reader) = 0;
    // Checks that a template name names a template; reports the error to `reader` otherwise.
    virtual void CheckTemplate(const std::string& name, JsonReader& reader) { (void)name; (void)reader; }
};

template <class T, class Enable = void>
struct JsonCodec;  // static void Write(const T&, ordered_json&, JsonWriter&);
                   // static void Read(T&, const ordered_json&, JsonReader&);

template <class T>
concept HasFields = requires(T& t, JsonWriter& w) { t.Fields(w); };

// Writes a field list into a JSON object, members in declaration order.
class JsonWriter {
public:
    explicit JsonWriter(ordered_json& out, RefContext* refs = nullptr) : out_(&out), refs_(refs) {
        if (!out_->is_object()) *out_ = ordered_json::object();
    }

    template <class T>
    void operator()(const char* name, const T& value) {
        ordered_json& slot = (*out_)[name];
        JsonCodec<T>::Write(value, slot, *this);
    }

    RefContext* refs() const { return refs_; }

    // Writes one value of any supported type with this writer's context.
    template <class T>
    void WriteValue(const T& value, ordered_json& slot) {
        JsonCodec<T>::Write(value, slot, *this);
    }

private:
    ordered_json* out_;
    RefContext* refs_;
};

// Reads a field list from a JSON object.
//
// Strict (content): a member that names no field, a value of the wrong kind or a number out of
// its member's range is an error, and the caller refuses the content.
// Lenient (saved records): unknown members are ignored, missing ones keep their defaults, and a
// value of the wrong kind or out of range also leaves its member at its default; each of those
// is reported all the same, so the caller can log it and keep the text aside.
//
// A codec that reports a problem leaves its value as it was. Problems carry the path of the
// member ("/inventory/items/3/value") after the given prefix; the path text is only built for a
// problem.
class JsonReader {
public:
    enum class Mode { Strict, Lenient };

    JsonReader(const ordered_json& in, Mode mode, RefContext* refs = nullptr, std::string where = {})
        : in_(&in), mode_(mode), refs_(refs), where_(std::move(where)) {}

    template <class T>
    void operator()(const char* name, T& value) {
        if (!in_->is_object()) return;
        if (mode_ == Mode::Strict) visited_.push_back(name);
        auto it = in_->find(name);
        if (it == in_->end()) return;
        steps_.push_back({name, 0});
        JsonCodec<T>::Read(value, *it, *this);
        steps_.pop_back();
    }

    // Reads a whole record: its fields, then (strict mode) reports members no field claimed.
    template <class T>
    void ReadRecord(T& record, const ordered_json& in) {
        if (!in.is_object()) {
            Error("expected an object");
            return;
        }
        const ordered_json* outer = in_;
        const std::size_t outerVisited = visited_.size();
        in_ = &in;
        record.Fields(*this);
        if (mode_ == Mode::Strict) {
            for (auto it = in.begin(); it != in.end(); ++it) {
                bool known = false;
                for (std::size_t v = outerVisited; v < visited_.size() && !known; ++v) known = it.key() == visited_[v];
                if (!known) Error("unknown field \"" + it.key() + "\"");
            }
        }
        in_ = outer;
        visited_.resize(outerVisited);
    }

    // Reads the element at `index` of a list (used by list codecs).
    template <class T>
    void ReadItem(T& value, const ordered_json& in, std::size_t index) {
        steps_.push_back({nullptr, index});
        JsonCodec<T>::Read(value, in, *this);
        steps_.pop_back();
    }

    void Error(const std::string& what) {
        problems_.push_back({Path(), what});
        if (problems_.back().path.empty()) atTop_ = true;
    }

    // One problem: where it is after the prefix ("/items/3/value"; empty for the value read
    // itself) and what is wrong.
    struct Problem {
        std::string path;
        std::string what;
    };
    bool ok() const { return problems_.empty(); }
    const std::vector<Problem>& problems() const { return problems_; }
    // "prefix/path/of/member: what", one per problem, in reading order.
    std::vector<std::string> errors() const {
        std::vector<std::string> lines;
        for (const Problem& p : problems_)
            lines.push_back(where_ + (p.path.empty() && where_.empty() ? std::string("/") : p.path) + ": " + p.what);
        return lines;
    }
    std::size_t errorCount() const { return problems_.size(); }
    // True when the value read is itself of the wrong kind (not just some member of it).
    bool refusedAtTop() const { return atTop_; }
    Mode mode() const { return mode_; }
    RefContext* refs() const { return refs_; }
    // The path of the value being read, after the prefix ("/items/3/value"; empty at the top).
    std::string Path() const {
        std::string path;
        for (const Step& s : steps_) {
            path += '/';
            if (s.name) path += s.name;
            else path += std::to_string(s.index);
        }
        return path;
    }

private:
    struct Step {
        const char* name;   // the member's name, or null for a list element
        std::size_t index;  // the element's index when name is null
    };

    const ordered_json* in_;
    Mode mode_;
    RefContext* refs_;
    std::string where_;
    std::vector<Step> steps_;          // from the top to the value being read
    std::vector<const char*> visited_; // (strict) field names of the records being read, innermost last
    std::vector<Problem> problems_;
    bool atTop_ = false;
};

// ---- numbers ----

// The double whose shortest text is the float's own (DecimalText): 0.1f is written 0.1, not
// 0.10000000149011612, and 3.4e38f as 3.4e+38.
inline double FloatToJsonDouble(float f) { return std::strtod(DecimalText(f).c_str(), nullptr); }

// `j` as a T when it is a whole number a T holds (an integer, or a number with nothing after the
// point such as 3.0); none for any other value.
template <class T>
std::optional<T> WholeNumberAs(const ordered_json& j) {
    using Limits = std::numeric_limits<T>;
    if (j.is_number_unsigned()) {
        const std::uint64_t u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(Limits::max())) return std::nullopt;
        return static_cast<T>(u);
    }
    if (j.is_number_integer()) {
        const std::int64_t i = j.get<std::int64_t>();
        if constexpr (Limits::is_signed) {
            if (i < static_cast<std::int64_t>(Limits::min()) || i > static_cast<std::int64_t>(Limits::max()))
                return std::nullopt;
        } else {
            if (i < 0 || static_cast<std::uint64_t>(i) > static_cast<std::uint64_t>(Limits::max())) return std::nullopt;
        }
        return static_cast<T>(i);
    }
    if (j.is_number_float()) {
        const double d = j.get<double>();
        if (!std::isfinite(d) || d != std::trunc(d)) return std::nullopt;
        // Every whole double in [-2^digits, 2^digits) fits a signed T; [0, 2^digits) an unsigned one.
        const double limit = std::ldexp(1.0, Limits::digits);
        const double lowest = Limits::is_signed ? -limit : 0.0;
        if (d < lowest || d >= limit) return std::nullopt;
        return static_cast<T>(d);
    }
    return std::nullopt;
}

// `j` as a float when it is a number a float holds (rounded to the nearest float); none for any
// other value, 1e39 and non-finite numbers included.
inline std::optional<float> FloatNumberOf(const ordered_json& j) {
    if (!j.is_number()) return std::nullopt;
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
    return static_cast<float>(d);
}

// Reports `j` (a number) as out of the range first..last.
template <class T>
void OutOfRange(JsonReader& r, const ordered_json& j, T first, T last) {
    r.Error(j.dump() + " is out of range (" + std::to_string(first) + " to " + std::to_string(last) + ")");
}

// ---- codecs of the basic types ----

template <>
struct JsonCodec<bool> {
    static void Write(const bool& v, ordered_json& j, JsonWriter&) { j = v; }
    static void Read(bool& v, const ordered_json& j, JsonReader& r) {
        if (j.is_boolean()) v = j.get<bool>();
        else r.Error("expected true or false");
    }
};

template <class T>
struct JsonCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Write(const T& v, ordered_json& j, JsonWriter&) { j = v; }
    static void Read(T& v, const ordered_json& j, JsonReader& r) {
        if (!j.is_number() || (j.is_number_float() && j.get<double>() != std::trunc(j.get<double>()))) {
            r.Error("expected an integer");
        } else if (std::optional<T> n = WholeNumberAs<T>(j)) {
            v = *n;
        } else {
            OutOfRange(r, j, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
        }
    }
};

// Enumerations are saved as their numbers, never their names.
template <class T>
struct JsonCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static_assert(requires { EnumRange<T>::first; EnumRange<T>::last; },
                  "an enumeration in a field list declares its values with EnumRange (EnumRange.h)");
    static void Write(const T& v, ordered_json& j, JsonWriter&) { j = static_cast<long long>(v); }
    static void Read(T& v, const ordered_json& j, JsonReader& r) {
        const std::optional<long long> n = WholeNumberAs<long long>(j);
        if (!j.is_number() || (!n && j.is_number_float() && j.get<double>() != std::trunc(j.get<double>()))) {
            r.Error("expected an enumeration number");
        } else if (!n || *n < EnumRange<T>::first || *n > EnumRange<T>::last) {
            OutOfRange(r, j, EnumRange<T>::first, EnumRange<T>::last);
        } else {
            v = static_cast<T>(*n);
        }
    }
};

template <>
struct JsonCodec<float> {
    static void Write(const float& v, ordered_json& j, JsonWriter&) { j = FloatToJsonDouble(v); }
    static void Read(float& v, const ordered_json& j, JsonReader& r) {
        if (!j.is_number()) r.Error("expected a number");
        else if (std::optional<float> f = FloatNumberOf(j)) v = *f;
        else r.Error(j.dump() + " is out of range for a float");
    }
};

template <>
struct JsonCodec<double> {
    static void Write(const double& v, ordered_json& j, JsonWriter&) { j = v; }
    static void Read(double& v, const ordered_json& j, JsonReader& r) {
        if (!j.is_number()) r.Error("expected a number");
        else if (!std::isfinite(j.get<double>())) r.Error("expected a finite number");
        else v = j.get<double>();
    }
};

template <>
struct JsonCodec<std::string> {
    static void Write(const std::string& v, ordered_json& j, JsonWriter&) { j = v; }
    static void Read(std::string& v, const ordered_json& j, JsonReader& r) {
        if (j.is_string()) v = j.get<std::string>();
        else if (j.is_null()) v.clear();
        else r.Error("expected a string");
    }
};

// A text that may be unset (written as null).
template <>
struct JsonCodec<std::optional<std::string>> {
    static void Write(const std::optional<std::string>& v, ordered_json& j, JsonWriter&) {
        if (v) j = *v;
        else j = nullptr;
    }
    static void Read(std::optional<std::string>& v, const ordered_json& j, JsonReader& r) {
        if (j.is_string()) v = j.get<std::string>();
        else if (j.is_null()) v.reset();
        else r.Error("expected a string or null");
    }
};

template <int N, class Vec>
struct VectorCodec {
    static void Write(const Vec& v, ordered_json& j, JsonWriter&) {
        j = ordered_json::array();
        for (int i = 0; i < N; ++i) j.push_back(FloatToJsonDouble(v[i]));
    }
    static void Read(Vec& v, const ordered_json& j, JsonReader& r) {
        if (!j.is_array() || j.size() != static_cast<size_t>(N)) {
            r.Error("expected an array of " + std::to_string(N) + " numbers");
            return;
        }
        for (int i = 0; i < N; ++i) {
            if (!j[i].is_number()) {
                r.Error("expected an array of " + std::to_string(N) + " numbers");
                return;
            }
        }
        Vec read = v;
        const std::size_t before = r.errorCount();
        for (int i = 0; i < N; ++i) r.ReadItem(read[i], j[i], static_cast<std::size_t>(i));
        if (r.errorCount() == before) v = read;
    }
};

template <> struct JsonCodec<glm::vec2> : VectorCodec<2, glm::vec2> {};
template <> struct JsonCodec<glm::vec3> : VectorCodec<3, glm::vec3> {};
template <> struct JsonCodec<glm::vec4> : VectorCodec<4, glm::vec4> {};

// A rotation is written as Euler angles in degrees [x, y, z]; a four-number array is read as a
// quaternion [x, y, z, w].
template <>
struct JsonCodec<glm::quat> {
    static void Write(const glm::quat& q, ordered_json& j, JsonWriter& w) {
        glm::vec3 e = glm::degrees(glm::eulerAngles(q));
        JsonCodec<glm::vec3>::Write(e, j, w);
    }
    static void Read(glm::quat& q, const ordered_json& j, JsonReader& r) {
        const std::size_t before = r.errorCount();
        if (j.is_array() && j.size() == 4) {
            glm::vec4 v{};
            VectorCodec<4, glm::vec4>::Read(v, j, r);
            if (r.errorCount() == before) q = glm::quat(v.w, v.x, v.y, v.z);
            return;
        }
        glm::vec3 e{};
        JsonCodec<glm::vec3>::Read(e, j, r);
        if (r.errorCount() == before) q = glm::quat(glm::radians(e));
    }
};

// A record with a field list is a nested object.
template <class T>
struct JsonCodec<T, std::enable_if_t<HasFields<T>>> {
    static void Write(const T& v, ordered_json& j, JsonWriter& w) {
        j = ordered_json::object();
        JsonWriter inner(j, w.refs());
        const_cast<T&>(v).Fields(inner);
    }
    static void Read(T& v, const ordered_json& j, JsonReader& r) { r.ReadRecord(v, j); }
};

// A record that may be unset (written as null; a missing member keeps it unset).
template <class T>
struct JsonCodec<std::optional<T>, std::enable_if_t<HasFields<T>>> {
    static void Write(const std::optional<T>& v, ordered_json& j, JsonWriter& w) {
        if (v) JsonCodec<T>::Write(*v, j, w);
        else j = nullptr;
    }
    static void Read(std::optional<T>& v, const ordered_json& j, JsonReader& r) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!j.is_object()) {
            r.Error("expected an object or null");
            return;
        }
        T value{};
        JsonCodec<T>::Read(value, j, r);
        v = std::move(value);
    }
};

template <class T>
struct JsonCodec<std::vector<T>> {
    static void Write(const std::vector<T>& v, ordered_json& j, JsonWriter& w) {
        j = ordered_json::array();
        for (const T& item : v) {
            ordered_json slot;
            w.WriteValue(item, slot);
            j.push_back(std::move(slot));
        }
    }
    // An element that does not read keeps a default element in its place, so the positions of
    // the others (ally slots) stay.
    static void Read(std::vector<T>& v, const ordered_json& j, JsonReader& r) {
        if (j.is_null()) {
            v.clear();
            return;
        }
        if (!j.is_array()) {
            r.Error("expected an array");
            return;
        }
        std::vector<T> out;
        out.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            T item{};
            r.ReadItem(item, j[i], i);
            out.push_back(std::move(item));
        }
        v = std::move(out);
    }
};

// ---- whole-record helpers ----

template <class T>
ordered_json ToJsonValue(const T& value, RefContext* refs = nullptr) {
    ordered_json j;
    JsonWriter w(j, refs);
    w.WriteValue(value, j);
    return j;
}

// Compact JSON text: no spaces or line breaks between tokens.
template <class T>
std::string ToJsonText(const T& value) {
    return ToJsonValue(value).dump();
}

}  // namespace engine
