#pragma once
// Materials from content: content/materials/NAME.json, or written inline where a renderer lists
// its materials. Both have the same form, every member optional:
//
//   {"shader": "ToonGreyscale", "color": [1, 0.8, 0.2, 1], "texture": "Sand",
//    "floats": {"_Saturation": 0.4}}
//
// "color" takes three or four numbers (alpha 1 when three). Reading is strict: an unknown
// member, shader or a value of the wrong kind refuses the material, and the error names the file
// and the place ("materials/Sand.json: /shader: unknown shader \"Tun\"").
//
// In scene content a renderer's material is the name of a material file or an inline object:
//   "materials": ["Sand", {"shader": "Toon", "color": [1, 0, 0]}]

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/render/Material.h"

namespace engine {

class MaterialLibrary {
public:
    // The material of that name, read on first use and kept; nothing when it is missing or bad,
    // with the reasons appended to `errors`.
    static std::optional<Material> Find(const std::string& name, std::vector<std::string>& errors);
    static void Clear();

    // Reads the material form above; `where` starts each error ("materials/Sand.json: ").
    static std::optional<Material> FromJson(const ordered_json& j, const std::string& where,
                                            std::vector<std::string>& errors);
    static ordered_json ToJson(const Material& material);
};

// A material in a field list: a name (read from content) or an inline object.
template <>
struct JsonCodec<Material> {
    static void Write(const Material& m, ordered_json& j, JsonWriter&) {
        if (!m.name.empty()) j = m.name;
        else j = MaterialLibrary::ToJson(m);
    }
    static void Read(Material& m, const ordered_json& j, JsonReader& r) {
        std::vector<std::string> errors;
        std::optional<Material> read;
        if (j.is_string()) read = MaterialLibrary::Find(j.get<std::string>(), errors);
        else if (j.is_object()) read = MaterialLibrary::FromJson(j, "inline material: ", errors);
        else errors.push_back("expected a material name or object");
        for (const std::string& e : errors) r.Error(e);
        if (read) m = *read;
    }
};

}  // namespace engine
