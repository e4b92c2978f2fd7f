#pragma once
// A tag on an item the stacked carrier holds. It has no behaviour of its own; when it goes, the
// tweens moving its transform go with it.

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/RefCodec.h"
#include "game/player/carry/CarryableType.h"

class PlayerCarryItem : public engine::Behaviour {
    ENGINE_COMPONENT(PlayerCarryItem, engine::Behaviour)
public:
    CarryableType itemType = CarryableType::Cash;
    engine::Ref<engine::GameObject> item;
    int playerCarryMultiplier = 0;

    template <class V> void Fields(V& v) {
        v("itemType", itemType);
        v("item", item);
        v("playerCarryMultiplier", playerCarryMultiplier);
    }

    void OnDestroy() override;
};
