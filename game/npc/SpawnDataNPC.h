#pragma once
// What to spawn: the record spawn areas hold lists of (content), and boss summons, the ally POIs
// and the NPC manager build. Fields in the order content and copies list them.

#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "game/npc/NpcEnums.h"
#include "game/player/carry/CarryableType.h"
#include "game/progression/ChestTier.h"

struct SpawnDataNPC {
    // The model table id of the model. A ship's entry is rewritten to "npcShip" ("npcShipBoss"
    // for a boss) by its first spawn, so later spawns from it use that model.
    std::string charId = "npcLevel";
    int npcLevel = 0;                 // the NPC level table row (health, damage, experience, cash)
    int npcCount = 0;                 // how many NPCs a spawn area makes of this entry per spawn
    bool isBoss = false;              // boss numbers, canvas, drop and special attacks
    NPCAttackType attackType = NPCAttackType::Melee;  // an enemy's attack routine
    NPCType npcType = NPCType::Humanoid;              // Ship makes a ship (spawn areas at sea set it)
    NpcTeam npcteam = NpcTeam::Red;                   // nothing reads it: the shell decides the side
    NPCEnemyType npcEnemyType = NPCEnemyType::Humanoid;  // Wolf takes the wolf's locomotion blend
    CarryableType OnDieCarryableTypeGiven = CarryableType::Cash;  // a boss's drop: Chest, Keys, else cash
    ChestTier chestTierThisUnitGivesOnDeath = ChestTier::Small;   // the tier of a boss's chest drop
    // PreferenceStore key that marks a once-only spawn as used (boss ships with spawnOnce);
    // empty for none.
    std::string uniqueId;
    bool spawnOnce = false;           // a boss ship of this entry spawns once ever
    std::vector<Abilities> abilities;  // a boss's special attacks; the first usable one is used
    int abilityCount = 1;             // copies of a bomb, cannon or lava per use
    std::string abilityAnimationOnNPC;  // the animator state a boss plays with an ability; empty: none
    float abilityDamage = 50.0f;      // the damage given to the ability copies
    std::vector<SpawnDataNPC> spawnDataForSummonAbility;  // what a summon brings

    template <class V> void Fields(V& v) {
        v("charId", charId);
        v("npcLevel", npcLevel);
        v("npcCount", npcCount);
        v("isBoss", isBoss);
        v("attackType", attackType);
        v("npcType", npcType);
        v("npcteam", npcteam);
        v("npcEnemyType", npcEnemyType);
        v("OnDieCarryableTypeGiven", OnDieCarryableTypeGiven);
        v("chestTierThisUnitGivesOnDeath", chestTierThisUnitGivesOnDeath);
        v("uniqueId", uniqueId);
        v("spawnOnce", spawnOnce);
        v("abilities", abilities);
        v("abilityCount", abilityCount);
        v("abilityAnimationOnNPC", abilityAnimationOnNPC);
        v("abilityDamage", abilityDamage);
        v("spawnDataForSummonAbility", spawnDataForSummonAbility);
    }
};
