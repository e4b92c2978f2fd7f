#pragma once
// The looks of a controller (pcBase.playerSkins): every skin of the hero or the ship, and the
// switch to the profile's active one when the controller starts. A hero skin brings its own
// animator and ragdoll bodies, which become the hero's.
//
// The ragdoll bodies of every skin are kinematic, without gravity, on the "Ragdoll" layer while the
// player lives, so they ride along with the posed model and push nothing; the hero's death
// (PlayerController.RagdollPlayer) is what lets the live skin's bodies fall.

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RefCodec.h"
#include "game/player/control/PlayerControllerType.h"

struct PlayerSkin {
    std::string skinId;  // matches the skin shop's offers and the profile's active ids
    std::vector<engine::Ref<engine::GameObject>> skinObjects;  // the skin's models
    engine::Ref<engine::Animator> animationPlayer;              // a hero skin's animator
    std::vector<engine::Ref<engine::Rigidbody>> ragdollRigidbodies;  // a hero skin's ragdoll bodies

    template <class V> void Fields(V& v) {
        v("skinId", skinId);
        v("skinObjects", skinObjects);
        v("animationPlayer", animationPlayer);
        v("ragdollRigidbodies", ragdollRigidbodies);
    }
};

class PlayerSkins : public engine::Behaviour {
    ENGINE_COMPONENT(PlayerSkins, engine::Behaviour)
public:
    std::vector<PlayerSkin> playerSkins;

    template <class V> void Fields(V& v) { v("playerSkins", playerSkins); }

    // Shows the profile's active skin: the ship's at sea, the hero's elsewhere.
    void Start() override;

    // Shows the skin `id` of the controller of `type`; only the controller of the scene's kind
    // reacts (a ship skin at sea, a hero skin elsewhere).
    void ActivateSkinIndex(const std::string& id, PlayerControllerType type);
};
