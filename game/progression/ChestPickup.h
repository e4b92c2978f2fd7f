#pragma once
// The chest a boss drops. It shows the model of its tier; when the player touches it, it waits
// 1.5 s (unscaled), loses its glow and flies into the player, shrinking; on arrival (once) it
// opens the picked-up-chest dialog it carries and freezes the world, then goes (1 s later on
// scaled time, so once the world runs again). The chest reaches the inventory only through the
// dialog's buttons.

#include <vector>

#include "engine/physics/Collider.h"
#include "game/player/carry/PickupBase.h"
#include "game/progression/ChestPair.h"
#include "game/progression/ChestTier.h"
#include "game/progression/OnPickedUpChestCanvas.h"

class ChestPickup : public PickupBase {
    ENGINE_COMPONENT(ChestPickup, PickupBase)
public:
    static constexpr double kPickUpDelay = 1.5;  // unscaled seconds from the touch to the flight

    std::vector<ChestPair> chestPairs;  // one per tier (content)
    ChestTier thisChestTier = ChestTier::Small;  // set by Init
    engine::Ref<engine::GameObject> canvasObj;   // the dialog's object, hidden at creation
    engine::Ref<OnPickedUpChestCanvas> onPickedUpChestCanvas;
    bool isDone = false;  // it has reached the player

    template <class V> void Fields(V& v) {
        PickupBase::Fields(v);
        v("chestPairs", chestPairs);
        v("thisChestTier", thisChestTier);
        v("canvasObj", canvasObj);
        v("onPickedUpChestCanvas", onPickedUpChestCanvas);
        v("isDone", isDone);
    }

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Called by the boss's death right after the pickup is made: its tier's model, a punch.
    void Init(ChestTier ct);
    // Arrival at the player (once): the dialog for the tier's pair, the world frozen, the pickup gone.
    void OnDone();
    // The dialog moves to the scene root and shows; the time scale becomes 0.
    void ActivateView();

    // The first pair of that tier, or null.
    const ChestPair* PairOf(ChestTier ct) const;

private:
    void Collect(engine::Ref<engine::Transform> player);
};
