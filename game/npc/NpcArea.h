#pragma once
// A spawn area: where a group of enemies lives. It owns the spawn points (the direct children of
// spawnPointParent, shuffled), what to spawn, its live enemies and its two bounds (aggro, leash).
// It spawns each time it becomes enabled (the scene's start included) unless the area is
// conquered; when its last enemy dies it spawns again respawnTime seconds later. At sea it spawns
// ships only, and a boss ship at most once every 300 game-world seconds ("BossShipCooldowns").
//
// A spawn point is free while it has no child objects: an enemy's shell is made under its point
// and stays there, hidden, after its death, so within one scene load each point serves one NPC.
// A spawn that finds no free point is skipped with a log line.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/RefCodec.h"
#include "engine/scene/Transform.h"
#include "game/npc/BossShipCooldowns.h"
#include "game/npc/NPC.h"
#include "game/npc/NpcAreaTrigger.h"
#include "game/npc/SpawnDataNPC.h"

class NpcArea : public engine::Behaviour {
    ENGINE_COMPONENT(NpcArea, engine::Behaviour)
public:
    static constexpr const char* kInit = "Init";

    float respawnTime = 10.0f;      // seconds (scaled) from the last enemy's death to the new spawn
    bool npcsRespawn = true;        // whether it spawns again at all
    bool ignoreTriggers = false;    // both bounds ignore every contact
    std::vector<SpawnDataNPC> spawnDataNpc;      // what to spawn (content)
    std::vector<engine::Ref<NPC>> activeNpcs;    // the live enemies, in spawn order
    engine::Ref<engine::Transform> center;       // passed on the player's death; not used
    engine::Ref<NpcAreaTrigger> blue;            // the aggro bounds
    engine::Ref<NpcAreaTrigger> green;           // the leash bounds
    engine::Ref<engine::Transform> spawnPointParent;  // its direct children are the spawn points
    std::vector<engine::Ref<engine::Transform>> spawnPoints;  // the spawn points, shuffled by Init
    std::vector<BossShipCooldowns> knownBossShipCooldowns;    // the boss-ship records, loaded at sea

    template <class V> void Fields(V& v) {
        v("respawnTime", respawnTime);
        v("npcsRespawn", npcsRespawn);
        v("ignoreTriggers", ignoreTriggers);
        v("spawnDataNpc", spawnDataNpc);
        v("activeNpcs", activeNpcs);
        v("center", center);
        v("blue", blue);
        v("green", green);
        v("spawnPointParent", spawnPointParent);
        v("spawnPoints", spawnPoints);
        v("knownBossShipCooldowns", knownBossShipCooldowns);
    }
    static void Bind(engine::ComponentBinding<NpcArea>& b) {
        b.Method(kInit, &NpcArea::Init);
        b.Method("OnOneHitAllAggro", &NpcArea::OnOneHitAllAggro);
    }

    // Spawns each time it becomes enabled.
    void OnEnable() override;

    // Rebuilds and shuffles the spawn points, then spawns (see above).
    void Init();
    // The first free spawn point of the shuffled list, or null.
    engine::Transform* GetRandomPoint() const;
    // Every entry npcCount times, each into activeNpcs.
    void SpawnNpcs();
    // Every active NPC joins this area and walks to a random spawn point.
    void SetInitialNpcWaypoints();
    // Forgets `npc`; the respawn is scheduled once the area is empty.
    void RemoveNpcOnDeath(NPC* npc);
    // The listed transform nearest to `from` (first on ties); null for an empty list.
    static engine::Transform* GetNearestSpawnPointFrom(const engine::Transform& from,
                                                       const std::vector<engine::Transform*>& list);
    void OnOneHitAllAggro() {}

private:
    // One enemy of `data` at a free spawn point, into activeNpcs; null (logged) without a point.
    NPC* SpawnOne(SpawnDataNPC& data);
    void SpawnAtSea();
    NPC* SpawnShip(SpawnDataNPC& data);
    void SaveBossShipCooldowns() const;
};
