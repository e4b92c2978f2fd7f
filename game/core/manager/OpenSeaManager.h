#pragma once
// The open sea's list of islands it links to (one entry per area from which the sea is entered).

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/RefCodec.h"
#include "engine/scene/SceneSingleton.h"
#include "game/core/manager/LinkedArea.h"

class OpenSeaManager : public engine::SceneSingleton<OpenSeaManager> {
    ENGINE_COMPONENT(OpenSeaManager, engine::SceneSingleton<OpenSeaManager>)
public:
    std::vector<engine::Ref<LinkedArea>> linkedAreas;

    template <class V> void Fields(V& v) { v("linkedAreas", linkedAreas); }
};
