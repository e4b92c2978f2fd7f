#pragma once
// Something the hero's swing can hit: a tree, a bush. The health stages, the felling, the wood and
// the regrowth come with the tree chopping's work; so far it holds what the swing reads and calls.

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

class DamageableObject : public engine::Behaviour {
    ENGINE_COMPONENT(DamageableObject, engine::Behaviour)
public:
    bool isDestroyed = false;  // felled and not yet grown back: skipped by every swing

    template <class V> void Fields(V& v) { v("isDestroyed", isDestroyed); }

    // One hit of a swing. The base logs "Take Damage".
    virtual void TakeDamage();
};
