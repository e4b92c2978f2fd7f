#pragma once
// What a world chest of one tier looks like and what it puts into the inventory (content on the
// boss's chest template, one pair per tier that bosses drop).

#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RefCodec.h"
#include "game/progression/ChestTier.h"

class ChestPair {
public:
    std::string chestId;  // the chest inventory id the inventory receives, "chest_T0" .. "chest_T3"
    ChestTier ct = ChestTier::Small;
    engine::Ref<engine::GameObject> chestMesh;  // the pickup's model for that tier
    std::string chestImg;                       // the sprite the dialog shows

    template <class V>
    void Fields(V& v) {
        v("chestId", chestId);
        v("ct", ct);
        v("chestMesh", chestMesh);
        v("chestImg", chestImg);
    }
};
