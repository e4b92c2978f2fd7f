#pragma once
// The ship at sea. On each physics step it sails by the HUD joystick like the hero walks (no
// Speed parameter, no model pinning); with no finger down it simply does not move. When its
// cannon's trigger fires it turns toward the nearest NPC in front ("ShipRotate", cut short by the
// next press) and fires.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/player/control/FishingController.h"
#include "game/player/control/PlayerControllerBase.h"

class PlayerControllerBoat : public PlayerControllerBase {
    ENGINE_COMPONENT(PlayerControllerBoat, PlayerControllerBase)
public:
    float cameraFovOnMove = 50.0f;
    float cameraFovOnIdle = 45.0f;
    engine::Ref<FishingController> fishingController;

    template <class V> void Fields(V& v) {
        PlayerControllerBase::Fields(v);
        v("cameraFovOnMove", cameraFovOnMove);
        v("cameraFovOnIdle", cameraFovOnIdle);
        v("fishingController", fishingController);
    }
    static void Bind(engine::ComponentBinding<PlayerControllerBoat>& b) {
        b.Method("OnDeathFx", &PlayerControllerBoat::OnDeathFx);
    }

    void Awake() override;
    void FixedUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    void ThereIsNPCInPlayerRange() override;
    void OnFingerDown(const engine::FingerEvent& finger) override;
    void OnFingerUp(const engine::FingerEvent& finger) override;

    // The ship's death effect: FXManager.onShipDeathFX, 2 units above the ship, scaled to 13.
    void OnDeathFx();

    // a × inverse(b), b negated first when the two point into opposite halves. Nothing calls it.
    static glm::quat ShortestRotation(glm::quat a, glm::quat b);
    // The four components of q scaled by s. Nothing calls it.
    static glm::quat Multiply(glm::quat q, float s);
};
