#pragma once
// A point of interest. Deposits, levels and views come with the POI work.

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

class PoiBase : public engine::Behaviour {
    ENGINE_COMPONENT(PoiBase, engine::Behaviour)

    std::string uniquePoiId;  // this POI's id in storage keys and task ids (content)

    template <class V> void Fields(V& v) { v("uniquePoiId", uniquePoiId); }
};
