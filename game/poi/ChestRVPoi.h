#pragma once
// An ad chest on the sea. Comes with the POI work.

#include "game/poi/PoiBase.h"

class ChestRVPoi : public PoiBase {
    ENGINE_COMPONENT(ChestRVPoi, PoiBase)

    template <class V> void Fields(V& v) { PoiBase::Fields(v); }
};
