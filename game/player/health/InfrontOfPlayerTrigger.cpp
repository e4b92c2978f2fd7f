/*
 * Keeps the list of NPCs in front of the player and decides when the weapon may attack. Trigger
 * events add and remove entries, while the frame update advances the clock and, once it is full,
 * calls the controller that matches the active one's type. That controller reads the same list
 * back to choose its targets.
 */
#include "game/player/health/InfrontOfPlayerTrigger.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/manager/QELGameManager.h"
#include "game/npc/NPC.h"
#include "game/player/control/PlayerController.h"
#include "game/player/control/PlayerControllerBoat.h"
#include "game/player/weapons/PowerMode.h"

void InfrontOfPlayerTrigger::Start() { collider = GetComponent<engine::Collider>(); }

// Interactability is tested here, at entry, and an NPC already listed is not added again, so it
// cannot become a target twice.
void InfrontOfPlayerTrigger::OnTriggerEnter(engine::Collider& other) {
    NPC* npc = other.GetComponent<NPC>();
    if (npc != nullptr && npc->canBeInteractedWith &&
        std::find(npcInTrigger.begin(), npcInTrigger.end(), engine::Ref<NPC>(npc)) == npcInTrigger.end())
        npcInTrigger.emplace_back(npc);
    RemoveMissing();
}

void InfrontOfPlayerTrigger::OnTriggerExit(engine::Collider& other) {
    if (NPC* npc = other.GetComponent<NPC>())
        std::erase_if(npcInTrigger, [npc](const engine::Ref<NPC>& listed) { return listed.get() == npc; });
    RemoveMissing();
}

void InfrontOfPlayerTrigger::RemoveMissing() {
    std::erase_if(npcInTrigger, [](const engine::Ref<NPC>& listed) { return !listed; });
}

// A dead NPC stays listed until it leaves or its object is gone, so a list with entries does not
// prove there is anyone to attack.
bool InfrontOfPlayerTrigger::HasLivingNpc() const {
    bool exists = false, alive = false;
    for (const engine::Ref<NPC>& listed : npcInTrigger) {
        if (const NPC* npc = listed.get()) {
            exists = true;
            alive = alive || npc->isAlive;
        }
    }
    return exists && alive;
}

bool InfrontOfPlayerTrigger::HasInteractableNpc() const {
    for (const engine::Ref<NPC>& listed : npcInTrigger)
        if (const NPC* npc = listed.get(); npc != nullptr && npc->canBeInteractedWith) return true;
    return false;
}

void InfrontOfPlayerTrigger::Update() {
    const float gain = engine::Time::deltaTime() * PowerMode::RangedMultiplier();
    elapsed += gain;
    if (!HasLivingNpc()) {
        // The second gain makes the idle clock run double, and the cap stops it at eachX. With
        // eachX 1, elapsed 0.9 and a gain of 0.08, the clock goes to 0.98 and then to min(1.06, 1)
        // = 1.
        elapsed = std::min(elapsed + gain, eachX);
        return;
    }
    const QELGameManager* gm = QELGameManager::Instance();
    const PlayerControllerBase* active = gm != nullptr ? gm->pcBase.get() : nullptr;
    if (active == nullptr) return;
    PlayerControllerBase* player = nullptr;
    if (active->pcType == PlayerControllerType::Human) player = gm->pc.get();
    else player = gm->pcBoat.get();
    if (player == nullptr) return;
    const engine::Collider* own = collider.get();
    if (player->canInteractWithNPCs && player->ais && own != nullptr && own->enabled() && eachX <= elapsed) {
        // Reset before the call, so an attack the controller turns down still costs a full
        // interval. Time beyond eachX is dropped, not carried over.
        elapsed = 0.0f;
        engine::Log("THERE ARE NPCs to INTERACT WITH :))))");
        player->ThereIsNPCInPlayerRange();
    }
}
