#pragma once
// The base of the widgets the player presses: buttons, toggles, sliders. It can be made
// non-interactable; its target graphic (default: the first graphic on its object) is tinted
// by the state: pressedColor while held, disabledColor while it does not accept presses.

#include "engine/scene/RefCodec.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Selectable : public Behaviour, public PointerHandler {
    ENGINE_COMPONENT(Selectable, engine::Behaviour)
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // empty: the first Graphic on this object
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    template <class V> void Fields(V& v) {
        v("interactable", interactable);
        v("targetGraphic", targetGraphic);
        v("normalColor", normalColor);
        v("pressedColor", pressedColor);
        v("disabledColor", disabledColor);
    }

    // Enabled on an active object, interactable, and every canvas group over it interactable.
    bool IsInteractable() const;
    bool AcceptsPress() const override { return IsInteractable(); }
    bool isPressed() const { return pressed_; }

    Graphic* graphic() const;
    // The tint the drawing multiplies the target graphic's colour by.
    glm::vec4 StateTint() const;

    void OnPointerDown(const PointerEvent&) override { pressed_ = true; }
    void OnPointerUp(const PointerEvent&) override { pressed_ = false; }
    void OnPointerCancel() override { pressed_ = false; }
    void OnDisable() override { pressed_ = false; }

private:
    bool pressed_ = false;  // a finger pressed it and has not lifted or been taken over
};

}  // namespace engine
