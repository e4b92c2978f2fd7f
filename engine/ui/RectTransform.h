#pragma once
// Where a UI object sits inside its parent's rectangle. The object's Transform gives the
// hierarchy and the scale (x and y, about the pivot, passed down to the children); its
// position is not used under a canvas: the RectTransform places it.
//
// Placement inside a parent rect P, at a scale s (the canvas's scale factor times the
// ancestors' scales), in the parent's units:
//   anchor corners  a0 = P.min + P.size × anchorMin,  a1 = P.min + P.size × anchorMax
//   size            (a1 − a0) + sizeDelta × s
//   pivot point     a0 + (a1 − a0) × pivot + anchoredPosition × s
//   rect            pivot point − size × pivot … + size
// So with equal anchors sizeDelta is the size and anchoredPosition the offset of the pivot
// from the anchor; with stretched anchors sizeDelta is how much bigger than the anchored area.
//
// An object under a canvas without a RectTransform takes its parent's rect.

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform : public Component {
    ENGINE_COMPONENT(RectTransform, engine::Component)
public:
    glm::vec2 anchorMin{0.5f};          // 0..1 of the parent rect, per axis
    glm::vec2 anchorMax{0.5f};          // 0..1, >= anchorMin
    glm::vec2 pivot{0.5f};              // 0..1 of this rect: the point anchoredPosition moves and scale keeps
    glm::vec2 sizeDelta{100.0f};        // canvas units
    glm::vec2 anchoredPosition{0.0f};   // canvas units

    template <class V> void Fields(V& v) {
        v("anchorMin", anchorMin);
        v("anchorMax", anchorMax);
        v("pivot", pivot);
        v("sizeDelta", sizeDelta);
        v("anchoredPosition", anchoredPosition);
    }

    // The placement maths above.
    static Rect Place(const Rect& parent, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                      glm::vec2 sizeDelta, glm::vec2 anchoredPosition, glm::vec2 scale);
    Rect Place(const Rect& parent, glm::vec2 scale) const {
        return Place(parent, anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition, scale);
    }

    // Where it is now: screen pixels under a screen-space canvas (for the screen size Input
    // reports), the canvas's own units under a world-space one.
    Rect screenRect() const;
    // Its size in canvas units (the screen rect divided by the scale it is drawn at).
    glm::vec2 rectSize() const;

    // Both anchors at once, and the common "fill the parent" setting.
    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    void Stretch() {
        anchorMin = glm::vec2(0.0f);
        anchorMax = glm::vec2(1.0f);
        sizeDelta = glm::vec2(0.0f);
        anchoredPosition = glm::vec2(0.0f);
    }
};

}  // namespace engine
