// The allies' bonuses to the player's health and damage.
#include "game/core/manager/QELGameManager.h"

void QELGameManager::CalculateBonusesByAlliesForPlayer() {
    // Each saved ally slot adds the allyHpBoost and allyDamageBoost of its row in the scene's ally
    // catalogue (the ally-recruiting POI) to 1. No scene carries that catalogue yet, so no slot
    // adds anything.
    bonusHpTotalFromAllies = 1.0f;
    bonusDamageTotalFromAllies = 1.0f;
}
