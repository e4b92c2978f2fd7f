// The UI parts the core game calls before the UI work fills them in.
#include "engine/core/Log.h"
#include "game/ui/TransitionCanvas.h"

void TransitionCanvas::ReverseClouds() { engine::Log("TransitionCanvas: ReverseClouds"); }

void TransitionCanvas::PlayClouds() { engine::Log("TransitionCanvas: PlayClouds"); }
