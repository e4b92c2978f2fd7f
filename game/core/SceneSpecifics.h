#pragma once
// What an island scene tells the rest of the game about itself: the boss key's extra food and
// wood, the conquest celebration and the flags repainted once the area is conquered.

#include "engine/core/Ref.h"
#include "engine/scene/SceneSingleton.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/RefCodec.h"
#include "engine/scene/GameObject.h"

class SceneSpecifics : public engine::SceneSingleton<SceneSpecifics> {
    ENGINE_COMPONENT(SceneSpecifics, engine::SceneSingleton<SceneSpecifics>)
public:
    int foodAmountGivenOnKeyReceived = 0;
    int woodAmountGivenOnKeyReceived = 0;
    // Switched on during the conquest show (which then lasts 8 s); empty: no celebration.
    engine::Ref<engine::GameObject> onConquerGameObject;

    template <class V> void Fields(V& v) {
        v("foodAmountGivenOnKeyReceived", foodAmountGivenOnKeyReceived);
        v("woodAmountGivenOnKeyReceived", woodAmountGivenOnKeyReceived);
        v("onConquerGameObject", onConquerGameObject);
    }

    // Repaints every red flag with the blue material; flagsPaintedBlue counts the repaints.
    void PaintFlagsBlue();
    int flagsPaintedBlue = 0;
};
