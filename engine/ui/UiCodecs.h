#pragma once
// Content codecs of the UI's field types.
//
// Color: read from "#RRGGBB", "#RRGGBBAA", "#RGB", "#RGBA", a colour name ("white", "red", …,
// as rich text knows them) or an array of 3 or 4 numbers in 0..1 (alpha 1 when absent);
// written as [r, g, b, a] so copies keep it exactly.
//
// Named enumerations (text alignment, canvas render mode, image type, …) are read from their
// name ("MiddleCenter") or their number and written as the name.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/render/DrawList.h"
#include "engine/render/RichText.h"

namespace engine {

struct Color : glm::vec4 {
    Color() : glm::vec4(1.0f) {}
    Color(float r, float g, float b, float a = 1.0f) : glm::vec4(r, g, b, a) {}
    Color(const glm::vec4& v) : glm::vec4(v) {}
};

template <>
struct JsonCodec<Color> {
    static void Write(const Color& v, ordered_json& j, JsonWriter& w) {
        JsonCodec<glm::vec4>::Write(v, j, w);
    }
    static void Read(Color& v, const ordered_json& j, JsonReader& r) {
        if (j.is_string()) {
            if (auto c = ParseColor(j.get<std::string>())) v = *c;
            else r.Error("expected a colour (#RRGGBB, #RRGGBBAA or a colour name)");
            return;
        }
        if (j.is_array() && j.size() == 3) {
            glm::vec3 rgb = v;
            const std::size_t before = r.errorCount();
            JsonCodec<glm::vec3>::Read(rgb, j, r);
            if (r.errorCount() == before) v = glm::vec4(rgb, 1.0f);
            return;
        }
        if (!j.is_array() || j.size() != 4) {
            r.Error("expected a colour: text or an array of 3 or 4 numbers");
            return;
        }
        glm::vec4 rgba = v;
        JsonCodec<glm::vec4>::Read(rgba, j, r);
        v = rgba;
    }
};

// Specialise NamedEnumCodec's table through `EnumNames<T>::names`.
template <class T>
struct EnumNames;

template <class T>
struct NamedEnumCodec {
    static void Write(const T& v, ordered_json& j, JsonWriter&) {
        for (const auto& [value, name] : EnumNames<T>::names) {
            if (value == v) {
                j = name;
                return;
            }
        }
        j = static_cast<long long>(v);
    }
    static void Read(T& v, const ordered_json& j, JsonReader& r) {
        if (j.is_string()) {
            const std::string text = j.get<std::string>();
            for (const auto& [value, name] : EnumNames<T>::names) {
                if (text == name) {
                    v = value;
                    return;
                }
            }
        } else if (j.is_number_integer()) {
            if (const std::optional<long long> n = WholeNumberAs<long long>(j)) {
                for (const auto& [value, name] : EnumNames<T>::names) {
                    if (static_cast<long long>(value) == *n) {
                        v = value;
                        return;
                    }
                }
            }
        }
        std::string expected;
        for (const auto& [value, name] : EnumNames<T>::names) expected += (expected.empty() ? "" : ", ") + std::string(name);
        r.Error("expected one of " + expected);
    }
};

template <>
struct EnumNames<TextAlign> {
    static inline const std::vector<std::pair<TextAlign, const char*>> names = {
        {TextAlign::UpperLeft, "UpperLeft"},     {TextAlign::UpperCenter, "UpperCenter"},
        {TextAlign::UpperRight, "UpperRight"},   {TextAlign::MiddleLeft, "MiddleLeft"},
        {TextAlign::MiddleCenter, "MiddleCenter"}, {TextAlign::MiddleRight, "MiddleRight"},
        {TextAlign::LowerLeft, "LowerLeft"},     {TextAlign::LowerCenter, "LowerCenter"},
        {TextAlign::LowerRight, "LowerRight"}};
};
template <> struct JsonCodec<TextAlign> : NamedEnumCodec<TextAlign> {};

// Where a box of `size` sits inside `area` for an alignment (the 3 × 3 of TextAlign).
inline glm::vec2 AlignIn(glm::vec2 areaMin, glm::vec2 areaSize, glm::vec2 size, TextAlign align) {
    const int i = static_cast<int>(align);
    const float fx = static_cast<float>(i % 3) * 0.5f;          // 0 left, 0.5 centre, 1 right
    const float fy = 1.0f - static_cast<float>(i / 3) * 0.5f;   // 1 upper, 0.5 middle, 0 lower
    return areaMin + (areaSize - size) * glm::vec2(fx, fy);
}

}  // namespace engine
