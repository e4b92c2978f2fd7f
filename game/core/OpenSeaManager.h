#pragma once
// The open sea's list of islands it links to (one entry per area from which the sea is entered).

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/LinkedArea.h"

class OpenSeaManager : public engine::Behaviour {
    ENGINE_COMPONENT(OpenSeaManager, engine::Behaviour)

    static OpenSeaManager* Instance();  // the sea's manager, or null

    std::vector<engine::Ref<LinkedArea>> linkedAreas;

    template <class V> void Fields(V& v) { v("linkedAreas", linkedAreas); }
};
