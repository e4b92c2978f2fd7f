#pragma once
// The hero on foot. Its movement, attacks and ragdoll come with the player controllers' work.

#include "game/player/CurrencyFountain.h"
#include "game/player/PlayerControllerBase.h"

class PlayerController : public PlayerControllerBase {
    ENGINE_COMPONENT(PlayerController, PlayerControllerBase)
public:
    engine::Ref<CurrencyFountain> currencyFountain;  // the burst the wallet plays on every spending; may be empty

    template <class V> void Fields(V& v) {
        PlayerControllerBase::Fields(v);
        v("currencyFountain", currencyFountain);
    }

    // The hero's death pose. Logs until the ragdoll exists.
    void RagdollPlayer();
};
