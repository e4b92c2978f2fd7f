#pragma once
// The developer switch: on in a developer's run (the game's --developer, or "developer": true in
// the settings file), off in a player's. It shows the HUD's DEV button and lets the developer
// panel open, and it is what allows the dummy ads. A player's run shows neither.

#include "engine/core/Services.h"

inline bool IsDeveloperRun() { return engine::Services::Config().GetBool("developer"); }
