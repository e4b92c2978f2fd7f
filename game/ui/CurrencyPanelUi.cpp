#include "game/ui/CurrencyPanelUi.h"

#include "game/core/PlayerProfile.h"

void CurrencyPanelUi::UpdateData() {
    engine::Text* text = amountText.get();
    PlayerProfile* profile = PlayerProfile::Instance();
    if (text == nullptr || profile == nullptr) return;
    const bool counted = carryableType != CarryableType::Chest;
    text->SetText(std::to_string(counted ? profile->GetCurrentAmountOfCarryable(carryableType) : 0));
}
