#pragma once
// A boss's special attacks: a component derived from AbilityBase on each ability template of the
// effects registry, copied near the player and started with Activate. The bomb, the cannon
// strike, the lava pool and the summon come with the bosses' own work; until then a copy carries
// the damage its boss gives it and Activate does nothing.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/RefCodec.h"
#include "game/npc/SpawnDataNPC.h"

class NpcArea;

class AbilityBase : public engine::Behaviour {
    ENGINE_COMPONENT(AbilityBase, engine::Behaviour)
public:
    // Starts the ability. Nothing in the base.
    virtual void Activate() {}
};

class BombAbility : public AbilityBase {
    ENGINE_COMPONENT(BombAbility, AbilityBase)
public:
    float damageOnExplosion = 80.0f;  // set from the boss's abilityDamage at spawn

    template <class V> void Fields(V& v) { v("damageOnExplosion", damageOnExplosion); }
};

class CannonAbility : public AbilityBase {
    ENGINE_COMPONENT(CannonAbility, AbilityBase)
public:
    float damageOnExplosion = 80.0f;  // set from the boss's abilityDamage at spawn

    template <class V> void Fields(V& v) { v("damageOnExplosion", damageOnExplosion); }
};

class LavaAbility : public AbilityBase {
    ENGINE_COMPONENT(LavaAbility, AbilityBase)
public:
    float damageDealt = 20.0f;  // set from the boss's abilityDamage at spawn

    template <class V> void Fields(V& v) { v("damageDealt", damageDealt); }
};

class SummonAbility : public AbilityBase {
    ENGINE_COMPONENT(SummonAbility, AbilityBase)
public:
    // What the summon brings: the boss's spawnDataForSummonAbility (SetData). Run-time state.
    std::vector<SpawnDataNPC> summonData;

    void SetData(const std::vector<SpawnDataNPC>& data) { summonData = data; }
};
