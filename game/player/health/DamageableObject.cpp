/*
 * Supplies the default hit, which writes a log line and leaves isDestroyed unchanged.
 */
#include "game/player/health/DamageableObject.h"

#include "engine/core/Log.h"

void DamageableObject::TakeDamage() { engine::Log("Take Damage"); }
