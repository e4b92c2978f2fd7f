#pragma once
// One slot of the chest page's inventory: the count of one chest inventory id, its unlock time,
// and the button that activates one of those chests.
//
// First-chest rules: the slot authored as "chest_T0" shows "chest_T1" once the first wheel visit
// has ended ("FirstChestQuickOpen"); while the first chest picked up waits for that visit
// ("OnboardingChestPickedUp" without "FirstChestQuickOpen") a "chest_T1" slot shows "chest_T0".
// The switch lasts for the scene.

#include <string>

#include "engine/Engine.h"
#include "engine/ui/Ui.h"

class ChestUiElement : public engine::Behaviour {
    ENGINE_COMPONENT(ChestUiElement, engine::Behaviour)
public:
    std::string chestInventoryId;  // "chest_T0" .. "chest_T3"; may be switched at set-up (above)
    std::string chestTierId;       // the rarity name ("common", "rare", "epic") its chest unlocks as
    std::string defaultTime;       // shown as the slot's unlock time
    engine::Ref<engine::Text> inventoryAmountLabel;  // the count
    engine::Ref<engine::Text> timeToUnlockLabel;
    engine::Ref<engine::Image> chestImage;  // tinted black while the count is 0
    engine::Ref<engine::Button> b;          // the slot's own button (its object's, looked up at set-up when empty)

    template <class V> void Fields(V& v) {
        v("chestInventoryId", chestInventoryId);
        v("chestTierId", chestTierId);
        v("defaultTime", defaultTime);
        v("inventoryAmountLabel", inventoryAmountLabel);
        v("timeToUnlockLabel", timeToUnlockLabel);
        v("chestImage", chestImage);
        v("b", b);
    }

    // Set-up of the slot from the profile's count; with countOnce its count joins
    // ChestManager.inventoryCount.
    void Init(bool countOnce);
    // Its button: hands the slot to ChestManager::OnChestClicked.
    void OnChestClicked();
    // Activates one chest of `chestInventoryId` (the manager's side, then this slot's count).
    void ActivateChestUnlock(const std::string& chestInventoryId);

    // The count the last Init read (the profile's value of the slot's id, 0 when absent).
    int count() const { return count_; }

private:
    int count_ = 0;
};
