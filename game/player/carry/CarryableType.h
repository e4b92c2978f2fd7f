#pragma once
// The resources the wallet carries; the names stand inside storage keys (the unlock deposits)
// and in the wallet's log lines.

#include "engine/core/EnumRange.h"

enum class CarryableType { Cash = 0, Keys = 1, Gems = 2, Wood = 3, Food = 4, Chest = 5 };

template <>
struct engine::EnumRange<CarryableType> {
    static constexpr long long first = 0;
    static constexpr long long last = 5;
};

// The profile inventory entry that holds a currency's count ("skulls" holds the keys); null for
// a type with no count of its own (chests are counted per tier).
inline const char* InventoryKeyOf(CarryableType ct) {
    switch (ct) {
        case CarryableType::Cash: return "cash";
        case CarryableType::Keys: return "skulls";
        case CarryableType::Gems: return "gems";
        case CarryableType::Wood: return "wood";
        case CarryableType::Food: return "food";
        case CarryableType::Chest: return nullptr;
    }
    return nullptr;
}

// The type's name as the game writes it in keys and log lines ("Cash", "Keys", ...).
inline const char* CarryableTypeName(CarryableType ct) {
    switch (ct) {
        case CarryableType::Cash: return "Cash";
        case CarryableType::Keys: return "Keys";
        case CarryableType::Gems: return "Gems";
        case CarryableType::Wood: return "Wood";
        case CarryableType::Food: return "Food";
        case CarryableType::Chest: return "Chest";
    }
    return "Chest";
}
