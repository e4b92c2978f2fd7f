#pragma once
// Which player the game is driving: the hero on foot or the ship. Selects hero or ship values.
enum class PlayerControllerType { Human = 0, Boat = 1 };
