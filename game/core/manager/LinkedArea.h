#pragma once
// One island reachable from the open sea: where the ship is placed when the player comes from it.

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/RefCodec.h"
#include "engine/scene/Transform.h"
#include "game/core/manager/Area.h"

class LinkedArea : public engine::Behaviour {
    ENGINE_COMPONENT(LinkedArea, engine::Behaviour)

    Area linkedArea = Area::Area1;
    engine::Ref<engine::Transform> placePlayerHere;  // the ship's spot when coming from linkedArea

    template <class V> void Fields(V& v) {
        v("linkedArea", linkedArea);
        v("placePlayerHere", placePlayerHere);
    }
};
