#pragma once
// The areas of the game world. Saved as the number; the name stands in storage keys ("boss_" +
// name + "_killed"), profile entry keys and analytics texts, so names and numbers never change.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/EnumRange.h"

enum class Area {
    Area1 = 0,
    Area2 = 1,
    Area3 = 2,
    OpenSeaWater = 3,  // the open sea between the islands (the ship)
    Port = 4,          // the home port
    Area4 = 5,
    Area5 = 6,
    Area6 = 7,
    Area7 = 8,
    Area8 = 9,
    Dungeon1 = 10,
    Dungeon2 = 11,
    Area9 = 12,
    Area10 = 13,
    Area11 = 14,
};

inline constexpr int kAreaCount = 15;

template <>
struct engine::EnumRange<Area> {
    static constexpr long long first = 0;
    static constexpr long long last = kAreaCount - 1;
};

// "Area1" … "Area11", "OpenSeaWater", "Port", "Dungeon1", "Dungeon2"; a number outside the
// enumeration gives its decimal text, so a key built from it is still unique.
std::string AreaName(Area area);

// The area of that exact name; nullopt for any other text.
std::optional<Area> AreaFromName(std::string_view name);
