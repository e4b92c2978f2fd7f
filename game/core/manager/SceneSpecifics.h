#pragma once
// What an island scene tells the rest of the game about itself: the boss key's extra food and
// wood, the conquest celebration and the flags repainted once the area is conquered.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshRenderer.h"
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
    // The area's flags, red until the area is conquered; empty entries (a flag destroyed since)
    // are skipped. Created empty.
    std::vector<engine::Ref<engine::MeshRenderer>> redFlagsMeshRenderers;
    // What the flags of a conquered area are drawn with.
    engine::Material blueFlagMaterial;

    template <class V> void Fields(V& v) {
        v("foodAmountGivenOnKeyReceived", foodAmountGivenOnKeyReceived);
        v("woodAmountGivenOnKeyReceived", woodAmountGivenOnKeyReceived);
        v("onConquerGameObject", onConquerGameObject);
        v("redFlagsMeshRenderers", redFlagsMeshRenderers);
        v("blueFlagMaterial", blueFlagMaterial);
    }

    // Every flag renderer draws with blueFlagMaterial from now on (its first material replaced).
    void PaintFlagsBlue();
};
