#pragma once
// The area's boss chest, hidden at set-up until the boss dies. Opening comes with the POI work.

#include "game/poi/PoiBase.h"

class ChestPoi : public PoiBase {
    ENGINE_COMPONENT(ChestPoi, PoiBase)

    template <class V> void Fields(V& v) { PoiBase::Fields(v); }
};
