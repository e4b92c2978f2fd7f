#pragma once
// A point of interest. Deposits, levels and views come with the POI work.

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

class PoiBase : public engine::Behaviour {
    ENGINE_COMPONENT(PoiBase, engine::Behaviour)

    template <class V> void Fields(V&) {}
};
