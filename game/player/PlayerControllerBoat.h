#pragma once
// The ship at sea. Its movement, cannon and fishing come with the player controllers' work.

#include "game/player/PlayerControllerBase.h"

class PlayerControllerBoat : public PlayerControllerBase {
    ENGINE_COMPONENT(PlayerControllerBoat, PlayerControllerBase)

    template <class V> void Fields(V& v) { PlayerControllerBase::Fields(v); }

    // The ship's death effect. Logs until the effect exists.
    void OnDeathFx();
};
