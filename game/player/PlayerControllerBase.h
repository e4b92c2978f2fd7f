#pragma once
// The active player, hero or ship. The game manager keeps it in pcBase and reaches the player's
// parts through it. Movement, targeting and attacks come with the player controllers' work; for
// now it carries what the game manager sets and reads.

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/RefCodec.h"
#include "game/player/InfrontOfPlayerTrigger.h"
#include "game/player/PlayerCanvas.h"
#include "game/player/PlayerControllerType.h"
#include "game/player/PlayerDamage.h"
#include "game/player/PlayerHealth.h"

class PlayerControllerBase : public engine::Behaviour {
    ENGINE_COMPONENT(PlayerControllerBase, engine::Behaviour)

    PlayerControllerType pcType = PlayerControllerType::Human;  // Human on the hero template, Boat on the ship's
    bool canInteractWithNPCs = true;
    bool isControllable = true;  // false: the control lock (no movement)
    bool isFingerUp = false;     // true after a finger lift, false after a press; cleared when a view locks control
    float movementMultiplier = 1.0f;  // the bought speed upgrade's value (1 = none); set by the upgrade database
    engine::Ref<PlayerDamage> playerDamage;
    engine::Ref<PlayerCanvas> playerCanvas;
    engine::Ref<PlayerHealth> playerHealth;
    engine::Ref<InfrontOfPlayerTrigger> frontTrigger;

    template <class V> void Fields(V& v) {
        v("pcType", pcType);
        v("canInteractWithNPCs", canInteractWithNPCs);
        v("isControllable", isControllable);
        v("isFingerUp", isFingerUp);
        v("movementMultiplier", movementMultiplier);
        v("playerDamage", playerDamage);
        v("playerCanvas", playerCanvas);
        v("playerHealth", playerHealth);
        v("frontTrigger", frontTrigger);
    }
};
