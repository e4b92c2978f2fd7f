#pragma once
// The scene's game manager: the hub through which the other subsystems reach the player (the hero
// or ship it spawned), the wallet, the scene's area, the normal time scale and the scene's POIs.
// Its set-up runs only from the profile (InitializeGame); it spawns the player, locks and then
// releases control 1 s later, and handles the player's death and revival by a rewarded ad.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Engine.h"
#include "game/core/manager/Area.h"

#include "game/player/carry/PlayerCarryMultiple.h"
#include "game/player/control/CameraFollow.h"
#include "game/player/control/PlayerController.h"
#include "game/player/control/PlayerControllerBoat.h"
#include "game/poi/ChestPoi.h"
#include "game/poi/ChestRVPoi.h"
#include "game/poi/TransitionPoi.h"

class NPC;

class QELGameManager : public engine::SceneSingleton<QELGameManager> {
    ENGINE_COMPONENT(QELGameManager, engine::SceneSingleton<QELGameManager>)
public:
    Area activeArea = Area::Area1;                   // the area of this scene (content)
    bool allyActive = false;                         // set when an ally is hired; nothing reads it
    bool alreadyPlayedAnimationForConquering = false;
    bool conqueredAnimationIsOver = false;
    bool isCurrentAreaConquered = false;             // fixed at set-up
    engine::TemplateRef playerPrefab;                // hero template (a PlayerController on its root)
    engine::TemplateRef playerShipPrefab;            // ship template (a PlayerControllerBoat on its root)
    engine::Ref<PlayerCarryMultiple> playerCarryMultiple;  // the scene's wallet
    engine::Ref<PlayerController> pc;                // the live hero, if any
    engine::Ref<PlayerControllerBoat> pcBoat;        // the live ship, if any
    engine::Ref<PlayerControllerBase> pcBase;        // the active one of the two
    glm::vec3 deathPos{0.0f};                        // where the player died
    engine::Ref<ChestPoi> chestPoiForBoss;           // hidden at set-up, shown when the boss dies
    float globalTimescale = 1.0f;                    // the normal time scale; pausing screens restore it
    std::vector<engine::Ref<PoiBase>> poiBases;      // every POI of the scene, gathered at set-up
    engine::Ref<TransitionPoi> transitionPoi;        // the area transition (not on the open sea)
    engine::Ref<CameraFollow> cameraFollow;          // the camera rig
    glm::vec3 offsetOld{0.0f};                       // the rig's offset at set-up
    std::vector<engine::Ref<ChestRVPoi>> chestPois;  // the sea's ad chests
    // The allies' bonus factors: 1 plus the boosts of the saved allies found in the scene's ally
    // catalogue; recomputed by CalculateBonusesByAlliesForPlayer before every read, never saved.
    float bonusHpTotalFromAllies = 0.0f;
    float bonusDamageTotalFromAllies = 0.0f;
    bool gg = false;
    bool goToNextScene = false;
    glm::vec3 cameraStartingOffset{0.0f};
    glm::vec3 cameraStartingOffsetOfTarget{0.0f};
    glm::vec3 cameraTargetOffset{0.0f};
    glm::vec3 cameraTargetOffsetOfTarget{0.0f};
    engine::Ref<engine::Transform> cameraTargetForThisPoi;

    template <class V> void Fields(V& v) {
        v("activeArea", activeArea);
        v("allyActive", allyActive);
        v("alreadyPlayedAnimationForConquering", alreadyPlayedAnimationForConquering);
        v("conqueredAnimationIsOver", conqueredAnimationIsOver);
        v("isCurrentAreaConquered", isCurrentAreaConquered);
        v("playerPrefab", playerPrefab);
        v("playerShipPrefab", playerShipPrefab);
        v("playerCarryMultiple", playerCarryMultiple);
        v("pc", pc);
        v("pcBoat", pcBoat);
        v("pcBase", pcBase);
        v("deathPos", deathPos);
        v("chestPoiForBoss", chestPoiForBoss);
        v("globalTimescale", globalTimescale);
        v("poiBases", poiBases);
        v("transitionPoi", transitionPoi);
        v("cameraFollow", cameraFollow);
        v("offsetOld", offsetOld);
        v("chestPois", chestPois);
        v("bonusHpTotalFromAllies", bonusHpTotalFromAllies);
        v("bonusDamageTotalFromAllies", bonusDamageTotalFromAllies);
        v("gg", gg);
        v("goToNextScene", goToNextScene);
        v("cameraStartingOffset", cameraStartingOffset);
        v("cameraStartingOffsetOfTarget", cameraStartingOffsetOfTarget);
        v("cameraTargetOffset", cameraTargetOffset);
        v("cameraTargetOffsetOfTarget", cameraTargetOffsetOfTarget);
        v("cameraTargetForThisPoi", cameraTargetForThisPoi);
    }
    static void Bind(engine::ComponentBinding<QELGameManager>& b) {
        b.Method("ResurrectPlayer", &QELGameManager::ResurrectPlayer);
        b.Method("OnPlayerDied", &QELGameManager::OnPlayerDied);
        b.Method("HideAllNPCs", &QELGameManager::HideAllNPCs);
        b.Method("ShowAllNPCs", &QELGameManager::ShowAllNPCs);
        b.Method("DeletAllAllies", &QELGameManager::DeletAllAllies);
        b.Method("LoadSceneCleanly", &QELGameManager::LoadSceneCleanly);
    }

    // Logs how long the app has run, on pause and on resume.
    void OnApplicationPause(bool paused) override;

    void InitializeGame();
    void SpawnPlayer(bool isRespawn);
    void GA_Event_StartTime();
    void OnPlayerDied();
    void ResurrectPlayer();
    void ClearTweens();
    void HideAllNPCs();
    void ShowAllNPCs();

    // ---- area conquest and the camera shows (QELGameManagerConquest.cpp) ----
    // The last enemy of the scene died (not on the open sea, not in a dungeon, once per scene):
    // the profile gets {Area}_AREA_CONQUERED, saved at once; the HUD hides, the camera closes in
    // on the midpoint of the player and `killedNpc`, the world runs in slow motion, and control
    // comes back after 4 s (8 s with the scene's celebration object), all on unscaled time.
    void OnAreaConquered(NPC* killedNpc);
    // Tweens the rig's offset and offsetOfTarget to these over `duration` seconds of unscaled
    // time and makes it follow cameraTargetForThisPoi (the hero when that is empty).
    void ZoomInCameraCustomValues(glm::vec3 targetOffset, glm::vec3 targetOffsetOfTarget, float duration);
    // A point of the navmesh near the sphere of radius `dist` around `origin`: a uniformly random
    // point on that sphere, moved to the nearest mesh point within `dist` (areas of `layermask`);
    // `origin` itself when no mesh lies that close.
    static glm::vec3 RandomNavSphere(glm::vec3 origin, float dist, int layermask);

    // Seconds of the conquest show: without and with the scene's celebration object.
    static constexpr double kConquestShowSeconds = 4.0;
    static constexpr double kConquestShowWithCelebrationSeconds = 8.0;

    // Shared with the conquest show and the scene changes.
    // Five empty ally slots ("-1".."-5", hp 0) in place of the saved ones; saves the profile.
    void DeletAllAllies();
    // Kills every tween and DeferredCall, then loads the scene (replacing this one at the end of
    // the frame).
    void LoadSceneCleanly(const std::string& sceneName);
    // The scene change with its transition: the whole HUD fades out, the camera pulls back, the
    // player is locked; the clouds start 0.1 s later and the scene loads 0.5 s after that.
    void ChangeSceneToWithTransition(const std::string& scene);
    // The scene-change pull-back of the camera rig over `time` seconds of scaled time.
    void ZoomOutCamera(float time);

    // Recomputes bonusHpTotalFromAllies and bonusDamageTotalFromAllies (QELGameManagerAllies.cpp);
    // called by the damage formula and the health set-up.
    void CalculateBonusesByAlliesForPlayer();

    // The world's pause while a modal view is open.
    static constexpr float kPauseTimeScale = 1e-5f;

private:
    void SpawnShip(bool isRespawn);
    void SpawnHero(bool isRespawn);
    void PaintConqueredFlags();
};
