/*
 * Looks up the tagged player once in Start, so that HidePlayer can later deactivate that object.
 */
#include "game/core/TransitionAnim.h"

#include "game/core/Require.h"

void TransitionAnim::Start() { player = engine::GameObject::FindWithTag("Player"); }

void TransitionAnim::HidePlayer() {
    engine::GameObject* object = Require(player.get(), "TransitionAnim: no object tagged Player to hide");
    if (object != nullptr) object->SetActive(false);
}
