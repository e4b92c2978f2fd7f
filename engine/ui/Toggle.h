#pragma once
// An on/off switch. A click flips isOn; SetIsOn changes it from code. Both call the
// onValueChanged listeners with the new value when it changes; SetIsOnWithoutNotify does not.
// Its graphic (the checkmark) is enabled exactly while it is on.

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Toggle : public Selectable {
    ENGINE_COMPONENT(Toggle, engine::Selectable)
public:
    Ref<Graphic> graphic;  // shown while on; may be empty
    UiEvent<bool> onValueChanged;

    template <class V> void Fields(V& v) {
        Selectable::Fields(v);
        v("isOn", isOn_);
        v("graphic", graphic);
    }

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void Awake() override { ShowGraphic(); }
    void OnPointerClick(const PointerEvent&) override {
        if (IsInteractable()) SetIsOn(!isOn_);
    }

private:
    void ShowGraphic();
    bool isOn_ = true;
};

}  // namespace engine
