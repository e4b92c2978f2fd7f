#pragma once
// The rows of the NPC manager's two tables: the NPC level table (read from CSV) and the model
// table (content).

#include <string>

#include "engine/core/Fields.h"
#include "engine/scene/TemplateRef.h"

// One row of the NPC level table. How an NPC takes its numbers from it: NPC::RefreshWithLevelsData.
struct NPCLevel {
    int level = 0;
    float npcHealth = 0.0f;            // a humanoid's; bosses outside Area1 and ships take multiples
    float npcDamageMelee = 0.0f;       // one melee hit
    float npcDamageRanged = 0.0f;      // one bullet or pellet
    float npcDamageMeleeBoss = 0.0f;
    float npcDamageRangedBoss = 0.0f;
    float npcShipDamage = 0.0f;        // one cannonball impact
    int xpOnKilled = 0;                // experience the kill gives
    int cashOnKilled = 0;              // cash of the death drop (before double coins)

    template <class V> void Fields(V& v) {
        v("level", level);
        v("npcHealth", npcHealth);
        v("npcDamageMelee", npcDamageMelee);
        v("npcDamageRanged", npcDamageRanged);
        v("npcDamageMeleeBoss", npcDamageMeleeBoss);
        v("npcDamageRangedBoss", npcDamageRangedBoss);
        v("npcShipDamage", npcShipDamage);
        v("xpOnKilled", xpOnKilled);
        v("cashOnKilled", cashOnKilled);
    }
};

// One row of the model table: a model id and its template. The code names "npcShip",
// "npcShipBoss" and "npcPeasant"; every other id is content.
struct NpcPrefab {
    std::string npcId;             // matched against SpawnDataNPC.charId and AlliesData.allyNpcId
    engine::TemplateRef npcPrefab;  // the model: look, animator, front sensor, ragdoll, markers

    template <class V> void Fields(V& v) {
        v("npcId", npcId);
        v("npcPrefab", npcPrefab);
    }
};
