#pragma once
// A gameplay scene for the NPC tests: the player's scene (profile with the shipped level tables,
// game manager, main canvas, the hero or the ship, the HUD stick) on a walkable ground with its
// navmesh, the scene's NPC manager with the shipped enemy shell, model table and NPC level table,
// and the effects the NPCs use. Spawn areas and single NPCs are made where a test puts them.

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "engine/navigation/NavMesh.h"
#include "engine/physics/Collider.h"
#include "game/npc/NPC.h"
#include "game/npc/NPCManager.h"
#include "game/npc/NpcArea.h"
#include "game/npc/NpcAreaTrigger.h"
#include "game/npc/SpawnDataNPC.h"
#include "game/player/health/PlayerHealth.h"
#include "tests/game/player/PlayerSceneFixture.h"
#include "tests/support/LogCapture.h"

namespace npc_tests {

using player_tests::ExpectNear;
using testing_support::LogCapture;

inline SpawnDataNPC Spawn(const std::string& charId, int level, int count = 1,
                          NPCAttackType attack = NPCAttackType::Melee, bool boss = false) {
    SpawnDataNPC data;
    data.charId = charId;
    data.npcLevel = level;
    data.npcCount = count;
    data.attackType = attack;
    data.isBoss = boss;
    return data;
}

struct AreaSetup {
    std::string name = "Area";
    glm::vec3 at{0.0f};
    std::vector<SpawnDataNPC> entries;
    std::vector<glm::vec3> points;  // offsets from `at`
    float aggro = 5.0f;
    float leash = 9.0f;
    float respawnTime = 10.0f;
    bool respawns = true;
};

class NpcSceneFixture : public player_tests::PlayerSceneFixture {
protected:
    // The scene of `setup` on a 60 × 60 walkable ground at y 0 around the origin, with the NPC
    // manager's table loaded, played until the player has control.
    Scene StartNpcScene(gamecore_tests::SceneSetup setup = {}) {
        Scene s = StartPlayerScene(setup);
        engine::GameObject* ground = world().CreateGameObject("Ground");
        ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
        auto* box = ground->AddComponent<engine::BoxCollider>();
        box->size = {60.0f, 1.0f, 60.0f};
        box->walkable = true;
        EXPECT_TRUE(engine::NavMesh::Build());
        engine::GameObject* managerObject = world().CreateGameObject("NPCManager");
        manager_ = managerObject->AddComponent<NPCManager>();
        manager_->npcPrefab = {"NpcShell"};
        manager_->csvFileName = "tables/NpcLevels";
        manager_->npcPrefabs = {{"pirateMelee", {"NpcPirateMelee"}},   {"pirateGunner", {"NpcPirateGunner"}},
                                {"pirateShotgun", {"NpcPirateShotgun"}}, {"pirateBoss", {"NpcPirateBoss"}},
                                {"npcPeasant", {"NpcPeasant"}},         {"npcShip", {"NpcShip"}},
                                {"npcShipBoss", {"NpcShipBoss"}}};
        manager_->LoadData();
        s.fx->npcBulletBig = {"NpcBullet"};
        s.fx->damagePlayerOnCollisionPrefab = {"CannonImpact"};
        s.fx->onPlayerHitByGunFX = {"NpcHitSpark"};
        s.fx->npcHit = {"NpcHitSpark"};
        s.fx->npcDeath = {"NpcDeathFx"};
        s.fx->npcDespawn = {"NpcDespawnFx"};
        s.fx->swordSound = {"SwordSwing"};
        return s;
    }

    NPCManager* manager() { return manager_; }
    PlayerControllerBase* ActivePlayer() { return QELGameManager::Instance()->pcBase.get(); }
    PlayerHealth* Health() { return ActivePlayer()->playerHealth.get(); }

    // Moves the player to `at` (its body follows at the next physics step).
    void PutPlayer(glm::vec3 at) { ActivePlayer()->transform().SetPosition(at); }

    // A spawn area as content holds it: made switched off, then switched on, so it spawns.
    NpcArea* MakeArea(const AreaSetup& setup) {
        engine::GameObject* root = world().CreateGameObject(setup.name);
        root->SetActive(false);
        root->transform().SetPosition(setup.at);
        NpcArea* area = root->AddComponent<NpcArea>();
        area->respawnTime = setup.respawnTime;
        area->npcsRespawn = setup.respawns;
        area->spawnDataNpc = setup.entries;
        area->center = &root->transform();
        area->blue = Bounds(*root, "Aggro", NpcAreaTriggerType::Blue, setup.aggro);
        area->green = Bounds(*root, "Leash", NpcAreaTriggerType::Green, setup.leash);
        engine::GameObject* points = world().CreateGameObject("SpawnPoints");
        points->transform().SetParent(&root->transform(), false);
        for (std::size_t k = 0; k < setup.points.size(); ++k) {
            engine::GameObject* point = world().CreateGameObject("SpawnPoint" + std::to_string(k));
            point->transform().SetParent(&points->transform(), false);
            point->transform().SetLocalPosition(setup.points[k]);
        }
        area->spawnPointParent = &points->transform();
        root->SetActive(true);
        return area;
    }

    // One enemy of `data` at `at` (its spawn point a new object there), belonging to no area.
    NPC* SpawnAt(SpawnDataNPC data, glm::vec3 at, NpcArea* area = nullptr) {
        engine::GameObject* point = world().CreateGameObject("Point");
        point->transform().SetPosition(at);
        keep_.push_back(data);
        return manager_->SpawnEnemyNPCSpawnData(area, &point->transform(), keep_.back());
    }

    // The area's live enemies.
    static std::vector<NPC*> Members(const NpcArea& area) {
        std::vector<NPC*> out;
        for (const engine::Ref<NPC>& ref : area.activeNpcs)
            if (NPC* npc = ref.get()) out.push_back(npc);
        return out;
    }

    // Frames of one physics step each until `done` holds or `seconds` pass; whether it held.
    template <class Done>
    bool StepUntil(Done done, double seconds) {
        for (double t = 0.0; t < seconds; t += kStep) {
            if (done()) return true;
            world().Step(kStep);
        }
        return done();
    }

private:
    NpcAreaTrigger* Bounds(engine::GameObject& root, const std::string& name, NpcAreaTriggerType type, float radius) {
        engine::GameObject* o = world().CreateGameObject(name);
        o->transform().SetParent(&root.transform(), false);
        auto* sphere = o->AddComponent<engine::SphereCollider>();
        sphere->isTrigger = true;
        auto* trigger = o->AddComponent<NpcAreaTrigger>();
        trigger->triggerType = type;
        trigger->radius = radius;
        return trigger;
    }

    NPCManager* manager_ = nullptr;
    std::deque<SpawnDataNPC> keep_;  // the data of SpawnAt's NPCs, which they may rewrite
};

}  // namespace npc_tests
