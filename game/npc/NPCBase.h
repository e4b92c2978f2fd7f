#pragma once
// What every NPC, enemy or ally, is built on. The state machine, attacks, hits and death come with
// the NPC work; so far it holds what the player's weapons read and call: whether the NPC can be
// targeted, its model, its health, and the hit and knockback operations.

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RefCodec.h"

class NPCBase : public engine::Behaviour {
    ENGINE_COMPONENT(NPCBase, engine::Behaviour)
public:
    // False for peasants and once despawned: never targeted by the player's front triggers.
    bool canBeInteractedWith = false;
    engine::Ref<engine::GameObject> npcMesh;  // the model; distances and floating texts are taken from it
    float health = 100.0f;                    // current health
    float maxHealth = 100.0f;
    bool isAlive = true;                      // false from the death step on

    template <class V> void Fields(V& v) {
        v("canBeInteractedWith", canBeInteractedWith);
        v("npcMesh", npcMesh);
        v("health", health);
        v("maxHealth", maxHealth);
        v("isAlive", isAlive);
    }

    // A hit of `damage` by `attacker` (the player's object, an ally's). Nothing in the base.
    virtual void OnGetHitByEnemy(float damage, engine::GameObject* attacker);
    // The push back of a shotgun blast. Logs until the NPC work fills it in.
    void KnockbackEffect();
};
