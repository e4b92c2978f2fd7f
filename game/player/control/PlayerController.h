#pragma once
// The hero on foot (islands, the home port, dungeons). On each physics step it moves by the HUD
// joystick at baseMovementSpeed × movementMultiplier units per second (the stick's x is world x,
// its y world z; the camera plays no part), turns toward where it goes and drives the locomotion
// blend's Speed; with no finger down it eases Speed to 0 and its body sleeps. When its front
// trigger fires it attacks the NPCs in front, nearest first; its chopping reach makes it swing
// the axe at trees when no enemy is in front.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/player/carry/CurrencyFountain.h"
#include "game/player/control/PlayerControllerBase.h"

class PlayerController : public PlayerControllerBase {
    ENGINE_COMPONENT(PlayerController, PlayerControllerBase)
public:
    glm::vec3 localConstantPositionForMeshParent{0.0f};  // where meshParent is pinned, every physics step
    engine::Ref<CurrencyFountain> currencyFountain;
    float cameraFovOnMove = 47.0f;  // the main camera's field of view while a finger is down
    float cameraFovOnIdle = 45.0f;  // and after a lift
    engine::Ref<engine::GameObject> meshParent;  // holds the model (the skins)
    std::vector<engine::Ref<engine::Rigidbody>> ragdollRigidbodies;  // the live skin's
    std::string iconImage;                        // template data
    engine::Ref<engine::GameObject> onWalkDustInstance;  // the walking dust made at creation
    engine::Ref<engine::GameObject> swordTrail;

    template <class V> void Fields(V& v) {
        PlayerControllerBase::Fields(v);
        v("localConstantPositionForMeshParent", localConstantPositionForMeshParent);
        v("currencyFountain", currencyFountain);
        v("cameraFovOnMove", cameraFovOnMove);
        v("cameraFovOnIdle", cameraFovOnIdle);
        v("meshParent", meshParent);
        v("ragdollRigidbodies", ragdollRigidbodies);
        v("iconImage", iconImage);
        v("onWalkDustInstance", onWalkDustInstance);
        v("swordTrail", swordTrail);
    }
    static void Bind(engine::ComponentBinding<PlayerController>& b) {
        b.Method("RagdollPlayer", &PlayerController::RagdollPlayer);
        b.Method("DamageTheDamageableObjects", &PlayerController::DamageTheDamageableObjects);
    }

    void Awake() override;
    void FixedUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    void ThereIsNPCInPlayerRange() override;
    void OnFingerDown(const engine::FingerEvent& finger) override;
    void OnFingerUp(const engine::FingerEvent& finger) override;

    // The death pose: the animator stops, the live skin's ragdoll bodies fall (non-kinematic,
    // gravity, layer "Ragdolled", mass 150); the hero's own body stays where it fell.
    void RagdollPlayer();

    // The chopping swing (driven by the chopping reach): with no finger down and no NPC in front,
    // the axe in hand, a turn to the nearest tree and a swing whose hit strikes every tree in reach.
    void ThereIsDamageableObjectsInRange();
    void SwingAtDamageableObjects();
    void DamageTheDamageableObjects();

    // Waits 0.2 s, shows the sword trail, waits 0.3 s and hides it. Nothing starts it.
    engine::Coroutine SwordTrailActivator();

    // Turns (about the vertical axis only) to face `point` over `duration` seconds.
    void TurnToward(glm::vec3 point, double duration);
};
