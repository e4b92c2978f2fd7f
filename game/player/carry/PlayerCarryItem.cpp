/*
 * Ends the tweens targeting this item's transform when it is destroyed.
 */
#include "game/player/carry/PlayerCarryItem.h"

#include "engine/tween/Scheduler.h"

void PlayerCarryItem::OnDestroy() { engine::Scheduler::Main().KillTarget(&transform()); }
