#pragma once
// The chest a boss drops into the world. Its model per tier, its flight into the player and its
// dialog come with the chests' work; so far it is a pickup that remembers the tier its boss gave.

#include "game/player/PickupBase.h"
#include "game/progression/ChestTier.h"

class ChestPickup : public PickupBase {
    ENGINE_COMPONENT(ChestPickup, PickupBase)
public:
    ChestTier thisChestTier = ChestTier::Small;  // set by Init

    template <class V> void Fields(V& v) {
        PickupBase::Fields(v);
        v("thisChestTier", thisChestTier);
    }

    // Called by the boss's death right after the pickup is made, with the tier of its spawn data.
    void Init(ChestTier ct) { thisChestTier = ct; }
};
