/*
 * Works out how many pixels one canvas unit covers and whether a canvas starts its own tree, from
 * the current fields and parents.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/scene/GameObject.h"

namespace engine {

float Canvas::ScaleFor(glm::vec2 screenSize) const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    const glm::vec2 reference = glm::max(referenceResolution, glm::vec2(1.0f));
    const float m = matchWidthOrHeight < 0.0f ? 0.0f : (matchWidthOrHeight > 1.0f ? 1.0f : matchWidthOrHeight);
    const float wx = std::log2(screenSize.x / reference.x);
    const float hy = std::log2(screenSize.y / reference.y);
    // Blending the logarithms gives the geometric mix: ratios 2 and 0.5 at m = 0.5 give 2^0 = 1.
    return std::exp2(wx + (hy - wx) * m);
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

}  // namespace engine
