#pragma once
// A sprite (by name: content/sprites/NAME.png; empty draws a flat colour) tinted by its colour.
// A Filled image shows fillAmount of itself: Horizontal from the left edge, Vertical from the
// bottom (both cut the sprite, not squeeze it), Radial360 as a clockwise sweep from the top.

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple = 0, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };

template <> struct EnumNames<ImageType> {
    static inline const std::vector<std::pair<ImageType, const char*>> names = {{ImageType::Simple, "Simple"},
                                                                                {ImageType::Filled, "Filled"}};
};
template <> struct JsonCodec<ImageType> : NamedEnumCodec<ImageType> {};
template <> struct EnumNames<FillMethod> {
    static inline const std::vector<std::pair<FillMethod, const char*>> names = {
        {FillMethod::Horizontal, "Horizontal"}, {FillMethod::Vertical, "Vertical"}, {FillMethod::Radial360, "Radial360"}};
};
template <> struct JsonCodec<FillMethod> : NamedEnumCodec<FillMethod> {};

class Image : public Graphic {
    ENGINE_COMPONENT(Image, engine::Graphic)
public:
    std::string sprite;  // texture name; empty for a flat colour
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;  // 0..1, Filled only

    template <class V> void Fields(V& v) {
        Graphic::Fields(v);
        v("sprite", sprite);
        v("imageType", imageType);
        v("fillMethod", fillMethod);
        v("fillAmount", fillAmount);
    }

    void SetFillAmount(float f) { fillAmount = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f); }
};

enum class UiEffectMode { None = 0, Greyscale = 1 };
template <> struct EnumNames<UiEffectMode> {
    static inline const std::vector<std::pair<UiEffectMode, const char*>> names = {{UiEffectMode::None, "None"},
                                                                                   {UiEffectMode::Greyscale, "Greyscale"}};
};
template <> struct JsonCodec<UiEffectMode> : NamedEnumCodec<UiEffectMode> {};

// A look applied to the graphics of its object: Greyscale pulls what they draw (colour times
// sprite) toward its grey by effectFactor (0 = own colour, 1 = fully grey).
class UiEffect : public Behaviour {
    ENGINE_COMPONENT(UiEffect, engine::Behaviour)
public:
    UiEffectMode effectMode = UiEffectMode::None;
    float effectFactor = 1.0f;  // 0..1

    template <class V> void Fields(V& v) {
        v("effectMode", effectMode);
        v("effectFactor", effectFactor);
    }

    // `c` as this effect shows it (alpha unchanged): what the drawing does to each pixel.
    glm::vec4 Apply(glm::vec4 c) const;
};

// Clips the drawing and the presses of its object's descendants to its rect (the viewport of a
// scroll list): a descendant entirely outside is not drawn, one partly inside is drawn cut to it.
class RectMask : public Behaviour {
    ENGINE_COMPONENT(RectMask, engine::Behaviour)
};

}  // namespace engine
