/*
 * Switches an NPC off and on according to how near the player is. Start arms one delayed
 * switch-off and a repeating poll; after that either the poll or the trigger callbacks act, with
 * useDistance choosing between them at each call.
 */
#include "game/npc/NpcActivationTrigger.h"

#include "engine/physics/Collider.h"
#include "game/core/manager/GameCalls.h"
#include "game/npc/NpcCalls.h"
#include "game/player/control/PlayerControllerBase.h"

namespace {

// Seconds from the sensor's start to the first switch-off.
constexpr double kFirstSwitchOff = 0.8;

}  // namespace

void NpcActivationTrigger::Start() {
    NPCBase* owner = npcBase.get();
    if (owner == nullptr || owner->npcType == NPCType::Ship) return;
    owner->GetMeshRenderers(0.0f);
    owner->GetMeshRenderers(0.75f);
    const engine::Ref<NPCBase> ownerRef(owner);
    CallLater(*this, kFirstSwitchOff, [ownerRef] {
        if (NPCBase* o = ownerRef.get()) o->DisableTemporarily();
    });
    InvokeRepeating(kPoll, 0.1f, 0.5f);
}

void NpcActivationTrigger::CustomUpdate() {
    if (!useDistance) return;
    NPCBase* owner = npcBase.get();
    const PlayerControllerBase* player = npc::ActivePlayer();
    if (owner == nullptr || player == nullptr) return;
    distance = glm::length(transform().position() - player->transform().position());
    // Exactly 50 still counts as near. Testing isEnabled makes a poll act only on a change, and a
    // dead NPC is left alone.
    if (distance > kCullDistance) {
        if (owner->isAlive && owner->isEnabled) owner->DisableTemporarily();
    } else if (owner->isAlive && !owner->isEnabled) {
        owner->EnableFromTemporarily();
    }
}

void NpcActivationTrigger::OnTriggerEnter(engine::Collider& other) {
    NPCBase* owner = npcBase.get();
    if (useDistance || owner == nullptr || owner->npcType != NPCType::Humanoid || !owner->isAlive) return;
    if (other.GetComponent<PlayerControllerBase>() != nullptr) owner->EnableFromTemporarily();
}

void NpcActivationTrigger::OnTriggerExit(engine::Collider& other) {
    NPCBase* owner = npcBase.get();
    if (useDistance || owner == nullptr || owner->npcType != NPCType::Humanoid || !owner->isAlive) return;
    if (other.GetComponent<PlayerControllerBase>() != nullptr) owner->DisableTemporarily();
}
