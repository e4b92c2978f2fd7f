#pragma once
// The ally recruiting POI: its catalogue and hiring come with the POI work. The NPC manager only
// asks whether the scene has one (allies re-created from the save then stand on the navmesh
// nearest their follow spot).

#include "game/poi/PoiBase.h"

class CallAllyPoi : public PoiBase {
    ENGINE_COMPONENT(CallAllyPoi, PoiBase)
public:
    template <class V> void Fields(V& v) { PoiBase::Fields(v); }
};
