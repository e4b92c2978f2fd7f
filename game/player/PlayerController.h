#pragma once
// The hero on foot. Its movement, attacks and ragdoll come with the player controllers' work.

#include "game/player/PlayerControllerBase.h"

class PlayerController : public PlayerControllerBase {
    ENGINE_COMPONENT(PlayerController, PlayerControllerBase)

    template <class V> void Fields(V& v) { PlayerControllerBase::Fields(v); }

    // The hero's death pose. Logs until the ragdoll exists.
    void RagdollPlayer();
};
