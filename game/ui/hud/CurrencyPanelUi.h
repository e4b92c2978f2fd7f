#pragma once
// One HUD currency counter: the top row (Up, shown inside the unified menu) or the right column
// (Right, shown in play). UpdateData recounts it from the profile's inventory: the icon takes its
// currency's sprite and the amount counts, in whole numbers over 0.5 s, from the number shown to
// the amount carried. The amount text always holds a plain number, the start of the next count.

#include <string>

#include "engine/Engine.h"
#include "engine/core/EnumRange.h"
#include "engine/ui/Ui.h"
#include "game/player/carry/CarryableType.h"

enum class PanelPosition { Up = 0, Right = 1 };

template <>
struct engine::EnumRange<PanelPosition> {
    static constexpr long long first = 0;
    static constexpr long long last = 1;
};

class CurrencyPanelUi : public engine::Behaviour {
    ENGINE_COMPONENT(CurrencyPanelUi, engine::Behaviour)
public:
    PanelPosition panelPosition = PanelPosition::Up;
    CarryableType carryableType = CarryableType::Cash;
    engine::Ref<engine::Text> amountText;
    engine::Ref<engine::Image> image;
    // The icons by currency (sprite names); chestSprite is never shown.
    std::string coinSprite, gemsprite, keySprite, foodsprite, woodSprite, chestSprite;

    static constexpr int kCountTweenId = 444;  // the counting tweens of every counter

    template <class V> void Fields(V& v) {
        v("panelPosition", panelPosition);
        v("carryableType", carryableType);
        v("amountText", amountText);
        v("image", image);
        v("coinSprite", coinSprite);
        v("gemsprite", gemsprite);
        v("keySprite", keySprite);
        v("foodsprite", foodsprite);
        v("woodSprite", woodSprite);
        v("chestSprite", chestSprite);
    }

    // Counts to the carried amount of its currency; a type other than the five currencies counts
    // to 0 and keeps its icon.
    void UpdateData();

private:
    // The icon of a currency; null for a type that has none (Chest).
    const std::string* SpriteOf(CarryableType ct) const;
};
