/*
 * Converts areas to names and back through one table.
 */
#include "game/core/manager/Area.h"

namespace {

// Indexed by the enum's number, so the order must follow Area: entry 3 is OpenSeaWater because
// Area::OpenSeaWater is 3.
constexpr const char* kAreaNames[kAreaCount] = {
    "Area1", "Area2", "Area3", "OpenSeaWater", "Port", "Area4", "Area5", "Area6",
    "Area7", "Area8", "Dungeon1", "Dungeon2", "Area9", "Area10", "Area11",
};

}  // namespace

std::string AreaName(Area area) {
    int value = static_cast<int>(area);
    if (value < 0 || value >= kAreaCount) return std::to_string(value);
    return kAreaNames[value];
}

std::optional<Area> AreaFromName(std::string_view name) {
    for (int i = 0; i < kAreaCount; ++i) {
        if (name == kAreaNames[i]) return static_cast<Area>(i);
    }
    return std::nullopt;
}
