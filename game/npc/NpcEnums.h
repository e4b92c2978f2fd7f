#pragma once
// The enumerations of the NPCs: saved and authored as the number, so numbers never change.

#include "engine/core/EnumRange.h"

// Who attacks whom: Red are the enemies (bosses and enemy ships too), Blue the hired allies. Set
// on the NPC shell template.
enum class NpcTeam { Red = 0, Blue = 1 };

// A walking character with an animator and a ragdoll, or an enemy ship at sea.
enum class NPCType { Humanoid = 0, Ship = 1 };

// Which attack routine an NPC runs when its front sensor's clock fires.
enum class NPCAttackType { Melee = 0, SubmachineRanged = 1, ShotgunRanged = 2 };

// The kind of enemy model; only Wolf changes behaviour (the wolf's locomotion blend).
enum class NPCEnemyType { Humanoid = 0, Skeleton = 1, Wolf = 2, Ghost = 3, Tentacle = 4, Plant = 5 };

// The state machine: wandering between spawn points, running after a target, in an attack.
enum class NPCState { NonAgressive = 0, Chasing = 1, IsAttacking = 2 };

// A boss's special attacks, as its spawn data lists them.
enum class Abilities { SummonNPC = 0, Bomb = 1, Cannon = 2, Lava = 3 };

// The two bounds of a spawn area: Green the leash (an enemy leaving it goes home), Blue the aggro
// (whoever enters it is chased by the whole group).
enum class NpcAreaTriggerType { Green = 0, Blue = 1 };

template <>
struct engine::EnumRange<NpcTeam> {
    static constexpr long long first = 0, last = 1;
};
template <>
struct engine::EnumRange<NPCType> {
    static constexpr long long first = 0, last = 1;
};
template <>
struct engine::EnumRange<NPCAttackType> {
    static constexpr long long first = 0, last = 2;
};
template <>
struct engine::EnumRange<NPCEnemyType> {
    static constexpr long long first = 0, last = 5;
};
template <>
struct engine::EnumRange<NPCState> {
    static constexpr long long first = 0, last = 2;
};
template <>
struct engine::EnumRange<Abilities> {
    static constexpr long long first = 0, last = 3;
};
template <>
struct engine::EnumRange<NpcAreaTriggerType> {
    static constexpr long long first = 0, last = 1;
};
