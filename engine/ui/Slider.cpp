/*
 * Keeps a number inside a range and mirrors it in the anchors of the fill and handle rects.
 * Changes from code, finger or range end in Set, which stores the value and moves the rects before
 * it calls listeners, so a listener sees the slider already updated.
 */
#include "engine/ui/Slider.h"

#include <cmath>

namespace engine {

float Slider::Clamped(float v) const {
    // NaN would pass both comparisons below and be stored, so any non-finite input becomes the
    // minimum.
    if (!std::isfinite(v)) v = minValue_;
    if (wholeNumbers_) v = std::round(v);
    return v < minValue_ ? minValue_ : (v > maxValue_ ? maxValue_ : v);
}

void Slider::Set(float v, bool notify) {
    const float next = Clamped(v);
    const bool changed = next != value_;
    value_ = next;
    // Runs even when the value is unchanged, because a new range moves the normalised place: 5
    // goes from 0.5 in 0..10 to 0.25 in 0..20.
    FollowValue();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::SetRange(float min, float max) {
    if (!std::isfinite(min) || !std::isfinite(max)) return;
    minValue_ = min;
    maxValue_ = max < min ? min : max;
    if (wholeNumbers_) {
        minValue_ = std::round(minValue_);
        maxValue_ = std::round(maxValue_);
    }
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    SetRange(minValue_, maxValue_);
}

float Slider::normalizedValue() const {
    return maxValue_ > minValue_ ? (value_ - minValue_) / (maxValue_ - minValue_) : 0.0f;
}

void Slider::SetNormalizedValue(float n) { SetValue(minValue_ + (maxValue_ - minValue_) * n); }

void Slider::FollowValue() {
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        fill->anchorMin = glm::vec2(0.0f, 0.0f);
        fill->anchorMax = glm::vec2(n, 1.0f);
    }
    if (RectTransform* h = handleRect.get()) {
        h->anchorMin = glm::vec2(n, 0.0f);
        h->anchorMax = glm::vec2(n, 1.0f);
    }
}

void Slider::SetFromPointer(const PointerEvent& e) {
    if (!IsInteractable() || e.rect.width() <= 0.0f) return;
    SetNormalizedValue((e.position.x - e.rect.min.x) / e.rect.width());
}

void Slider::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    SetFromPointer(e);
}

void Slider::OnDrag(const PointerEvent& e) { SetFromPointer(e); }

}  // namespace engine
