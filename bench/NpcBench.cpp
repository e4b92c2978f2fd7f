// The NPCs' cost headless: one frame of the first area (QvGame_LVL1) with every spawn group alive
// and wandering (the hero standing at its first spot), and one frame of a stress scene of 200
// enemies chasing the hero on the first area's island (each with its agent, chase step, sensors,
// animator and figure pose, physics body and triggers); each against one frame of an empty world
// stepped in the same iterations.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "engine/core/Services.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/World.h"
#include "engine/storage/PreferenceStore.h"
#include "game/core/manager/QELGameManager.h"
#include "game/npc/NPC.h"
#include "game/npc/NpcArea.h"
#include "game/npc/NpcAreaTrigger.h"
#include "game/player/health/PlayerHealth.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

bool LoadFirstArea(benchmark::State& state, engine::World& world) {
    engine::SceneManager::LoadScene("QvGame_LVL1");
    engine::Input::SetScreenSize(glm::vec2(540.0f, 960.0f));
    for (int i = 0; i < 120; ++i) world.Step(kFrame);
    const QELGameManager* gm = QELGameManager::Instance();
    if (world.activeScene().name != "QvGame_LVL1" || gm == nullptr || !gm->pc) {
        state.SkipWithError("the first area did not load with its hero (see the log)");
        return false;
    }
    return true;
}

int LiveEnemies() {
    int n = 0;
    for (const NPC* npc : engine::Object::FindObjectsOfType<NPC>()) n += npc->isAlive && npc->canBeInteractedWith ? 1 : 0;
    return n;
}

// Steps the empty world and `world` once per iteration, timing each, and reports both and
// their ratio.
void TimeFrames(benchmark::State& state, engine::World& empty, engine::World& world) {
    using Clock = std::chrono::steady_clock;
    double emptySeconds = 0.0, sceneSeconds = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        empty.Step(kFrame);
        const auto t1 = Clock::now();
        world.Step(kFrame);
        const auto t2 = Clock::now();
        emptySeconds += std::chrono::duration<double>(t1 - t0).count();
        sceneSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["empty_us"] = emptySeconds / n * 1e6;
    state.counters["scene_us"] = sceneSeconds / n * 1e6;
    state.counters["scene_over_empty"] = emptySeconds > 0.0 ? sceneSeconds / emptySeconds : 0.0;
    state.counters["enemies"] = LiveEnemies();
    state.counters["objects"] = static_cast<double>(world.objectCount());
}

void BM_FirstAreaFrameWithEveryGroupAlive(benchmark::State& state) {
    const engine::Services::Scope services;
    std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::InMemory();
    engine::Services::SetStore(store.get());
    {
        engine::World empty;  // made first, so the scene's world is the current one
        engine::World world;
        engine::InputSystem input(world);
        if (!LoadFirstArea(state, world)) {
            for (auto _ : state) {}
        } else {
            TimeFrames(state, empty, world);
            state.SetLabel("each iteration: one frame of an empty world, one of the first area with its groups wandering");
        }
    }
}
BENCHMARK(BM_FirstAreaFrameWithEveryGroupAlive)->Unit(benchmark::kMicrosecond);

void BM_TwoHundredEnemiesChasingTheHero(benchmark::State& state) {
    const engine::Services::Scope services;
    std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::InMemory();
    engine::Services::SetStore(store.get());
    {
        engine::World empty;
        engine::World world;
        engine::InputSystem input(world);
        if (!LoadFirstArea(state, world)) {
            for (auto _ : state) {}
        } else {
            PlayerControllerBase* hero = QELGameManager::Instance()->pcBase.get();
            // The hero stands and takes every hit: the frame is the crowd's.
            if (PlayerHealth* health = hero->playerHealth.get()) health->currentHealth = health->maximumHealth = 1e9f;
            for (NpcArea* area : engine::Object::FindObjectsOfType<NpcArea>()) area->gameObject().SetActive(false);
            for (NPC* npc : engine::Object::FindObjectsOfType<NPC>(true)) engine::Object::Destroy(&npc->transform().root()->gameObject());
            world.Step(kFrame);
            // One spawn area of 200 points on rings around the island's middle (150 with a
            // cutlass, 50 with a gun), its bounds over the whole island and the hero inside them.
            engine::GameObject* root = engine::GameObject::Create("StressArea");
            root->SetActive(false);
            root->transform().SetPosition({0.0f, 0.0f, 12.0f});
            NpcArea* area = root->AddComponent<NpcArea>();
            area->npcsRespawn = false;
            area->spawnDataNpc.resize(2);
            area->spawnDataNpc[0].charId = "pirateMelee";
            area->spawnDataNpc[0].npcLevel = 1;
            area->spawnDataNpc[0].npcCount = 150;
            area->spawnDataNpc[1].charId = "pirateGunner";
            area->spawnDataNpc[1].npcLevel = 1;
            area->spawnDataNpc[1].npcCount = 50;
            area->spawnDataNpc[1].attackType = NPCAttackType::SubmachineRanged;
            for (NpcAreaTriggerType type : {NpcAreaTriggerType::Blue, NpcAreaTriggerType::Green}) {
                engine::GameObject* bounds = engine::GameObject::Create("Bounds");
                bounds->transform().SetParent(&root->transform(), false);
                auto* sphere = bounds->AddComponent<engine::SphereCollider>();
                sphere->isTrigger = true;
                auto* trigger = bounds->AddComponent<NpcAreaTrigger>();
                trigger->triggerType = type;
                trigger->radius = 40.0f;
                (type == NpcAreaTriggerType::Blue ? area->blue : area->green) = trigger;
            }
            engine::GameObject* points = engine::GameObject::Create("Points");
            points->transform().SetParent(&root->transform(), false);
            for (int k = 0; k < 200; ++k) {
                const float ring = 3.0f + static_cast<float>(k / 25) * 1.8f;
                const float a = 6.2831853f * static_cast<float>(k % 25) / 25.0f;
                engine::GameObject* point = engine::GameObject::Create("Point");
                point->transform().SetParent(&points->transform(), false);
                point->transform().SetLocalPosition({ring * std::sin(a), 0.0f, ring * std::cos(a)});
            }
            area->spawnPointParent = &points->transform();
            root->SetActive(true);
            // Past the first culling switch, every one of them after the hero.
            for (int i = 0; i < 120; ++i) world.Step(kFrame);
            TimeFrames(state, empty, world);
            state.SetLabel("each iteration: one frame of an empty world, one of 200 enemies chasing the hero");
        }
    }
}
// A fixed two seconds of play after the warm-up, so every run times the crowd closing in on the
// hero over the same stretch (how tightly it packs sets how many sensors touch).
BENCHMARK(BM_TwoHundredEnemiesChasingTheHero)->Unit(benchmark::kMicrosecond)->Iterations(120);

}  // namespace
