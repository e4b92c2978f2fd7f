#pragma once
// One skin in the skin screen's grid. Its offer, picture and states come with the skin shop.

#include "engine/Engine.h"

class SkinButton : public engine::Behaviour {
    ENGINE_COMPONENT(SkinButton, engine::Behaviour)
public:
    template <class V> void Fields(V&) {}
};
