#pragma once
// Something a canvas draws: an image or a text. A graphic with raycastTarget is what presses
// hit; the press then goes to the nearest widget (button, toggle, slider, scroll list,
// joystick) on it or its ancestors. A disabled graphic is neither drawn nor hit.

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UiCodecs.h"

namespace engine {

class Graphic : public Behaviour {
    ENGINE_COMPONENT(Graphic, engine::Behaviour)
public:
    Color color;               // tint, alpha multiplied with the canvas groups' alpha
    bool raycastTarget = true;

    template <class V> void Fields(V& v) {
        v("color", color);
        v("raycastTarget", raycastTarget);
    }
};

}  // namespace engine
