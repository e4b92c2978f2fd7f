/*
 * Passes the scene's address unchanged to the engine's web opener.
 */
#include "game/ui/panels/OpenUrlBtn.h"

#include "engine/net/WebAddress.h"

void OpenUrlBtn::OpenUri() { engine::OpenWebAddress(uri); }
