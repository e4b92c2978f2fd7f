// The POI parts the core game calls before the POI work fills them in.
#include "engine/core/Log.h"
#include "game/poi/ChestPoi.h"
#include "game/poi/ChestRVPoi.h"
#include "game/poi/GateUnlock.h"
#include "game/poi/PoiBase.h"
#include "game/poi/TransitionPoi.h"

void GateUnlock::JustPlayPlayableDirector() { engine::Log("GateUnlock:JustPlayPlayableDirector"); }

void GateUnlock::OpenGate() { engine::Log("GateUnlock:OpenGate"); }
