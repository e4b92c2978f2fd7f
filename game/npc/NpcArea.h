#pragma once
// A spawn area of enemies. Spawning and respawning come with the NPC work.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/RefCodec.h"
#include "engine/scene/Transform.h"
#include "game/npc/NPC.h"
#include "game/npc/NpcAreaTrigger.h"

class NpcArea : public engine::Behaviour {
    ENGINE_COMPONENT(NpcArea, engine::Behaviour)

    std::vector<engine::Ref<NPC>> activeNpcs;  // the area's live enemies
    engine::Ref<engine::Transform> center;     // passed on the player's death; not used
    engine::Ref<NpcAreaTrigger> blue;          // the aggro bounds
    engine::Ref<NpcAreaTrigger> green;         // the leash bounds

    template <class V> void Fields(V& v) {
        v("activeNpcs", activeNpcs);
        v("center", center);
        v("blue", blue);
        v("green", green);
    }
};
