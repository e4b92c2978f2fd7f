/*
 * Runs a scene's life from set-up through death and respawn to the change to the next scene.
 * InitializeGame prepares the scene and calls SpawnPlayer, which creates a ship on the open sea
 * and a hero elsewhere. OnPlayerDied stores deathPos and, a second later, shows the death view and
 * slows time to kPauseTimeScale; ResurrectPlayer restores time and spawns again at deathPos.
 * pcBase refers to whichever player exists, beside the specific pc or pcBoat. Much of the work is
 * deferred by CallLater, so the references are read again when a step runs.
 */
#include "game/core/manager/QELGameManager.h"

#include "engine/core/Precondition.h"
#include "engine/core/Services.h"
#include "engine/physics/Collider.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/tween/Scheduler.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/UiTweens.h"
#include "game/core/manager/GameCalls.h"
#include "game/core/manager/LinkedArea.h"
#include "game/core/manager/OpenSeaManager.h"
#include "game/core/manager/SceneSpecifics.h"
#include "game/core/profile/PlayerProfile.h"
#include "game/core/records/CSVReader.h"
#include "game/core/records/StorageKeys.h"
#include "game/npc/NPC.h"
#include "game/npc/NPCManager.h"
#include "game/npc/NpcArea.h"
#include "game/player/control/CameraFollow.h"
#include "game/player/control/PlayerCanvas.h"
#include "game/player/control/PlayerController.h"
#include "game/player/control/PlayerControllerBoat.h"
#include "game/player/health/InfrontOfPlayerTrigger.h"
#include "game/player/health/PlayerHealth.h"
#include "game/player/weapons/PlayerDamage.h"
#include "game/player/weapons/PlayerWeapon.h"
#include "game/poi/ChestPoi.h"
#include "game/poi/GateUnlock.h"
#include "game/poi/PoiBase.h"
#include "game/poi/TransitionPoi.h"
#include "game/progression/MissionManager.h"
#include "game/services/ServicesManager.h"
#include "game/ui/canvas/CanvasManager.h"
#include "game/ui/canvas/TransitionCanvas.h"
#include "game/ui/hud/XPCanvas.h"

namespace {

std::string SecondsText(double seconds) { return CsvValue(static_cast<float>(seconds)).ToText(); }

}  // namespace

void QELGameManager::OnApplicationPause(bool paused) {
    (void)paused;
    engine::Log("Application ending after " + SecondsText(engine::Time::realtimeSinceStartup()) + " seconds");
}

void QELGameManager::InitializeGame() {
    // Must come before the CallLater calls below, because it would kill them too.
    KillAllTweens();
    SetTweenCapacity(2000, 2000);

    // Keeps the camera's starting offset, which ZoomOutCamera later overwrites.
    if (CameraFollow* rig = cameraFollow.get()) offsetOld = rig->offset;

    PlayerProfile* profile = PlayerProfile::Instance();
    const std::string area = AreaName(activeArea);
    bool conquered = false;
    if (profile != nullptr && profile->player.attributes) {
        for (const AttributeData& entry : profile->player.attributes->values) {
            // The area counts as conquered when its key is present; the entry's value is not
            // looked at.
            conquered = conquered || entry.key == StorageKeys::AreaConquered(activeArea);
        }
    }
    isCurrentAreaConquered = conquered;
    if (conquered) CallLater(*this, 1.0, [this] { PaintConqueredFlags(); });

    // Time may still be at the death screen's kPauseTimeScale, so the scene's own scale is set
    // again.
    engine::Time::SetTimeScale(globalTimescale);
    SpawnPlayer(false);

    CallLater(*this, 1.0, [this] {
        if (PlayerControllerBase* player = pcBase.get()) {
            player->isControllable = false;
            engine::Log(engine::Format("Setting PC to isControllable FALSE {0}", {SecondsText(engine::Time::time())}));
        }
    });

    poiBases.clear();
    for (PoiBase* poi : FindObjectsOfType<PoiBase>()) poiBases.emplace_back(poi);

    if (ChestPoi* chest = FindObjectOfType<ChestPoi>()) {
        // The reference is stored before the chest is switched off, so it can still be reached
        // while inactive.
        chestPoiForBoss = chest;
        chest->gameObject().SetActive(false);
    }

    // The open sea is not recorded, so lastVisitedArea still names the island just left. Sailing
    // out of Area2 keeps Area2 there, and SpawnShip uses it to pick the matching LinkedArea.
    if (activeArea != Area::OpenSeaWater && profile != nullptr) {
        profile->player.lastVisitedArea = activeArea;
        profile->SavePlayerProfile();
    }
    if (NPCManager* npcs = NPCManager::Instance()) npcs->Init();
    if (activeArea != Area::OpenSeaWater) transitionPoi = FindObjectOfType<TransitionPoi>();
    if (MissionManager* missions = MissionManager::Instance()) missions->InitDelayed();
    GA_Event_StartTime();
    if (TransitionCanvas* transition = TransitionCanvas::Instance()) transition->ReverseClouds();

    CallLater(*this, 1.0, [this] {
        if (PlayerControllerBase* player = pcBase.get()) {
            engine::Log(engine::Format("Setting PC to isControllable TRUE {0}", {SecondsText(engine::Time::time())}));
            player->isControllable = true;
        }
    });
    engine::Services::Store().SetInt(StorageKeys::Visited(activeArea), 1);
}

void QELGameManager::PaintConqueredFlags() {
    if (SceneSpecifics* specifics = SceneSpecifics::Instance()) specifics->PaintFlagsBlue();
    if (GateUnlock* gate = FindObjectOfType<GateUnlock>()) gate->JustPlayPlayableDirector();
}

// Serves both the first spawn and a respawn. Leftover projectors and tweens are dealt with first,
// then the area decides which kind of player is made.
void QELGameManager::SpawnPlayer(bool isRespawn) {
    if (XPCanvas* xp = XPCanvas::Instance()) xp->FadeGroup(1.0f, 0.2f);
    for (PlayerWeapon* weapon : FindObjectsOfType<PlayerWeapon>(true)) {
        if (engine::GameObject* projector = weapon->projectorObject.get()) projector->SetActive(false);
    }
    // Stops a sinking still under way before its ship is replaced. ClearTweens does not cover this
    // id.
    KillTweens("SinkingPlayerShip");
    ClearTweens();
    if (activeArea == Area::OpenSeaWater) SpawnShip(isRespawn);
    else SpawnHero(isRespawn);
}

void QELGameManager::SpawnShip(bool isRespawn) {
    // The first ship appears after about 0.6 seconds (0.5 + 0.1), a respawned one after about 0.1.
    // The old ship is destroyed one step ahead of the new one's creation.
    CallLater(*this, isRespawn ? 0.0 : 0.5, [this, isRespawn] {
        if (PlayerControllerBoat* old = pcBoat.get()) Destroy(&old->gameObject());
        CallLater(*this, 0.1, [this, isRespawn] {
            engine::GameObject* copy = Instantiate(playerShipPrefab);
            PlayerControllerBoat* ship = copy != nullptr ? copy->GetComponent<PlayerControllerBoat>() : nullptr;
            // A copy without the boat controller is of no use here and would otherwise stay in the
            // scene.
            if (ship == nullptr && copy != nullptr) Destroy(copy);
            ENSURE_OR_RETURN(ship, "QELGameManager: the ship template \"" + playerShipPrefab.name + "\" gives no ship");
            ship->transform().SetLocalScale(glm::vec3(1.0f));
            pcBoat = ship;
            pcBase = ship;
            const Area from = PlayerProfile::Instance() != nullptr ? PlayerProfile::Instance()->player.lastVisitedArea
                                                                   : Area::Area1;
            bool placed = false;
            if (OpenSeaManager* sea = OpenSeaManager::Instance()) {
                for (const engine::Ref<LinkedArea>& link : sea->linkedAreas) {
                    LinkedArea* area = link.get();
                    // The first matching link with a spot wins. A match whose spot is empty leaves
                    // placed false, so a later duplicate can still serve.
                    if (area == nullptr || area->linkedArea != from || placed) continue;
                    if (engine::Transform* spot = area->placePlayerHere.get()) {
                        ship->transform().SetPosition(spot->position());
                        ship->transform().SetRotation(spot->rotation());
                        placed = true;
                    }
                }
            }
            if (!placed) {
                engine::LogError("QELGameManager: the sea has no linked area for " + AreaName(from) +
                                 "; the ship stays where its template puts it");
            }
            if (CameraFollow* rig = cameraFollow.get()) rig->target = &ship->transform();
            // Comes after the link placement so that deathPos overrides its position; the rotation
            // taken from the link stays.
            if (isRespawn) ship->transform().SetPosition(deathPos);
        });
    });
}

void QELGameManager::SpawnHero(bool isRespawn) {
    if (PlayerController* old = pc.get()) Destroy(&old->gameObject());
    engine::GameObject* copy = Instantiate(playerPrefab);
    PlayerController* hero = copy != nullptr ? copy->GetComponent<PlayerController>() : nullptr;
    if (hero == nullptr && copy != nullptr) Destroy(copy);
    ENSURE_OR_RETURN(hero, "QELGameManager: the hero template \"" + playerPrefab.name + "\" gives no hero");
    pc = hero;
    pcBase = hero;
    // A respawned hero returns here, before the entrance placement below could move it away from
    // deathPos.
    if (isRespawn) {
        hero->transform().SetPosition(deathPos);
        return;
    }
    CallLater(*this, 0.01, [this] {
        // Read again when the call runs, as the hero may have been replaced or destroyed since it
        // was scheduled.
        PlayerController* player = pc.get();
        TransitionPoi* transition = FindObjectOfType<TransitionPoi>();
        if (player == nullptr || transition == nullptr) return;
        engine::Transform* spot = transition->placePlayerHereForTheFirstLoadOfScene.get();
        // The first-load spot is preferred; the spot for a finished transition is the fallback.
        // With neither, the hero stays where the template put it.
        if (spot == nullptr) spot = transition->placePlayerAtTransitionDoneTransform.get();
        if (spot != nullptr) player->transform().SetPosition(spot->position());
    });
}

void QELGameManager::GA_Event_StartTime() {
    CallLater(*this, 2.0, [this] {
        const std::string area = AreaName(activeArea);
        const std::string key = StorageKeys::AreaStartTime(activeArea);
        engine::PreferenceStore& store = engine::Services::Store();
        QEL::ServicesManager* services = QEL::ServicesManager::Instance();
        // The start event is logged once per stored key, together with the game-world time in
        // whole seconds (90.7 is stored as 90). Without services the key stays unset, so a later
        // load can still log it. The non-unique count below goes out on each run that has
        // services.
        if (!store.HasKey(key) && services != nullptr) {
            services->LogLevelStartEvent(area);
            store.SetInt(key, static_cast<int>(GameWorldTime()));
        }
        if (services != nullptr) services->LogNonUniqueLevelStartEventCount(area);
    });
}

// Works in two stages: the player is disabled at once, then the death view and the reset of the
// NPC areas follow a second later, leaving time for the ragdoll or the sinking to show.
void QELGameManager::OnPlayerDied() {
    PlayerControllerBase* player = pcBase.get();
    ENSURE_OR_RETURN(player, "QELGameManager: OnPlayerDied with no player");
    // Taken before the sinking tween starts, or the ship would respawn below the water.
    deathPos = player->transform().position();
    if (player->pcType == PlayerControllerType::Human) {
        if (PlayerController* hero = pc.get()) hero->RagdollPlayer();
    } else if (PlayerControllerBoat* ship = pcBoat.get()) {
        // The move is relative: a ship at y = 0 ends at y = -20 after 2 seconds. SpawnPlayer uses
        // the id to stop it.
        engine::tween::Move(engine::Scheduler::Main(), ship->transform(), glm::vec3(0.0f, -20.0f, 0.0f), 2.0)
            .SetRelative(true)
            .SetId("SinkingPlayerShip");
        ship->OnDeathFx();
    }

    player->isControllable = false;
    if (PlayerCanvas* canvas = player->playerCanvas.get()) canvas->gameObject().SetActive(false);
    // The dead player's own collider: nothing hits it or stands on it any more.
    if (engine::Collider* body = player->GetComponent<engine::Collider>()) body->SetEnabled(false);
    player->SetEnabled(false);
    // The list is emptied by hand so that it holds no targets of a dead player.
    if (InfrontOfPlayerTrigger* front = player->frontTrigger.get()) front->npcInTrigger.clear();
    if (PlayerDamage* damage = player->playerDamage.get()) {
        if (PlayerWeapon* weapon = damage->activeWeapon.get()) {
            if (engine::GameObject* projector = weapon->projectorObject.get()) projector->SetActive(false);
        }
    }
    if (PlayerHealth* health = player->playerHealth.get()) health->isDead = true;

    CallLater(*this, 1.0, [this] {
        ClearTweens();
        for (PlayerWeapon* weapon : FindObjectsOfType<PlayerWeapon>(true)) {
            // The projectors are destroyed here, whereas SpawnPlayer and the step above just
            // switch them off.
            if (engine::GameObject* projector = weapon->projectorObject.get()) Destroy(projector);
        }
        CanvasManager* canvas = CanvasManager::Instance();
        if (canvas != nullptr) {
            canvas->FadeCurrencyCounters(0.0f, 0.2f);
            canvas->HideHomePortButtonFor(2.5);
        }
        if (XPCanvas* xp = XPCanvas::Instance()) xp->FadeGroup(0.0f, 0.2f);
        if (canvas != nullptr) canvas->EnableViewCanvasGroup(ViewIndex::Death, false, true);
        // The respawn does not depend on this scale: CallLater counts unscaled time, and
        // ResurrectPlayer sets globalTimescale again.
        engine::Time::SetTimeScale(kPauseTimeScale);
        for (NpcArea* area : FindObjectsOfType<NpcArea>()) {
            // Both flags are cleared directly, so the area stops counting the dead player as
            // inside; its active NPCs are then told they have left the bounds, with the area's
            // centre passed along.
            if (NpcAreaTrigger* aggro = area->blue.get()) aggro->isPlayerInTrigger = false;
            if (NpcAreaTrigger* leash = area->green.get()) leash->isPlayerInTrigger = false;
            for (const engine::Ref<NPC>& ref : area->activeNpcs) {
                NPC* npc = ref.get();
                if (npc == nullptr || !npc->gameObject().activeInHierarchy()) continue;
                npc->ClearObjectsInFront();
                npc->OnExitedAreaBounds(area->center.get());
            }
        }
        if (PlayerProfile* profile = PlayerProfile::Instance()) profile->AddToStatistic(StorageKeys::kStatTotalDied, 1.0f);
    });
}

void QELGameManager::ResurrectPlayer() {
    engine::Log("<color=yellow> Resurrecting player... </color> ");
    // Time is restored before the spawn, so the new player does not start at the death screen's
    // scale.
    engine::Time::SetTimeScale(globalTimescale);
    SpawnPlayer(true);
    if (CanvasManager* canvas = CanvasManager::Instance()) {
        canvas->EnableViewCanvasGroup(ViewIndex::Gameplay, false, true);
        canvas->FadeCurrencyCounters(1.0f, 0.2f);
    }
}

// Kills three ids and leaves other tweens and deferred calls running, unlike KillAllTweens. It can
// therefore be called in the middle of a spawn or death without cancelling their pending steps.
void QELGameManager::ClearTweens() {
    KillTweens("ShipRotate");
    KillTweens(777);
    KillTweens("LevelUpTextAnimateUp");
}

void QELGameManager::HideAllNPCs() {
    for (NPC* npc : FindObjectsOfType<NPC>()) {
        if (npc->npcTeam == NpcTeam::Red) npc->DisableTemporarily();
    }
}

void QELGameManager::ShowAllNPCs() {
    // Passing true widens the search to inactive objects, which HideAllNPCs does not need when it
    // looks for NPCs to hide.
    for (NPC* npc : FindObjectsOfType<NPC>(true)) {
        if (npc->npcTeam == NpcTeam::Red) npc->EnableFromTemporarily();
    }
}

void QELGameManager::DeletAllAllies() {
    PlayerProfile* profile = PlayerProfile::Instance();
    ENSURE_OR_RETURN(profile, "QELGameManager: DeletAllAllies with no profile");
    Allies slots;
    // The list is not left empty: it gets five entries with the ids "-1" to "-5" and a value of 0,
    // replacing whatever allies were there, and is saved at once.
    for (int n = 1; n <= 5; ++n) {
        const std::string id = "-" + std::to_string(n);
        slots.allies.push_back(AlliesData{id, id, 0.0f});
    }
    profile->player.allies = std::move(slots);
    profile->SavePlayerProfile();
}

void QELGameManager::LoadSceneCleanly(const std::string& sceneName) {
    engine::Log("<color=yellow> Loading scene: " + sceneName + " </color> [Please use this method to load scenes]");
    // Tweens and deferred calls of the old scene are dropped before loading, so none of them runs
    // on into the next one.
    KillAllTweens();
    engine::SceneManager::LoadScene(sceneName);
}

// Control is taken from the player at once, the clouds start after 0.1 seconds and the scene loads
// after about 0.6. LoadSceneCleanly kills the tweens, so at normal time scale the one-second zoom
// is cut off a little past halfway.
void QELGameManager::ChangeSceneToWithTransition(const std::string& scene) {
    if (CanvasManager* canvas = CanvasManager::Instance()) {
        if (engine::CanvasGroup* whole = canvas->wholeCanvasCG.get()) engine::FadeCanvasGroup(*whole, 0.0f, 0.5);
    }
    ZoomOutCamera(1.0f);
    if (PlayerControllerBase* player = pcBase.get()) player->isControllable = false;
    // The name is captured by value because the caller's string may be gone when the call runs.
    CallLater(*this, 0.1, [this, scene] {
        if (TransitionCanvas* transition = TransitionCanvas::Instance()) transition->PlayClouds();
        CallLater(*this, 0.5, [this, scene] { LoadSceneCleanly(scene); });
    });
}

void QELGameManager::ZoomOutCamera(float time) {
    CameraFollow* rig = cameraFollow.get();
    if (rig == nullptr) return;
    rig->smoothSpeed = 0.2f;
    engine::Scheduler& scheduler = engine::Scheduler::Main();
    // Both tweens start from the rig's current values and run on scaled time, so a slowed world
    // slows the zoom as well.
    scheduler.Vec3([rig] { return rig->offset; }, [rig](glm::vec3 v) { rig->offset = v; }, {12.0f, 90.0f, -16.0f}, time)
        .SetUpdate(engine::TimeMode::Scaled)
        .SetTarget(rig, rig->Watch());
    scheduler
        .Vec3([rig] { return rig->offsetOfTarget; }, [rig](glm::vec3 v) { rig->offsetOfTarget = v; },
              {-5.0f, 30.0f, 8.0f}, time)
        .SetUpdate(engine::TimeMode::Scaled)
        .SetTarget(rig, rig->Watch());
}
