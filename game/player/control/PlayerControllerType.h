#pragma once
// Which player the game is driving: the hero on foot or the ship. Selects hero or ship values.

#include "engine/core/EnumRange.h"

enum class PlayerControllerType { Human = 0, Boat = 1 };

template <>
struct engine::EnumRange<PlayerControllerType> {
    static constexpr long long first = 0;
    static constexpr long long last = 1;
};
