/*
 * Adds currency to the profile's inventory, which holds counts as text, then has the canvas
 * redraw. AddItem turns the type into a storage key and SaveToInventory does the read, add and
 * write.
 */
#include "game/player/PlayerCarryMultiple.h"

#include "engine/core/Precondition.h"
#include "game/core/CSVReader.h"
#include "game/core/PlayerProfile.h"
#include "game/ui/CanvasManager.h"

void PlayerCarryMultiple::AddItem(CarryableType ct, int amount, engine::Transform*) {
    const char* key = InventoryKeyOf(ct);
    // A type without a key skips the write, but the counters still refresh.
    if (key != nullptr) SaveToInventory(amount, key);
    if (CanvasManager* canvas = CanvasManager::Instance()) canvas->RefreshCurrencies();
}

void PlayerCarryMultiple::UpdateCarryableAmount() {
    if (CanvasManager* canvas = CanvasManager::Instance()) canvas->RefreshCurrencies();
}

void PlayerCarryMultiple::SaveToInventory(int addAmount, const std::string& saveKey) {
    PlayerProfile* profile = PlayerProfile::Instance();
    ENSURE_OR_RETURN(profile, "PlayerCarryMultiple: no profile to save " + saveKey);
    AttributeData& entry = profile->GetInventoryAttributeDataByKey(saveKey);
    // Text that does not parse returns before the write, leaving the stored value untouched.
    const std::optional<int> held = ParseIntText(entry.value);
    ENSURE_OR_RETURN(held.has_value(), "PlayerCarryMultiple: the inventory entry \"" + saveKey + "\" holds \"" +
                                           entry.value + "\", not a count; nothing added");
    // `entry` is a reference, so "12" plus 5 becomes "17" in place before it is handed to the
    // profile.
    entry.value = std::to_string(*held + addAmount);
    profile->UpdatePlayerInventory(entry, false);
    if (CanvasManager* canvas = CanvasManager::Instance()) canvas->RefreshUI();
}
