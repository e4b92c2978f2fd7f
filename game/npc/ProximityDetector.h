#pragma once
// The proximity sensor on an NPC shell: a trigger that notices NPCs coming near. An enemy owner
// that sees an ally arrive decides what to do next (NPC::DoWeChase); an ally owner that sees an
// enemy arrive does the same (AllyNPC::DoWeChase).

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

class AllyNPC;
class NPC;

class ProximityDetector : public engine::Behaviour {
    ENGINE_COMPONENT(ProximityDetector, engine::Behaviour)
public:
    // The owner, found above the sensor when it starts: one of the two, the other empty.
    engine::Ref<AllyNPC> thisAllyNpc;
    engine::Ref<NPC> thisNPC;
    // NPCs inside, in the order they came in (an enemy may be listed twice: the list takes no
    // care of duplicates); entries may read empty once their NPC is destroyed.
    std::vector<engine::Ref<AllyNPC>> alliedNpcsInProximity;
    std::vector<engine::Ref<NPC>> enemyNpcsInProximity;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
