/*
 * Looks for a free follow spot after the shared NPC update, for as long as the ally has none.
 */
#include "game/npc/AllyNPC.h"

#include "engine/scene/Transform.h"

void AllyNPC::Update() {
    NPCBase::Update();
    if (!followTransform) RefillFollowTransforms();
}

void AllyNPC::RefillFollowTransforms() {
    followTransforms.clear();
    for (engine::GameObject* spot : engine::GameObject::FindGameObjectsWithTag(kFollowTag)) followTransforms.emplace_back(spot);
    // Emptied first, so if every tagged object has children the field stays empty and Update
    // searches again.
    followTransform.reset();
    for (const engine::Ref<engine::GameObject>& spot : followTransforms) {
        if (spot && spot->transform().childCount() == 0) {
            followTransform = spot;
            return;
        }
    }
}
