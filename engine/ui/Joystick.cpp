/*
 * Turns one finger's offset, or the stick input, into a deflection and moves the handle to match.
 * finger_ acts as the lock: OnPointerDown claims it, drags and lifts of other fingers are ignored,
 * and LetGo frees it and recentres the handle.
 */
#include "engine/ui/Joystick.h"

#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Joystick::AcceptsPress() const {
    return isActiveAndEnabled() && !destroyRequested() && EffectiveGroupState(gameObject()).interactable;
}

void Joystick::OnPointerDown(const PointerEvent& e) {
    if (finger_ >= 0) return;  // held by another finger
    finger_ = e.finger;
    origin_ = mode == JoystickMode::Fixed ? e.rect.center() : e.pressPosition;
    Follow(e);
}

void Joystick::OnDrag(const PointerEvent& e) {
    if (e.finger == finger_) Follow(e);
}

void Joystick::OnPointerUp(const PointerEvent& e) {
    if (e.finger == finger_) LetGo();
}

void Joystick::Follow(const PointerEvent& e) {
    // The rect is in pixels, so its width is divided by the scale to get canvas units: 300 pixels
    // at scale 1.5 give a radius of 100.
    const float units = radius > 0.0f ? radius : e.rect.width() / glm::max(e.scale.x, 1e-6f) * 0.5f;
    if (finger_ == Input::kStickFinger) {
        deflection_ = Input::stick();
    } else {
        const float pixels = units * e.scale.x;
        glm::vec2 d = pixels > 0.0f ? (e.position - origin_) / pixels : glm::vec2(0.0f);
        const float len = glm::length(d);
        deflection_ = len > 1.0f ? d / len : d;
    }
    if (RectTransform* h = handle.get()) h->anchoredPosition = deflection_ * units;
}

void Joystick::LetGo() {
    finger_ = -1;
    deflection_ = glm::vec2(0.0f);
    if (RectTransform* h = handle.get()) h->anchoredPosition = glm::vec2(0.0f);
}

}  // namespace engine
