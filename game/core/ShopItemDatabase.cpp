/*
 * Answers a request to apply bought upgrades with a log line.
 */
#include "game/core/ShopItemDatabase.h"

#include "engine/core/Log.h"

void ShopItemDatabase::RefreshFromUpgrades() { engine::Log("ShopItemDatabase: RefreshFromUpgrades"); }
