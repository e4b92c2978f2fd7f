/*
 * Keeps a list of the NPCs inside the sensor for each side and prompts the owner when one of the
 * opposite side arrives. Entries are recorded whether or not an owner was found, and exits only
 * shorten the lists without prompting anyone.
 */
#include "game/npc/ProximityDetector.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "game/npc/AllyNPC.h"
#include "game/npc/NPC.h"

void ProximityDetector::Start() {
    thisNPC = GetComponentInParent<NPC>(true);
    thisAllyNpc = GetComponentInParent<AllyNPC>(true);
}

void ProximityDetector::OnTriggerEnter(engine::Collider& other) {
    if (NPC* enemy = other.GetComponent<NPC>()) {
        // Listed before the owner is asked, so DoWeChase already finds the newcomer there.
        enemyNpcsInProximity.emplace_back(enemy);
        if (AllyNPC* owner = thisAllyNpc.get()) owner->DoWeChase();
    }
    if (AllyNPC* ally = other.GetComponent<AllyNPC>()) {
        alliedNpcsInProximity.emplace_back(ally);
        if (NPC* owner = thisNPC.get()) owner->DoWeChase();
    }
}

void ProximityDetector::OnTriggerExit(engine::Collider& other) {
    // One entry goes per exit, the first listed.
    if (const NPC* enemy = other.GetComponent<NPC>()) {
        // With A, B, A listed, one exit of A leaves B, A. Emptied handles match no live NPC and
        // stay.
        auto it = std::find_if(enemyNpcsInProximity.begin(), enemyNpcsInProximity.end(),
                               [enemy](const engine::Ref<NPC>& e) { return e.get() == enemy; });
        if (it != enemyNpcsInProximity.end()) enemyNpcsInProximity.erase(it);
    }
    if (const AllyNPC* ally = other.GetComponent<AllyNPC>()) {
        auto it = std::find_if(alliedNpcsInProximity.begin(), alliedNpcsInProximity.end(),
                               [ally](const engine::Ref<AllyNPC>& e) { return e.get() == ally; });
        if (it != alliedNpcsInProximity.end()) alliedNpcsInProximity.erase(it);
    }
}
