#pragma once
// The area transition. Travel comes with the POI work; the game manager places the hero at it.

#include "engine/core/Ref.h"
#include "engine/scene/RefCodec.h"
#include "engine/scene/Transform.h"
#include "game/poi/PoiBase.h"

class TransitionPoi : public PoiBase {
    ENGINE_COMPONENT(TransitionPoi, PoiBase)

    engine::Ref<engine::Transform> placePlayerHereForTheFirstLoadOfScene;  // first choice when set
    engine::Ref<engine::Transform> placePlayerAtTransitionDoneTransform;

    template <class V> void Fields(V& v) {
        PoiBase::Fields(v);
        v("placePlayerHereForTheFirstLoadOfScene", placePlayerHereForTheFirstLoadOfScene);
        v("placePlayerAtTransitionDoneTransform", placePlayerAtTransitionDoneTransform);
    }
};
