/*
 * Looks up the controller at each event and drops the event when none is found.
 */
#include "game/player/control/PlayerAnimationEvents.h"

#include "game/player/control/PlayerControllerBase.h"

void PlayerAnimationEvents::ActionHit() {
    if (PlayerControllerBase* controller = GetComponentInParent<PlayerControllerBase>(true)) controller->OnActionHit();
}
