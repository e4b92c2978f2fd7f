/*
 * Keeps a list of who stands in front of an NPC and makes the NPC attack from it on a timer. The
 * trigger callbacks fill and trim the list, while the repeating UpdateCustom advances the clock
 * and, when an interval is full, picks one target and calls the owner's Attack. Listed objects may
 * be destroyed without an exit, so the list is purged before a target is chosen and its readers
 * also check for null.
 */
#include "game/npc/InfrontOfNPCTrigger.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "game/npc/AllyNPC.h"
#include "game/npc/NPC.h"
#include "game/npc/NPCBase.h"
#include "game/player/control/PlayerControllerBase.h"
#include "game/player/health/PlayerHealth.h"

void InfrontOfNPCTrigger::Start() {
    npcBase = GetComponentInParent<NPCBase>(true);
    canAttack = true;
    // The 3 s replaces whatever eachX held. A shotgunner gets it only on the Red team; a Blue one
    // keeps its own interval, as do the other attack types.
    if (const NPCBase* owner = npcBase.get()) {
        if (owner->npcAttackType == NPCAttackType::SubmachineRanged ||
            (owner->npcAttackType == NPCAttackType::ShotgunRanged && owner->npcTeam == NpcTeam::Red))
            eachX = 3.0f;
    }
    Initialize();
}

void InfrontOfNPCTrigger::Initialize() {
    // Cancelling first keeps a second call from stacking another poll, which would run the clock
    // at double speed.
    CancelInvoke(kPoll);
    // UpdateCustom adds tickRate per call, so the repeat interval has to be that same value for
    // the clock to count seconds.
    InvokeRepeating(kPoll, 0.1f, tickRate);
}

void InfrontOfNPCTrigger::Deinitialize() { CancelInvoke(kPoll); }

void InfrontOfNPCTrigger::OnDisable() { objectsInsideTrigger.clear(); }

void InfrontOfNPCTrigger::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& object = other.gameObject();
    if (Contains(&object)) return;
    if (object.GetComponent<AllyNPC>() != nullptr || object.GetComponent<PlayerControllerBase>() != nullptr ||
        object.GetComponent<NPC>() != nullptr)
        objectsInsideTrigger.emplace_back(&object);
}

void InfrontOfNPCTrigger::OnTriggerExit(engine::Collider& other) {
    const engine::GameObject* object = &other.gameObject();
    // A destroyed entry gives null and can't match the leaving object, so it stays until
    // RemoveMissing.
    std::erase_if(objectsInsideTrigger, [object](const engine::Ref<engine::GameObject>& e) { return e.get() == object; });
}

void InfrontOfNPCTrigger::RemoveMissing() {
    std::erase_if(objectsInsideTrigger, [](const engine::Ref<engine::GameObject>& e) { return !e; });
}

bool InfrontOfNPCTrigger::Contains(const engine::GameObject* object) const {
    return std::any_of(objectsInsideTrigger.begin(), objectsInsideTrigger.end(),
                       [object](const engine::Ref<engine::GameObject>& e) { return e.get() == object; });
}

engine::GameObject* InfrontOfNPCTrigger::ListedPlayer() const {
    for (const engine::Ref<engine::GameObject>& e : objectsInsideTrigger) {
        engine::GameObject* object = e.get();
        if (object != nullptr && object->GetComponent<PlayerControllerBase>() != nullptr) return object;
    }
    return nullptr;
}

bool InfrontOfNPCTrigger::ListsAnyNpc() const {
    for (const engine::Ref<engine::GameObject>& e : objectsInsideTrigger) {
        const engine::GameObject* object = e.get();
        if (object != nullptr && object->GetComponent<NPCBase>() != nullptr) return true;
    }
    return false;
}

namespace {

// The first listed NPC of `team` that is alive and can be interacted with, or null.
NPCBase* FirstTarget(const std::vector<engine::Ref<engine::GameObject>>& listed, NpcTeam team) {
    for (const engine::Ref<engine::GameObject>& e : listed) {
        const engine::GameObject* object = e.get();
        NPCBase* npc = object != nullptr ? object->GetComponent<NPCBase>() : nullptr;
        // Order of entry decides, not distance: the earliest arrival that passes all four tests is
        // taken.
        if (npc != nullptr && npc->npcTeam == team && npc->isAlive && npc->canBeInteractedWith) return npc;
    }
    return nullptr;
}

}  // namespace

void InfrontOfNPCTrigger::UpdateCustom() {
    elapsed += tickRate;
    if (!(eachX <= elapsed)) return;
    // The remainder carries over: with eachX 1.5, an elapsed of 1.55 becomes 0.05. An interval of
    // 0 or less would make fmod return NaN or misbehave as a period, so the clock is reset to 0
    // and every poll looks for a target.
    elapsed = eachX > 0.0f ? std::fmod(elapsed, eachX) : 0.0f;
    NPCBase* owner = npcBase.get();
    if (owner == nullptr) return;
    const bool ownerCanAct = owner->canBeInteractedWith && owner->isAlive;

    if (owner->npcTeam == NpcTeam::Red) {
        RemoveMissing();
        if (engine::GameObject* player = ListedPlayer(); player != nullptr && canAttack && ownerCanAct) {
            const PlayerControllerBase* controller = player->GetComponent<PlayerControllerBase>();
            const PlayerHealth* health = controller != nullptr ? controller->playerHealth.get() : nullptr;
            // A player without a health component counts as alive. A dead one falls through to the
            // search for allies below, and the return keeps a look to one attack.
            if (health == nullptr || !health->isDead) {
                ++attacksCount;
                owner->Attack(player);
                return;
            }
        }
        if (ListsAnyNpc()) {
            if (NPCBase* ally = FirstTarget(objectsInsideTrigger, NpcTeam::Blue)) {
                ++attacksCount;
                owner->Attack(&ally->gameObject());
            }
        }
        return;
    }

    if (canAttack && ownerCanAct && !objectsInsideTrigger.empty()) {
        RemoveMissing();
        if (NPCBase* enemy = FirstTarget(objectsInsideTrigger, NpcTeam::Red)) {
            ++attacksCount;
            owner->Attack(&enemy->gameObject());
        }
    }
}
