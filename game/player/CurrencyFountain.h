#pragma once
// The fountain of currency icons that rises from the hero when resources are added. Its effect
// comes with the pickups' work; the hero's template points at it.

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

class CurrencyFountain : public engine::Behaviour {
    ENGINE_COMPONENT(CurrencyFountain, engine::Behaviour)
public:
    template <class V> void Fields(V&) {}
};
