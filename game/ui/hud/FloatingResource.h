#pragma once
// The resource icon that rises from the player when the wallet gains something: its amount and
// its picture. No behaviour of its own; the main canvas animates it.

#include "engine/Engine.h"
#include "engine/ui/Ui.h"

class FloatingResource : public engine::Behaviour {
    ENGINE_COMPONENT(FloatingResource, engine::Behaviour)
public:
    engine::Ref<engine::Text> amountText;
    engine::Ref<engine::Image> resourceImage;

    template <class V> void Fields(V& v) {
        v("amountText", amountText);
        v("resourceImage", resourceImage);
    }
};
