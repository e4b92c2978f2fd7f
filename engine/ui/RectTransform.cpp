/*
 * Turns anchors, pivot and offsets into a rectangle, and answers where an object sits now by
 * asking PlacementOf with Input's current screen size; it stores no result of its own.
 */
#include "engine/ui/RectTransform.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiTree.h"

namespace engine {

Rect RectTransform::Place(const Rect& parent, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                          glm::vec2 sizeDelta, glm::vec2 anchoredPosition, glm::vec2 scale) {
    const glm::vec2 a0 = parent.min + parent.size() * anchorMin;
    const glm::vec2 a1 = parent.min + parent.size() * anchorMax;
    // A sizeDelta more negative than the anchored area gives size 0, which keeps min <= max.
    const glm::vec2 size = glm::max((a1 - a0) + sizeDelta * scale, glm::vec2(0.0f));
    const glm::vec2 pivotPoint = a0 + (a1 - a0) * pivot + anchoredPosition * scale;
    const glm::vec2 min = pivotPoint - size * pivot;
    return {min, min + size};
}

Rect RectTransform::screenRect() const { return PlacementOf(gameObject(), Input::screenSize()).rect; }

glm::vec2 RectTransform::rectSize() const {
    UiPlacement p = PlacementOf(gameObject(), Input::screenSize());
    return p.rect.size() / glm::max(p.scale, glm::vec2(1e-6f));
}

}  // namespace engine
