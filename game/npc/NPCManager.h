#pragma once
// The scene's NPC service: it reads the NPC level table, holds the model table and the two NPC
// shells, makes enemies for the spawn areas, re-creates the player's saved allies when the scene
// starts, puts peasants into a conquered area, and hides dead NPCs after a delay while counting
// them. Its set-up (Init) runs from the game manager's; the table lives in memory for the scene.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/RefCodec.h"
#include "engine/scene/SceneSingleton.h"
#include "engine/scene/TemplateRef.h"
#include "engine/scene/Transform.h"
#include "game/npc/NPCBase.h"
#include "game/npc/NPCLevel.h"
#include "game/npc/SpawnDataNPC.h"

class NPC;
class NpcArea;

class NPCManager : public engine::SceneSingleton<NPCManager> {
    ENGINE_COMPONENT(NPCManager, engine::SceneSingleton<NPCManager>)
public:
    static constexpr const char* kShipModel = "npcShip";
    static constexpr const char* kShipBossModel = "npcShipBoss";
    static constexpr const char* kPeasantModel = "npcPeasant";

    std::vector<engine::Ref<NpcArea>> npcAreas;  // nothing reads it
    engine::TemplateRef npcPrefab;               // the enemy shell (an NPC one level below its root)
    // Nothing reads these: every enemy is npcPrefab with its model from the model table.
    engine::TemplateRef npcPrefabSkeletons, npcPrefabWolf, npcPrefabGhost, npcPrefabTentacle, npcPrefabPlant,
        npcPeasant;
    engine::TemplateRef npcAllied;                     // the ally shell (an AllyNPC)
    std::vector<engine::Ref<NPCBase>> activeNPCs;      // nothing adds to it; despawns remove from it
    int killedNPCCount = 0;                            // +1 at every DespawnNPC (enemies and allies)
    std::string csvFileName;                           // the text asset of the NPC level table
    std::vector<NPCLevel> npcLevels;                   // the NPC level table, in file order
    std::vector<NpcPrefab> npcPrefabs;                 // the model table (content)
    bool spawnCooldown = false;                        // only ResetSpawn writes it

    template <class V> void Fields(V& v) {
        v("npcAreas", npcAreas);
        v("npcPrefab", npcPrefab);
        v("npcPrefabSkeletons", npcPrefabSkeletons);
        v("npcPrefabWolf", npcPrefabWolf);
        v("npcPrefabGhost", npcPrefabGhost);
        v("npcPrefabTentacle", npcPrefabTentacle);
        v("npcPrefabPlant", npcPrefabPlant);
        v("npcPeasant", npcPeasant);
        v("npcAllied", npcAllied);
        v("activeNPCs", activeNPCs);
        v("killedNPCCount", killedNPCCount);
        v("csvFileName", csvFileName);
        v("npcLevels", npcLevels);
        v("npcPrefabs", npcPrefabs);
        v("spawnCooldown", spawnCooldown);
    }

    // Seconds from a death to the NPC being hidden.
    static constexpr float kEnemyDespawnDelay = 4.5f;
    static constexpr float kAllyDespawnDelay = 2.0f;

    // The game manager's set-up: the table, then the saved allies, then the peasants.
    void Init();
    // Fills npcLevels from the table file (emptied first). A row that does not read is left out
    // with a log line naming its line.
    void LoadData();
    // One enemy of `data` under `spawnPoint` (which it takes), built and joined to `na`; null
    // (logged) without a shell or a point.
    NPC* SpawnEnemyNPCSpawnData(NpcArea* na, engine::Transform* spawnPoint, SpawnDataNPC& data);
    // Re-creates the saved allies at the player (not at sea nor in the home port).
    void SpawnAlliedNpc();
    // 0.1 s later, in a conquered area: one peasant per spawn area.
    void SpawnPeasantNpc();
    // Counts the death at once; `delay` seconds later hides the NPC if it still exists.
    void DespawnNPC(NPCBase* npc, float delay);
    // Nothing in the game calls these.
    void RemoveAllNPCs();
    void ResetSpawn() { spawnCooldown = false; }

    // The first row of `level`, or null.
    const NPCLevel* FindLevel(int level) const;
    // The model table's template of `npcId`, or null.
    const engine::TemplateRef* FindModel(const std::string& npcId) const;
};
