#pragma once
// One HUD currency counter: the top row (Up, shown inside the unified menu) or the right column
// (Right, shown in play). UpdateData recounts it from the profile's inventory.

#include <string>

#include "engine/Engine.h"
#include "engine/core/EnumRange.h"
#include "engine/ui/Ui.h"
#include "game/player/CarryableType.h"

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
    std::string coinSprite, gemsprite, keySprite, foodsprite, woodSprite, chestSprite;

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

    // Shows the carried amount of its currency (the counting animation comes with the counters'
    // own work).
    void UpdateData();
};
