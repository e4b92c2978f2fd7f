#pragma once
// The tier of a chest: what a boss drops (its spawn data) and what picks the world chest's look
// and the inventory id it fills. Stored as the number.

#include <string>

#include "engine/core/EnumRange.h"

enum class ChestTier { Small = 0, Common = 1, Rare = 2, Epic = 3 };

template <>
struct engine::EnumRange<ChestTier> {
    static constexpr long long first = 0, last = 3;
};

// "Small", "Common", "Rare", "Epic": the dialog names a chest "<tier> Chest".
inline std::string ChestTierName(ChestTier tier) {
    switch (tier) {
        case ChestTier::Small: return "Small";
        case ChestTier::Common: return "Common";
        case ChestTier::Rare: return "Rare";
        case ChestTier::Epic: return "Epic";
    }
    return std::to_string(static_cast<int>(tier));
}
