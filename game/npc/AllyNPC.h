#pragma once
// A hired ally (team Blue) that follows the player and fights the enemies near it. Its set-up,
// following, target choice and attacks come with the allies' own work; until then it is the
// shared NPC shell with the members the enemies and the NPC manager use: an ally told to choose a
// target (an enemy's death, its proximity sensor) stays as it is. Of its per-frame step it has the
// death check and the follow spot: without one it looks for one every frame.

#include <string>
#include <vector>

#include "game/npc/NPCBase.h"

class AllyNPC : public NPCBase {
    ENGINE_COMPONENT(AllyNPC, NPCBase)
public:
    static constexpr const char* kFollowTag = "FollowTransform";

    std::string allyNpcId;                         // catalogue and model table id of this ally
    std::string uniqueId;                          // the uniqueAllyId of its saved entry
    // Every object tagged "FollowTransform" as of the last look, each once.
    std::vector<engine::Ref<engine::GameObject>> followTransforms;
    engine::Ref<engine::GameObject> followTransform;  // its follow spot: the first of them without children; may be empty

    template <class V> void Fields(V& v) {
        NPCBase::Fields(v);
        v("allyNpcId", allyNpcId);
        v("uniqueId", uniqueId);
    }

    // The death check, then a look for a follow spot while it has none.
    void Update() override;
    // Chooses its next target. Nothing yet.
    void DoWeChase() {}
    // followTransforms becomes the objects tagged "FollowTransform" now (the old list emptied
    // first, so it never grows from look to look), and followTransform the first without children.
    void RefillFollowTransforms();
};
