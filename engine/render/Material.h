#pragma once
// What a renderer draws a mesh with: a shader picked by name, a colour, a main texture and
// named float properties the shader reads.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace engine {

// The shaders the drawing knows.
//   Toon           banded diffuse light with a rim
//   ToonGreyscale  the toon look, its colour pulled toward grey by "_Saturation"
//                  (0 = fully grey, 1 = the material's own colour)
//   Greyscale      plain diffuse light, in grey
//   Water          the toon look on a surface whose vertices rise and fall with noise over time,
//                  each face shaded flat; its waves are the properties of WaterWaves.h
enum class ShaderKind { Toon, ToonGreyscale, Greyscale, Water };

// "Toon", "ToonGreyscale", "Greyscale", "Water"; nothing for any other name.
std::optional<ShaderKind> FindShader(std::string_view name);
const char* ShaderName(ShaderKind kind);

inline constexpr const char* kSaturationProperty = "_Saturation";

class Material {
public:
    Material() = default;
    explicit Material(ShaderKind kind, const glm::vec4& colour = glm::vec4(1.0f));

    // Looks the shader up by name. An unknown name is refused with an error in the log naming
    // it, and the material keeps the shader it had. Choosing ToonGreyscale gives the material
    // a "_Saturation" of 0 unless it already has one.
    bool SetShader(std::string_view name);
    void SetShader(ShaderKind kind);
    ShaderKind shader() const { return shader_; }

    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    float GetFloat(const std::string& name, float fallback = 0.0f) const;
    bool HasFloat(const std::string& name) const { return floats_.count(name) != 0; }
    const std::map<std::string, float>& floats() const { return floats_; }

    // Linear RGBA; alpha below 1 draws the mesh blended after the opaque ones.
    glm::vec4 color{1.0f};
    // A texture name the window resolves; empty for none (the colour alone).
    std::string mainTexture;
    // The content name it was read from (content/materials/NAME.json); empty for one made in
    // code or written inline in a scene.
    std::string name;

private:
    ShaderKind shader_ = ShaderKind::Toon;
    std::map<std::string, float> floats_;
};

}  // namespace engine
