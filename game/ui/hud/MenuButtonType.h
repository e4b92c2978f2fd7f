#pragma once
// The tabs of the unified menu, also the argument of the menu alerts. Stored as an integer.
#include <string>
#include "engine/core/EnumRange.h"

enum class MenuButtonType { Gems = 0, Quests = 1, Player = 2, Chests = 3, Weapons = 4 };

template <>
struct engine::EnumRange<MenuButtonType> {
    static constexpr long long first = 0;
    static constexpr long long last = 4;
};

inline std::string MenuButtonTypeName(MenuButtonType type) {
    switch (type) {
        case MenuButtonType::Gems: return "Gems";
        case MenuButtonType::Quests: return "Quests";
        case MenuButtonType::Player: return "Player";
        case MenuButtonType::Chests: return "Chests";
        case MenuButtonType::Weapons: return "Weapons";
    }
    return std::to_string(static_cast<int>(type));
}
