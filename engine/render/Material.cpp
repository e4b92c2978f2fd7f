/*
 * Maps shader names to kinds and back, and keeps a material's shader and float properties
 * consistent. Construction and the by-name SetShader both end in the by-kind SetShader, the one
 * place that supplies the saturation default. A new shader kind needs an entry in both FindShader
 * and ShaderName.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"

namespace engine {

std::optional<ShaderKind> FindShader(std::string_view name) {
    if (name == "Toon") return ShaderKind::Toon;
    if (name == "ToonGreyscale") return ShaderKind::ToonGreyscale;
    if (name == "Greyscale") return ShaderKind::Greyscale;
    if (name == "Water") return ShaderKind::Water;
    return std::nullopt;
}

const char* ShaderName(ShaderKind kind) {
    switch (kind) {
        case ShaderKind::Toon: return "Toon";
        case ShaderKind::ToonGreyscale: return "ToonGreyscale";
        case ShaderKind::Greyscale: return "Greyscale";
        case ShaderKind::Water: return "Water";
    }
    // Reached only by a value outside the enum.
    return "Toon";
}

Material::Material(ShaderKind kind, const glm::vec4& colour) : color(colour) { SetShader(kind); }

bool Material::SetShader(std::string_view name) {
    std::optional<ShaderKind> kind = FindShader(name);
    if (!kind) {
        LogError("Material: unknown shader \"" + std::string(name) + "\"; keeping " + ShaderName(shader_));
        return false;
    }
    SetShader(*kind);
    return true;
}

void Material::SetShader(ShaderKind kind) {
    shader_ = kind;
    // Only a missing saturation is filled in, so a value set before the shader was chosen
    // survives, and one set afterwards simply replaces the 0.
    if (kind == ShaderKind::ToonGreyscale && !HasFloat(kSaturationProperty)) floats_[kSaturationProperty] = 0.0f;
}

float Material::GetFloat(const std::string& name, float fallback) const {
    // Uses find because indexing would insert the missing name, which a const method cannot do.
    auto it = floats_.find(name);
    return it == floats_.end() ? fallback : it->second;
}

}  // namespace engine
