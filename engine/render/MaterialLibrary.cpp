/*
 * Reads materials from JSON, writes them back, and keeps those loaded from content files in a
 * process-wide cache. Find checks the name, tries the cache, then reads and parses the file and
 * passes it to FromJson, which also serves inline materials. Failures are appended to the caller's
 * error list and yield no material. Only successful reads are cached, so a missing or bad file is
 * tried again on the next request.
 */
#include "engine/render/MaterialLibrary.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/JsonText.h"
#include "engine/core/Services.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// Keyed by the file's full path, so a test that moves the content root reads its own files.
std::map<std::string, Material>& Cache() {
    // Built on the first call and shared by all later ones; there is no locking around it.
    static std::map<std::string, Material> cache;
    return cache;
}

}  // namespace

std::optional<Material> MaterialLibrary::FromJson(const ordered_json& j, const std::string& where,
                                                  std::vector<std::string>& errors) {
    // The caller's list may already hold errors from elsewhere, so success is judged by whether
    // this call added some, not by the list being empty.
    const size_t before = errors.size();
    auto error = [&](const std::string& place, const std::string& what) { errors.push_back(where + place + ": " + what); };
    if (!j.is_object()) {
        error("/", "expected an object");
        return std::nullopt;
    }
    Material m;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const ordered_json& v = it.value();
        const std::string place = "/" + key;
        if (key == "shader") {
            if (!v.is_string()) error(place, "expected a shader name");
            else if (!FindShader(v.get<std::string>())) error(place, "unknown shader \"" + v.get<std::string>() + "\"");
            else m.SetShader(*FindShader(v.get<std::string>()));
        } else if (key == "color") {
            bool good = v.is_array() && (v.size() == 3 || v.size() == 4);
            // Checks every component before any is stored and stops at the first bad one, which
            // makes the dereference in the copy loop below valid.
            for (size_t k = 0; good && k < v.size(); ++k) good = FloatNumberOf(v[k]).has_value();
            if (!good) {
                error(place, "expected three or four numbers");
                continue;
            }
            for (size_t k = 0; k < v.size(); ++k) m.color[static_cast<int>(k)] = *FloatNumberOf(v[k]);
            // [1, 0, 0] thus becomes opaque red, (1, 0, 0, 1).
            if (v.size() == 3) m.color.a = 1.0f;
        } else if (key == "texture") {
            if (!v.is_string()) error(place, "expected a texture name");
            else m.mainTexture = v.get<std::string>();
        } else if (key == "floats") {
            if (!v.is_object()) {
                error(place, "expected an object of numbers");
                continue;
            }
            for (auto f = v.begin(); f != v.end(); ++f) {
                // A missing result has two causes, told apart below: the value is not a number at
                // all, or it is one that a float cannot hold.
                const std::optional<float> number = FloatNumberOf(f.value());
                if (!f.value().is_number()) error(place + "/" + f.key(), "expected a number");
                else if (!number) error(place + "/" + f.key(), f.value().dump() + " is out of range for a float");
                else m.SetFloat(f.key(), *number);
            }
        } else {
            error(place, "unknown member");
        }
    }
    // Bad members do not stop the loop, so one read reports the problems of all members before the
    // material is refused.
    if (errors.size() != before) return std::nullopt;
    return m;
}

// The name is left out, since FromJson would reject it as an unknown member; the JsonCodec writes
// a named material as its name instead. Texture and floats appear only when set.
ordered_json MaterialLibrary::ToJson(const Material& m) {
    ordered_json j = ordered_json::object();
    j["shader"] = ShaderName(m.shader());
    j["color"] = {FloatToJsonDouble(m.color.r), FloatToJsonDouble(m.color.g), FloatToJsonDouble(m.color.b),
                  FloatToJsonDouble(m.color.a)};
    if (!m.mainTexture.empty()) j["texture"] = m.mainTexture;
    if (!m.floats().empty()) {
        ordered_json floats = ordered_json::object();
        for (const auto& [name, value] : m.floats()) floats[name] = FloatToJsonDouble(value);
        j["floats"] = floats;
    }
    return j;
}

std::optional<Material> MaterialLibrary::Find(const std::string& name, std::vector<std::string>& errors) {
    const std::string file = "materials/" + name + ".json";
    // The name becomes part of a file path, so one with a slash or two dots is refused before the
    // cache or disk is touched.
    if (name.empty() || name.find("..") != std::string::npos || name.find('/') != std::string::npos) {
        errors.push_back(file + ": not a material name");
        return std::nullopt;
    }
    const fs::path path = Services::ContentRoot() / file;
    // Returns a copy, so changing the result does not alter the cached material. A file edited
    // after its first read is not seen until Clear.
    if (auto cached = Cache().find(path.string()); cached != Cache().end()) return cached->second;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.push_back(file + ": no such material in the content folder");
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    ordered_json j;
    std::string error;
    if (!ParseJson(text.str(), j, error)) {
        errors.push_back(file + ": not valid JSON: " + error);
        return std::nullopt;
    }
    // The prefix joins the place inside the file, giving messages such as "materials/Sand.json:
    // /color: expected three or four numbers".
    std::optional<Material> m = FromJson(j, file + ": ", errors);
    if (!m) return std::nullopt;
    // Set before caching so that later copies carry it too; without it a material would be written
    // back inline instead of by name.
    m->name = name;
    Cache()[path.string()] = *m;
    return m;
}

// Materials already handed out are copies and stay valid; the next Find of each name reads its
// file again.
void MaterialLibrary::Clear() { Cache().clear(); }

}  // namespace engine
