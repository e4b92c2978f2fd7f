// The player parts the core game calls before their own work fills them in.
#include "engine/core/Log.h"
#include "game/player/weapons/PowerMode.h"

void PowerMode::TurnOn() { engine::Log("PowerMode:TurnOn"); }
