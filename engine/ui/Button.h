#pragma once
// A button: a click (press and lift over it while it accepts presses) calls its onClick
// listeners. Code wires it with onClick.RemoveAllListeners() then onClick.AddListener(…).

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable {
    ENGINE_COMPONENT(Button, engine::Selectable)
public:
    UiEvent<> onClick;

    template <class V> void Fields(V& v) { Selectable::Fields(v); }

    void OnPointerClick(const PointerEvent&) override {
        if (IsInteractable()) onClick.Invoke();
    }
};

}  // namespace engine
