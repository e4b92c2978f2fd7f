// The NPC parts the core game and the player's weapons call before the NPC work fills them in.
#include "engine/core/Log.h"
#include "game/npc/NPC.h"
#include "game/npc/NPCBase.h"
#include "game/npc/NPCManager.h"
#include "game/npc/NpcArea.h"
#include "game/npc/NpcAreaTrigger.h"

void NPCBase::OnGetHitByEnemy(float, engine::GameObject*) {}
void NPCBase::KnockbackEffect() { engine::Log("NPCBase:KnockbackEffect " + name()); }

void NPC::DisableTemporarily() { engine::Log("NPC:DisableTemporarily " + name()); }
void NPC::EnableFromTemporarily() { engine::Log("NPC:EnableFromTemporarily " + name()); }
void NPC::OnExitedAreaBounds(engine::Transform*) { engine::Log("NPC:OnExitedAreaBounds " + name()); }
void NPC::ClearObjectsInFront() {}
void NPC::OnGetHitByEnemy(float damage, engine::GameObject*) { health -= damage; }

void NPCManager::Init() { engine::Log("NPCManager:Init"); }
