/*
 * Recounts one currency counter: finds the currency's sprite and the profile's amount, then counts
 * the label from the number it shows to that amount in half a second. The label's own text is the
 * only record of where a count stands, so it has to stay a plain integer.
 */
#include "game/ui/CurrencyPanelUi.h"

#include "engine/tween/Scheduler.h"
#include "game/core/CSVReader.h"
#include "game/core/PlayerProfile.h"

// Null marks a currency this counter doesn't show; UpdateData then counts to 0 and leaves the icon
// alone.
const std::string* CurrencyPanelUi::SpriteOf(CarryableType ct) const {
    switch (ct) {
        case CarryableType::Cash: return &coinSprite;
        case CarryableType::Keys: return &keySprite;
        case CarryableType::Gems: return &gemsprite;
        case CarryableType::Wood: return &woodSprite;
        case CarryableType::Food: return &foodsprite;
        case CarryableType::Chest: return nullptr;
    }
    return nullptr;
}

void CurrencyPanelUi::UpdateData() {
    PlayerProfile* profile = PlayerProfile::Instance();
    if (profile == nullptr) return;
    const std::string* sprite = SpriteOf(carryableType);
    const int target = sprite != nullptr ? profile->GetCurrentAmountOfCarryable(carryableType) : 0;
    if (engine::Image* icon = image.get(); icon != nullptr && sprite != nullptr) icon->sprite = *sprite;

    engine::Text* text = amountText.get();
    if (text == nullptr) return;
    const std::optional<int> shown = ParseIntText(text->text);
    if (!shown) {
        engine::LogError("CurrencyPanelUi " + gameObject().name() + ": the counter shows \"" + text->text +
                         "\", not a number; counting from 0");
    }
    // A change during a count restarts it from the number shown at that moment.
    engine::Scheduler& scheduler = engine::Scheduler::Main();
    scheduler.KillTarget(this);
    engine::Ref<engine::Text> label = amountText;
    // With "120" on the label and 150 in the profile, this runs from 120 to 150. The callback
    // resolves its own reference at each step and skips a label that is gone.
    scheduler
        .Counter(shown.value_or(0), target, 0.5,
                 [label](int n) {
                     if (engine::Text* t = label.get()) t->SetText(std::to_string(n));
                 })
        .SetId(kCountTweenId)
        .SetTarget(this, Watch());
}
