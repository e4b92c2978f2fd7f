// Screens the main canvas opens that come with their own work: each logs what it was asked.
#include "engine/core/Log.h"
#include "game/progression/QuestWindow.h"

void QuestWindow::Init() { engine::Log("QuestWindow: Init"); }
