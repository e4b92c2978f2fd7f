#pragma once
// The hero's chopping reach: the choppable objects around the hero. Collecting them and the chop
// clock come with the tree chopping's work; so far it holds the list the sword's strike and the
// chopping swing go through.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/RefCodec.h"
#include "game/player/health/DamageableObject.h"

class DamageableTrigger : public engine::Behaviour {
    ENGINE_COMPONENT(DamageableTrigger, engine::Behaviour)
public:
    std::vector<engine::Ref<DamageableObject>> damageableObjects;  // in reach, in the order they came

    template <class V> void Fields(V& v) { v("damageableObjects", damageableObjects); }
};
