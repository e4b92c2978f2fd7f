#pragma once
// How the wallet carries one currency: set on the wallet's scene object, one entry per currency.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/RefCodec.h"
#include "game/player/carry/CarriedAmount.h"
#include "game/player/carry/CarryableType.h"
#include "game/ui/hud/CurrencyPanelUi.h"

struct CarryingItemsSettings {
    CarryableType carryableType = CarryableType::Cash;
    // The carry cap: cash and key pickups are refused while this much is carried. Read for Cash
    // and Keys only; the other currencies carry without a cap.
    CarriedAmount maxCarryCount = 0;
    engine::Ref<CurrencyPanelUi> cpUi;  // the HUD counter of this currency (may be empty)
    std::string currencySprite;         // sprite name; the POI panels show it too
    // Played on a gain (moved to the wallet's position first) and on a spending (detached to the
    // top level first); empty by default, empty references skipped.
    std::vector<engine::Ref<engine::ParticleSystem>> onPickupPS;
    std::vector<engine::Ref<engine::ParticleSystem>> onDeductPS;

    template <class V> void Fields(V& v) {
        v("carryableType", carryableType);
        v("maxCarryCount", maxCarryCount);
        v("cpUi", cpUi);
        v("currencySprite", currencySprite);
        v("onPickupPS", onPickupPS);
        v("onDeductPS", onDeductPS);
    }
};
