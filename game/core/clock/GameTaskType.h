#pragma once
// What a timed task is for. Saved as its number, never its name.

#include "engine/core/EnumRange.h"

enum class GameTaskType {
    OnEnterTrigger = 0,  // a POI visit: POIs start their enter task only for this kind
    Looping = 1,
    Exchange = 2,
    ChestReEnable = 3,   // persistent: shows a sea ad chest again once per period
    ChestTimer = 4,      // persistent: runs the active chest's countdown every tick
    PassiveResource = 5, // persistent: fills a passive stash once per period
};

template <>
struct engine::EnumRange<GameTaskType> {
    static constexpr long long first = 0;
    static constexpr long long last = 5;
};
