/*
 * Animates a currency counter towards the amount the profile holds. UpdateData picks the icon
 * through SpriteOf, reads the starting number back from the label itself, and hands a progress
 * tween to the main scheduler. The label is thus both the display and the only record of where a
 * count stands, so other text written to it breaks the next start.
 */
#include "game/ui/hud/CurrencyPanelUi.h"

#include "engine/tween/Scheduler.h"
#include <cmath>

#include "game/core/profile/PlayerProfile.h"
#include "game/core/records/CSVReader.h"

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
    // A null sprite also marks a type that is not counted, so Chest gets target 0 without asking
    // the profile.
    const CarriedAmount target = sprite != nullptr ? profile->GetCurrentAmountOfCarryable(carryableType) : 0;
    if (engine::Image* icon = image.get(); icon != nullptr && sprite != nullptr) icon->sprite = *sprite;

    engine::Text* text = amountText.get();
    if (text == nullptr) return;
    const std::optional<CarriedAmount> shown = ParseCarriedAmount(text->text);
    if (!shown) {
        engine::LogError("CurrencyPanelUi " + gameObject().name() + ": the counter shows \"" + text->text +
                         "\", not a number; counting from 0");
    }
    // A change during a count restarts it from the number shown at that moment. The tween runs
    // the count's progress from 0 to 1, so amounts past 32 bits count as exactly as small ones.
    const CarriedAmount from = shown.value_or(0);
    engine::Scheduler& scheduler = engine::Scheduler::Main();
    // The old count must stop first, or two tweens would write different numbers to the same
    // label.
    scheduler.KillTarget(this);
    engine::Ref<engine::Text> label = amountText;
    scheduler
        .Float(nullptr,
               [label, from, target](float progress) {
                   engine::Text* t = label.get();
                   if (t == nullptr) return;
                   const long double step = static_cast<long double>(target - from) * progress;
                   // From 100 to 250, progress 0.5 gives a step of 75 and shows 175; counting down
                   // from 250 to 100 gives -75 and also 175. The last call writes target itself,
                   // so rounding cannot leave the count short.
                   const CarriedAmount n = progress >= 1.0f ? target : from + static_cast<CarriedAmount>(std::llround(step));
                   t->SetText(std::to_string(n));
               },
               1.0f, 0.5)
        .From(0.0f)
        .SetId(kCountTweenId)
        .SetTarget(this, Watch());
}
