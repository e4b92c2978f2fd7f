/*
 * Turns contacts with a trigger sphere into orders for the NPCs of the area above it. Start looks
 * the area up once; both contact handlers work through that handle and do nothing while it is
 * empty. NPCs matter on entry only to a Blue trigger and on exit only to a Green one, while the
 * player flag is kept for both colours.
 */
#include "game/npc/NpcAreaTrigger.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/npc/NpcArea.h"
#include "game/player/control/PlayerControllerBase.h"

void NpcAreaTrigger::Start() {
    npcArea = GetComponentInParent<NpcArea>(true);
    ResizeSphereCollider();
}

void NpcAreaTrigger::ResizeSphereCollider() {
    if (engine::SphereCollider* sphere = GetComponent<engine::SphereCollider>()) sphere->radius = radius;
}

namespace {

// Every active NPC of `area` chases `target`, in the area's order.
void WholeAreaChases(NpcArea& area, engine::GameObject& target) {
    // Loops over a copy, so the iteration stays valid even if a chase call changes activeNpcs.
    const std::vector<engine::Ref<NPC>> group = area.activeNpcs;
    for (const engine::Ref<NPC>& member : group)
        if (NPC* npc = member.get()) npc->OnEnteredChaseBounds(&target);
}

}  // namespace

void NpcAreaTrigger::OnTriggerEnter(engine::Collider& other) {
    NpcArea* area = npcArea.get();
    if (area == nullptr || area->ignoreTriggers) return;
    engine::GameObject& object = other.gameObject();
    if (triggerType == NpcAreaTriggerType::Blue) {
        // An ally rouses the group and returns here, so it never reaches the player flag below.
        if (const NPCBase* ally = object.GetComponent<NPCBase>(); ally != nullptr && ally->npcTeam == NpcTeam::Blue) {
            WholeAreaChases(*area, object);
            return;
        }
    }
    // The controller must sit on the collider's own object; parents are not searched.
    if (object.GetComponent<PlayerControllerBase>() == nullptr) return;
    if (triggerType == NpcAreaTriggerType::Blue) {
        engine::Log("Player entered <color=blue>blue</color> trigger...");
        WholeAreaChases(*area, object);
    }
    isPlayerInTrigger = true;
}

void NpcAreaTrigger::OnTriggerExit(engine::Collider& other) {
    NpcArea* area = npcArea.get();
    if (area == nullptr || area->ignoreTriggers) return;
    engine::GameObject& object = other.gameObject();
    if (triggerType == NpcAreaTriggerType::Green) {
        if (NPC* npc = object.GetComponent<NPC>()) {
            // Only NPCs in this area's list are sent back, so one from another area crossing the
            // sphere is not directed to this area's center.
            const bool ours = std::any_of(area->activeNpcs.begin(), area->activeNpcs.end(),
                                          [npc](const engine::Ref<NPC>& n) { return n.get() == npc; });
            if (!ours) return;
            const engine::Transform* parent = npc->transform().parent();
            engine::Log("NPC " + (parent != nullptr ? parent->gameObject().name() : npc->name()) +
                        " exited <color=green>GREEN</color> trigger, stop chasing! " + object.name());
            npc->OnExitedAreaBounds(area->center.get());
            return;
        }
    }
    if (object.GetComponent<PlayerControllerBase>() == nullptr) return;
    isPlayerInTrigger = false;
    if (triggerType == NpcAreaTriggerType::Blue) engine::Log("Player exited <color=blue>blue</color> trigger...");
    else engine::Log("Player exited <color=green>green</color> trigger...");
}
