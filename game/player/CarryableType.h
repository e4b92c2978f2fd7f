#pragma once
// The resources the wallet carries; the names stand inside storage keys.
enum class CarryableType { Cash = 0, Keys = 1, Gems = 2, Wood = 3, Food = 4, Chest = 5 };
