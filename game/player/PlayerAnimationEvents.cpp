/*
 * Forwards the hit event to the player controller, or does nothing without one.
 */
#include "game/player/PlayerAnimationEvents.h"

#include "game/player/PlayerControllerBase.h"

void PlayerAnimationEvents::ActionHit() {
    if (PlayerControllerBase* controller = GetComponentInParent<PlayerControllerBase>(true)) controller->OnActionHit();
}
