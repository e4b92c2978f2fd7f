#pragma once
// The root of a UI tree. A screen-space canvas covers the screen and is drawn over the world,
// canvases with a higher sortOrder over lower ones (ties in scene order); a world-space canvas
// lives in the scene (its RectTransform gives its size in its own units) and is neither drawn by
// AppendUiToDrawList nor hit by presses.
//
// Scale of a screen-space canvas (how many pixels one canvas unit is):
//   ConstantPixelSize    scaleFactor
//   ScaleWithScreenSize  wx^(1−m) × hy^m, with wx = screen width / reference width,
//                        hy = screen height / reference height, m = matchWidthOrHeight
//                        (0 follows the width, 1 the height, between them a geometric blend).
// A canvas inside another canvas is an ordinary part of the outer one's tree.

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiCodecs.h"

namespace engine {

enum class CanvasRenderMode { ScreenSpaceOverlay = 0, WorldSpace = 2 };
enum class CanvasScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

template <> struct EnumNames<CanvasRenderMode> {
    static inline const std::vector<std::pair<CanvasRenderMode, const char*>> names = {
        {CanvasRenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"}, {CanvasRenderMode::WorldSpace, "WorldSpace"}};
};
template <> struct JsonCodec<CanvasRenderMode> : NamedEnumCodec<CanvasRenderMode> {};
template <> struct EnumNames<CanvasScaleMode> {
    static inline const std::vector<std::pair<CanvasScaleMode, const char*>> names = {
        {CanvasScaleMode::ConstantPixelSize, "ConstantPixelSize"},
        {CanvasScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"}};
};
template <> struct JsonCodec<CanvasScaleMode> : NamedEnumCodec<CanvasScaleMode> {};

class Canvas : public Behaviour {
    ENGINE_COMPONENT(Canvas, engine::Behaviour)
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    int sortOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};  // > 0 on both axes
    float matchWidthOrHeight = 0.0f;                  // 0..1
    float scaleFactor = 1.0f;                         // ConstantPixelSize only, > 0

    template <class V> void Fields(V& v) {
        v("renderMode", renderMode);
        v("sortOrder", sortOrder);
        v("scaleMode", scaleMode);
        v("referenceResolution", referenceResolution);
        v("matchWidthOrHeight", matchWidthOrHeight);
        v("scaleFactor", scaleFactor);
    }

    bool isScreenSpace() const { return renderMode == CanvasRenderMode::ScreenSpaceOverlay; }
    // Pixels per canvas unit on a screen of that size (see above).
    float ScaleFor(glm::vec2 screenSize) const;
    // True when no ancestor has a canvas: this one starts a UI tree of its own.
    bool isRootCanvas() const;
};

}  // namespace engine
