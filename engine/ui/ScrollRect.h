#pragma once
// A scroll list: a drag inside it moves its content (vertically, horizontally or both) and
// stops at the ends: the content's top edge never comes below the viewport's top, nor its
// bottom edge above the viewport's bottom (left and right alike); content smaller than the
// viewport sits at the top (left). A drag that starts on a button inside it is taken over once
// the finger has moved dragThreshold pixels: that press then clicks nothing.
//
// The content offset is the content's anchoredPosition. verticalNormalizedPosition is 1 at the
// top and 0 at the bottom; horizontalNormalizedPosition 0 at the left and 1 at the right.
// Put a RectMask on the viewport to clip the content to it.

#include "engine/scene/Behaviour.h"
#include "engine/scene/RefCodec.h"
#include "engine/ui/UiCodecs.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class ScrollRect : public Behaviour, public PointerHandler {
    ENGINE_COMPONENT(ScrollRect, engine::Behaviour)
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // empty: this object's own rect
    bool horizontal = false;
    bool vertical = true;
    float dragThreshold = 10.0f;  // pixels

    template <class V> void Fields(V& v) {
        v("content", content);
        v("viewport", viewport);
        v("horizontal", horizontal);
        v("vertical", vertical);
        v("dragThreshold", dragThreshold);
    }

    bool AcceptsPress() const override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;

    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float n);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float n);
    // Moves the content by `delta` canvas units on the enabled axes, stopping at the ends.
    void ScrollBy(glm::vec2 delta);

private:
    Rect ViewportRect() const;
    // Moves the content so that it lies within the ends (screen pixels of shift, per axis).
    void Clamp();
    glm::vec2 dragStartOffset_{0.0f};  // content's anchoredPosition when the drag began
};

}  // namespace engine
