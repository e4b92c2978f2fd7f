/*
 * Looks the player up once at start and deactivates that object on request, reporting when none
 * was found.
 */
#include "game/core/effects/TransitionAnim.h"

#include "engine/core/Precondition.h"

void TransitionAnim::Start() { player = engine::GameObject::FindWithTag("Player"); }

void TransitionAnim::HidePlayer() {
    engine::GameObject* object = player.get();
    ENSURE_OR_RETURN(object, "TransitionAnim: no object tagged Player to hide");
    object->SetActive(false);
}
