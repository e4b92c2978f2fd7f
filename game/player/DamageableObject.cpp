/*
 * Answers damage with a log line and changes no state.
 */
#include "game/player/DamageableObject.h"

#include "engine/core/Log.h"

void DamageableObject::TakeDamage() { engine::Log("Take Damage"); }
