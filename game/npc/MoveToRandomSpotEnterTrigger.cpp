/*
 * Turns a physics contact with the wander marker into an arrival: the contact is filtered by
 * layer, then by owner and state, and handed to NPC::OnReachedTriggerTarget, which empties the
 * marker again.
 */
#include "game/npc/MoveToRandomSpotEnterTrigger.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Layers.h"
#include "game/npc/NPC.h"

void MoveToRandomSpotEnterTrigger::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().layer() != engine::Layers::NameToLayer(kLayer)) return;
    NPC* arriving = other.GetComponentInParent<NPC>(true);
    NPC* owner = npc.get();
    // Another NPC crossing this marker is ignored. With npc empty no arriving NPC can match, so
    // owner is not null past this line.
    if (arriving == nullptr || arriving != owner || owner->npcState == NPCState::Chasing) return;
    owner->OnReachedTriggerTarget();
}
