/*
 * Keeps one inventory slot in step with the profile and starts its chest. Init reads the held
 * count, decides whether the slot can be clicked and wires its button; it can be run again to
 * refresh the slot. A click goes to ChestManager, while ActivateChestUnlock starts the chest
 * through the manager and then takes one from the profile. The profile's text value is the real
 * count, and count_ is a copy that both methods renew.
 */
#include "game/progression/ChestUiElement.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Precondition.h"
#include "engine/core/Services.h"
#include "engine/storage/PreferenceStore.h"
#include "game/core/profile/PlayerProfile.h"
#include "game/core/records/StorageKeys.h"
#include "game/progression/ChestManager.h"
#include "game/ui/canvas/UiCalls.h"

namespace {

// The profile's count of a chest inventory id; 0 when it holds none (no entry is made).
int HeldCount(const std::string& id) {
    // The count is stored as text: "3" gives 3, while a negative or non-numeric value gives 0.
    const PlayerProfile* profile = PlayerProfile::Instance();
    if (profile == nullptr || !profile->player.inventory) return 0;
    for (const AttributeData& item : profile->player.inventory->items)
        if (item.key == id) return std::max(0, std::atoi(item.value.c_str()));
    return 0;
}

}  // namespace

void ChestUiElement::Init(bool countOnce) {
    engine::PreferenceStore& store = engine::Services::Store();
    const bool quickOpenUsed = store.HasKey(StorageKeys::kFirstChestQuickOpen);
    // Comes before the count is read, since it changes which id the slot stands for. The two swaps
    // exclude each other through quickOpenUsed, so one call never swaps back and forth.
    if (chestInventoryId == "chest_T0" && quickOpenUsed) chestInventoryId = "chest_T1";
    if (store.HasKey(StorageKeys::kOnboardingChestPickedUp) && chestInventoryId == "chest_T1" && !quickOpenUsed)
        chestInventoryId = "chest_T0";

    if (!b) b = GetComponent<engine::Button>();
    engine::Button* button = b.get();
    if (button != nullptr) button->interactable = true;
    count_ = HeldCount(chestInventoryId);

    ChestManager* chests = ChestManager::Instance();
    if (engine::Image* image = chestImage.get()) image->color = engine::Color(1, 1, 1, 1);
    if (chests != nullptr && chests->activeChest.IsActive() && chests->activeChest.inventoryId == chestInventoryId &&
        button != nullptr)
        button->interactable = false;
    if (count_ == 0) {
        if (button != nullptr) button->interactable = false;
        if (engine::Image* image = chestImage.get()) image->color = engine::Color(0, 0, 0, 1);
    }
    // Added before ApplyFirstChestQuickOpen below, which depends on the number of chests counted.
    if (countOnce && chests != nullptr) chests->inventoryCount += count_;

    ui::SetText(timeToUnlockLabel, defaultTime);
    engine::Log("ChestUiElement: " + chestInventoryId + " unlocks in " + defaultTime);
    if (chests != nullptr && chests->ApplyFirstChestQuickOpen()) ui::SetText(timeToUnlockLabel, "0min");

    ui::SetText(inventoryAmountLabel, std::to_string(count_));
    if (button != nullptr) {
        // Init runs repeatedly on the same button; without this, one click would call
        // OnChestClicked several times.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this] { OnChestClicked(); });
    }
}

void ChestUiElement::OnChestClicked() {
    ChestManager* chests = ChestManager::Instance();
    ENSURE_OR_RETURN(chests, "ChestUiElement: no ChestManager for the slot");
    chests->OnChestClicked(this);
}

void ChestUiElement::ActivateChestUnlock(const std::string& id) {
    ChestManager* chests = ChestManager::Instance();
    if (chests == nullptr) return;
    PlayerProfile* profile = PlayerProfile::Instance();
    ENSURE_OR_RETURN(profile, "ChestUiElement: no profile to take the chest from");
    // A slot with nothing of its id starts nothing: a count never goes below 0.
    ENSURE_OR_RETURN(HeldCount(id) > 0, "ChestUiElement: no " + id + " chest held to activate");
    // The chest is started before one is deducted, so a failed start costs nothing.
    chests->ActivateChestUnlock(id, chestTierId);
    if (!chests->activeChest.IsActive() || chests->activeChest.inventoryId != id) return;  // logged by the manager
    chests->ApplyFirstChestQuickOpen();
    if (engine::GameObject* model = chests->ModelOf(id)) model->SetActive(true);
    // Read after the activation, which may have returned the running chest to the inventory, so
    // the deduction starts from the current count.
    AttributeData& entry = profile->GetInventoryAttributeDataByKey(id);
    count_ = std::max(0, std::atoi(entry.value.c_str()) - 1);
    entry.value = std::to_string(count_);
    profile->UpdatePlayerInventory(entry, false);
    if (count_ == 0)
        if (engine::Button* button = b.get()) button->interactable = false;
    ui::SetText(inventoryAmountLabel, std::to_string(count_));
}
