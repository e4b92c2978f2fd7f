/*
 * Moves a content rect within a viewport by editing the content's anchoredPosition. Drags,
 * ScrollBy and the normalised setters each write an offset first and then call Clamp, which
 * measures where the content has landed and pushes it back inside the ends. Positions are measured
 * in the units PlacementOf returns, so shifts are divided by the scale before they are stored.
 * Without content these calls do nothing.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTree.h"

namespace engine {
namespace {

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

}  // namespace

bool ScrollRect::AcceptsPress() const {
    return isActiveAndEnabled() && !destroyRequested() && EffectiveGroupState(gameObject()).interactable;
}

Rect ScrollRect::ViewportRect() const {
    const GameObject& vp = viewport ? viewport->gameObject() : gameObject();
    return PlacementOf(vp, Input::screenSize()).rect;
}

void ScrollRect::Clamp() {
    RectTransform* c = content.get();
    if (!c) return;
    const UiPlacement placed = PlacementOf(c->gameObject(), Input::screenSize());
    const Rect vp = ViewportRect();
    const Rect& r = placed.rect;
    glm::vec2 shift(0.0f);
    if (vertical) {
        // Example: with a viewport of 0..100 and content at -250..50, low is 50 and high is 250,
        // so the content moves up 50 and the tops meet.
        const float low = vp.max.y - r.max.y;   // at least this much up, so the top is not below the viewport's
        const float high = vp.min.y - r.min.y;  // at most this much up, so the bottom is not above the viewport's
        // Content shorter than the viewport makes low > high. Content at 0..40 in 0..100 gives low
        // 60 and high 0; taking low lines up the tops.
        shift.y = low > high ? low : glm::clamp(0.0f, low, high);
    }
    if (horizontal) {
        const float low = vp.max.x - r.max.x;
        const float high = vp.min.x - r.min.x;
        // Here high is the shift that lines up the left edges, so content that is too narrow takes
        // high, where the vertical case takes low.
        shift.x = low > high ? high : glm::clamp(0.0f, low, high);
    }
    c->anchoredPosition += shift / glm::max(placed.scale, glm::vec2(1e-6f));
}

void ScrollRect::ScrollBy(glm::vec2 delta) {
    RectTransform* c = content.get();
    if (!c) return;
    if (horizontal) c->anchoredPosition.x += delta.x;
    if (vertical) c->anchoredPosition.y += delta.y;
    Clamp();
}

void ScrollRect::OnPointerDown(const PointerEvent&) {
    if (RectTransform* c = content.get()) dragStartOffset_ = c->anchoredPosition;
}

void ScrollRect::OnDrag(const PointerEvent& e) {
    RectTransform* c = content.get();
    if (!c) return;
    // Measured from the press, not from the previous move, so what Clamp cuts off is not lost: a
    // finger that went 50 pixels past an end must come back those 50 before the content moves.
    const glm::vec2 moved = (e.position - e.pressPosition) / glm::max(e.scale, glm::vec2(1e-6f));
    glm::vec2 next = dragStartOffset_;
    if (horizontal) next.x += moved.x;
    if (vertical) next.y += moved.y;
    c->anchoredPosition = next;
    Clamp();
}

float ScrollRect::verticalNormalizedPosition() const {
    const RectTransform* c = content.get();
    if (!c) return 1.0f;
    const Rect r = PlacementOf(c->gameObject(), Input::screenSize()).rect;
    const Rect vp = ViewportRect();
    const float range = r.height() - vp.height();
    // Example: content 300 high in a viewport at 0..100 has range 200; a bottom edge at -50 gives
    // 0.25. Content that fits has no range and counts as at the top.
    return range > 0.0f ? Clamp01((vp.min.y - r.min.y) / range) : 1.0f;
}

void ScrollRect::SetVerticalNormalizedPosition(float n) {
    RectTransform* c = content.get();
    if (!c) return;
    const UiPlacement placed = PlacementOf(c->gameObject(), Input::screenSize());
    const Rect vp = ViewportRect();
    const float range = placed.rect.height() - vp.height();
    // Bottom edge wanted at vp.min.y - n × range.
    const float shift = (vp.min.y - Clamp01(n) * glm::max(range, 0.0f)) - placed.rect.min.y;
    c->anchoredPosition.y += shift / glm::max(placed.scale.y, 1e-6f);
    Clamp();
}

float ScrollRect::horizontalNormalizedPosition() const {
    const RectTransform* c = content.get();
    if (!c) return 0.0f;
    const Rect r = PlacementOf(c->gameObject(), Input::screenSize()).rect;
    const Rect vp = ViewportRect();
    const float range = r.width() - vp.width();
    return range > 0.0f ? Clamp01((vp.min.x - r.min.x) / range) : 0.0f;
}

void ScrollRect::SetHorizontalNormalizedPosition(float n) {
    RectTransform* c = content.get();
    if (!c) return;
    const UiPlacement placed = PlacementOf(c->gameObject(), Input::screenSize());
    const Rect vp = ViewportRect();
    const float range = placed.rect.width() - vp.width();
    const float shift = (vp.min.x - Clamp01(n) * glm::max(range, 0.0f)) - placed.rect.min.x;
    c->anchoredPosition.x += shift / glm::max(placed.scale.x, 1e-6f);
    Clamp();
}

}  // namespace engine
