/*
 * Fills a spawn area with enemies and keeps track of which are alive. Enabling the area runs Init,
 * which shuffles the spawn points, stops there if the area is conquered, and otherwise spawns
 * ships at sea or the listed enemies elsewhere before sending them walking. Both routes meet in
 * SpawnOne, which takes a free point and has NPCManager build the enemy on it. Deaths shrink
 * activeNpcs through RemoveNpcOnDeath, and an empty list schedules Init again. Boss ships also
 * depend on saved cooldown records and on a stored mark for those that spawn once.
 */
#include "game/npc/NpcArea.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Precondition.h"
#include "engine/core/Services.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/time/Random.h"
#include "game/core/manager/GameCalls.h"
#include "game/core/manager/QELGameManager.h"
#include "game/core/records/DataManager.h"
#include "game/core/records/StorageKeys.h"
#include "game/npc/NPCManager.h"

void NpcArea::OnEnable() { Init(); }

void NpcArea::Init() {
    spawnPoints.clear();
    if (engine::Transform* parent = spawnPointParent.get()) {
        std::vector<std::pair<float, engine::Transform*>> keyed;
        for (engine::Transform* child : parent->children())
            keyed.emplace_back(engine::Services::RandomSource().value(), child);
        // Sorting by a random key per point gives the shuffle. The comparison looks at the key
        // alone, so equal keys keep child order and pointers are never compared.
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [key, point] : keyed) spawnPoints.emplace_back(point);
    }

    const QELGameManager* gm = QELGameManager::Instance();
    // Comes after the points are rebuilt, since NPCManager::SpawnPeasantNpc still asks a conquered
    // area for a free point. It also stops a respawn that was scheduled before the conquest.
    if (gm != nullptr && (gm->alreadyPlayedAnimationForConquering || gm->isCurrentAreaConquered)) return;

    if (gm != nullptr && gm->activeArea == Area::OpenSeaWater) {
        SpawnAtSea();
    } else {
        SpawnNpcs();
    }
    SetInitialNpcWaypoints();
}

// The randomness comes from the shuffle in Init; this merely takes the first free point. Nothing
// is reserved, so two calls without a spawn between them return the same point.
engine::Transform* NpcArea::GetRandomPoint() const {
    for (const engine::Ref<engine::Transform>& ref : spawnPoints) {
        engine::Transform* point = ref.get();
        if (point != nullptr && point->childCount() == 0) return point;
    }
    return nullptr;
}

NPC* NpcArea::SpawnOne(SpawnDataNPC& data) {
    engine::Transform* point = GetRandomPoint();
    if (point == nullptr) {
        engine::Log("NpcArea: " + name() + " has no free spawn point for \"" + data.charId +
                    "\"; that spawn is skipped");
        return nullptr;
    }
    NPCManager* manager = NPCManager::Instance();
    ENSURE_OR_RETURN_VALUE(manager != nullptr, nullptr, "NpcArea: " + name() + " cannot spawn: the scene has no NPCManager");
    // The entry itself goes to the spawn: a ship's first spawn renames its model for the next.
    NPC* npc = manager->SpawnEnemyNPCSpawnData(this, point, data);
    if (npc != nullptr) activeNpcs.emplace_back(npc);
    return npc;
}

void NpcArea::SpawnNpcs() {
    for (SpawnDataNPC& entry : spawnDataNpc) {
        for (int i = 0; i < entry.npcCount; ++i) SpawnOne(entry);
    }
}

NPC* NpcArea::SpawnShip(SpawnDataNPC& data) {
    // Set on the entry before the spawn so that the NPC's Init already sees a ship, then again on
    // the finished NPC.
    data.npcType = NPCType::Ship;
    NPC* ship = SpawnOne(data);
    if (ship == nullptr) return nullptr;
    ship->npcType = NPCType::Ship;
    const float yaw = engine::Services::RandomSource().Range(0.0f, 180.0f);
    ship->transform().SetRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0.0f, 1.0f, 0.0f)));
    // Reached only after a successful spawn. SpawnAtSea tests whether the key exists, not its
    // value, so this mark keeps a spawn-once boss from returning.
    if (data.isBoss && data.spawnOnce && !data.uniqueId.empty())
        engine::Services::Store().SetInt(data.uniqueId, 1);
    return ship;
}

void NpcArea::SpawnAtSea() {
    knownBossShipCooldowns.clear();
    if (std::optional<std::vector<BossShipCooldowns>> saved =
            DataManager::LoadData<std::vector<BossShipCooldowns>>(StorageKeys::kBossShipCooldowns))
        knownBossShipCooldowns = std::move(*saved);

    engine::PreferenceStore& store = engine::Services::Store();
    for (SpawnDataNPC& entry : spawnDataNpc) {
        for (int i = 0; i < entry.npcCount; ++i) {
            if (!entry.isBoss) {
                SpawnShip(entry);
                continue;
            }
            // Records are keyed by level, so boss entries of the same level share one cooldown.
            const std::string id = BossShipCooldowns::kIdPrefix + std::to_string(entry.npcLevel);
            // Looked up on every pass, because the SpawnShip of an earlier pass may just have
            // stored the key.
            const bool usedUp = !entry.uniqueId.empty() && store.HasKey(entry.uniqueId);
            auto record = std::find_if(knownBossShipCooldowns.begin(), knownBossShipCooldowns.end(),
                                       [&id](const BossShipCooldowns& c) { return c.shipId == id; });
            const int now = static_cast<int>(std::trunc(GameWorldTime()));
            if (record != knownBossShipCooldowns.end()) {
                engine::Log("bsc != null : " + id);
                // With a record from second 1000 and a cooldown of 300, second 1300 is still
                // refused and 1301 spawns. A boss entry with npcCount 2 and no record yields one
                // ship: the second pass finds the new record with 0 seconds elapsed.
                if (now - record->startingGameWorldTime > BossShipCooldowns::kCooldownSeconds && !usedUp) {
                    engine::Log("BossShipSpawnCooldown = SPAWN");
                    SpawnShip(entry);
                    *record = BossShipCooldowns{id, now};
                    SaveBossShipCooldowns();
                }
            } else if (!usedUp) {
                engine::Log("bsc == null : " + id);
                SpawnShip(entry);
                knownBossShipCooldowns.push_back(BossShipCooldowns{id, now});
                SaveBossShipCooldowns();
            }
        }
    }
}

void NpcArea::SaveBossShipCooldowns() const {
    DataManager::SaveData(knownBossShipCooldowns, StorageKeys::kBossShipCooldowns);
}

void NpcArea::SetInitialNpcWaypoints() {
    // A copy, so the walk orders can't disturb the loop if they change activeNpcs.
    const std::vector<engine::Ref<NPC>> group = activeNpcs;
    for (const engine::Ref<NPC>& ref : group) {
        NPC* npc = ref.get();
        if (npc == nullptr) continue;
        npc->npcArea = this;
        if (engine::Transform* spot = npc->GetRandomTransformFromNpcArea()) npc->GoToSpecifiedTransform(spot->position(), 0.5f);
    }
}

void NpcArea::RemoveNpcOnDeath(NPC* npc) {
    std::erase_if(activeNpcs, [npc](const engine::Ref<NPC>& n) { return !n || n.get() == npc; });
    // Dead enemies' shells keep their points, so a respawn has just the rest: with 5 points and 3
    // enemies spawned, the next round can place 2.
    if (activeNpcs.empty() && npcsRespawn) Invoke(kInit, respawnTime);
}

engine::Transform* NpcArea::GetNearestSpawnPointFrom(const engine::Transform& from,
                                                     const std::vector<engine::Transform*>& list) {
    engine::Transform* nearest = nullptr;
    float best = 0.0f;
    for (engine::Transform* t : list) {
        if (t == nullptr) continue;
        const glm::vec3 d = t->position() - from.position();
        // Squared distances order the same way as real ones, so no square root is needed.
        const float squared = glm::dot(d, d);
        if (nearest == nullptr || squared < best) {
            nearest = t;
            best = squared;
        }
    }
    return nearest;
}
