#pragma once
// A full-screen view of the main canvas by its index in CanvasManager.allViewsCG. The named
// entries have fixed roles; every other index (the developer panel's, placeholders) is scene
// data and is still a valid ViewIndex value, converted from its number.

#include <string>

enum class ViewIndex : int {
    Gameplay = 0,          // the HUD; shown at start and whenever a screen closes; parent of the floating texts
    Inventory = 2,         // the unified menu's skin pages; the bounty board's event view
    GemShop = 3,           // the Gems tab
    QuestsAndChests = 7,   // the Quests and Chests tabs
    KeyReceived = 9,       // the boss chest's key offer
    Death = 10,            // revive or go home
};

inline int IndexOf(ViewIndex view) { return static_cast<int>(view); }

// The role's name, or the bare number for a view of scene data (log lines, test output).
inline std::string ViewIndexName(ViewIndex view) {
    switch (view) {
        case ViewIndex::Gameplay: return "Gameplay";
        case ViewIndex::Inventory: return "Inventory";
        case ViewIndex::GemShop: return "GemShop";
        case ViewIndex::QuestsAndChests: return "QuestsAndChests";
        case ViewIndex::KeyReceived: return "KeyReceived";
        case ViewIndex::Death: return "Death";
    }
    return std::to_string(IndexOf(view));
}
