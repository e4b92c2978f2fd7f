#pragma once
// Field lists: every record and component declares its fields once,
//
//     template <class V> void Fields(V& v) { v("playerId", playerId); v("playerLevel", playerLevel); }
//
// and that one list serves saved JSON, scene content and copies of live objects. The two
// visitors here walk such a list against an ordered_json value: JsonWriter fills one in
// declaration order, JsonReader sets every member present in it.
//
// How one C++ type maps to JSON is a JsonCodec<T> specialisation; this header holds the codecs
// of the basic types, other headers add theirs (object references, date-times, colours).

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

namespace engine {

using ordered_json = nlohmann::ordered_json;

class JsonWriter;
class JsonReader;
class GameObject;

// Turns object references into content ids and back. Scene loading, template copies and
// Instantiate supply one; saved records have none (a reference then writes null and reads as
// empty).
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
// Strict (content): a member that names no field, or a value of the wrong kind, is an error.
// Lenient (saved records): unknown members are ignored and missing ones keep their defaults,
// but a value of the wrong kind is still an error, so the caller can keep the text aside.
// Errors carry the path of the member ("/inventory/items/3/value") after the given prefix.
class JsonReader {
public:
    enum class Mode { Strict, Lenient };

    JsonReader(const ordered_json& in, Mode mode, RefContext* refs = nullptr, std::string where = {})
        : in_(&in), mode_(mode), refs_(refs), path_(std::move(where)) {}

    template <class T>
    void operator()(const char* name, T& value) {
        if (!in_->is_object()) return;
        if (mode_ == Mode::Strict) visited_.push_back(name);
        auto it = in_->find(name);
        if (it == in_->end()) return;
        std::string saved = path_;
        path_ += "/";
        path_ += name;
        JsonCodec<T>::Read(value, *it, *this);
        path_ = std::move(saved);
    }

    // Reads a whole record: its fields, then (strict mode) reports members no field claimed.
    template <class T>
    void ReadRecord(T& record, const ordered_json& in) {
        if (!in.is_object()) {
            Error("expected an object");
            return;
        }
        const ordered_json* outer = in_;
        std::vector<std::string> outerVisited = std::move(visited_);
        visited_.clear();
        in_ = &in;
        record.Fields(*this);
        if (mode_ == Mode::Strict) {
            for (auto it = in.begin(); it != in.end(); ++it) {
                bool known = false;
                for (const auto& v : visited_) known = known || v == it.key();
                if (!known) Error("unknown field \"" + it.key() + "\"");
            }
        }
        in_ = outer;
        visited_ = std::move(outerVisited);
    }

    // Reads one value of any supported type at a sub-path (used by list and map codecs).
    template <class T>
    void ReadValue(T& value, const ordered_json& in, const std::string& step) {
        std::string saved = path_;
        path_ += "/";
        path_ += step;
        JsonCodec<T>::Read(value, in, *this);
        path_ = std::move(saved);
    }

    void Error(const std::string& what) {
        errors_.push_back((path_.empty() ? std::string("/") : path_) + ": " + what);
    }

    bool ok() const { return errors_.empty(); }
    const std::vector<std::string>& errors() const { return errors_; }
    Mode mode() const { return mode_; }
    RefContext* refs() const { return refs_; }
    const std::string& path() const { return path_; }

private:
    const ordered_json* in_;
    Mode mode_;
    RefContext* refs_;
    std::string path_;
    std::vector<std::string> visited_;
    std::vector<std::string> errors_;
};

// The shortest decimal text that reads back as the same float, as a double: 0.1f is written
// 0.1, not 0.10000000149011612.
inline double FloatToJsonDouble(float f) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, f);
    *res.ptr = '\0';
    return std::strtod(buf, nullptr);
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
        if (j.is_number_integer()) v = j.get<T>();
        else if (j.is_number_float() && j.get<double>() == static_cast<double>(static_cast<T>(j.get<double>())))
            v = static_cast<T>(j.get<double>());
        else r.Error("expected an integer");
    }
};

// Enumerations are saved as their numbers, never their names.
template <class T>
struct JsonCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    using U = std::underlying_type_t<T>;
    static void Write(const T& v, ordered_json& j, JsonWriter&) { j = static_cast<long long>(static_cast<U>(v)); }
    static void Read(T& v, const ordered_json& j, JsonReader& r) {
        if (j.is_number_integer()) v = static_cast<T>(j.get<long long>());
        else r.Error("expected an enumeration number");
    }
};

template <>
struct JsonCodec<float> {
    static void Write(const float& v, ordered_json& j, JsonWriter&) { j = FloatToJsonDouble(v); }
    static void Read(float& v, const ordered_json& j, JsonReader& r) {
        if (j.is_number()) v = static_cast<float>(j.get<double>());
        else r.Error("expected a number");
    }
};

template <>
struct JsonCodec<double> {
    static void Write(const double& v, ordered_json& j, JsonWriter&) { j = v; }
    static void Read(double& v, const ordered_json& j, JsonReader& r) {
        if (j.is_number()) v = j.get<double>();
        else r.Error("expected a number");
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
        for (int i = 0; i < N; ++i) v[i] = static_cast<float>(j[i].get<double>());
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
        if (j.is_array() && j.size() == 4) {
            glm::vec4 v{};
            VectorCodec<4, glm::vec4>::Read(v, j, r);
            q = glm::quat(v.w, v.x, v.y, v.z);
            return;
        }
        glm::vec3 e{};
        JsonCodec<glm::vec3>::Read(e, j, r);
        q = glm::quat(glm::radians(e));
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
            r.ReadValue(item, j[i], std::to_string(i));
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
