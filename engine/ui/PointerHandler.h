#pragma once
// What the UI's event system tells a widget about the finger that pressed it. Widgets that take
// presses (buttons, toggles, sliders, scroll lists, joysticks) derive from it besides Behaviour.
//
// A press on a raycast target goes to the nearest handler on that object or its ancestors;
// that handler then follows the finger until it lifts (OnDrag for every move, OnPointerUp at
// the lift, OnPointerClick when the lift is over the same handler and it still accepts). A
// scroll list above the handler may take a drag over (OnPointerCancel: no click follows).

#include <glm/glm.hpp>

#include "engine/ui/Rect.h"

namespace engine {

struct PointerEvent {
    int finger = 0;
    glm::vec2 position{0.0f};       // screen pixels, bottom-left origin
    glm::vec2 pressPosition{0.0f};  // where the finger pressed
    Rect rect;                      // the handler's screen rect now
    glm::vec2 scale{1.0f};          // pixels per canvas unit at the handler
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    // Takes presses now: enabled, active, interactable itself and through its canvas groups.
    // A handler that does not still swallows the press it was hit by.
    virtual bool AcceptsPress() const = 0;
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnPointerCancel() {}
    // Keeps its drags (a slider, a joystick): a scroll list above does not take them over.
    virtual bool keepsDrag() const { return false; }
};

}  // namespace engine
