#pragma once
// What the player's code reads of the scene everywhere: the game manager's players and area, and
// the feedback a hit shows.

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateRef.h"
#include "game/core/manager/Area.h"

class QELGameManager;
class PlayerController;
class PlayerControllerBase;
class PlayerControllerBoat;
class NPCBase;

namespace player {

QELGameManager* GameManager();
// The game manager's active player (pcBase), its hero (pc) and its ship (pcBoat); null when missing.
PlayerControllerBase* ActivePlayer();
PlayerController* Hero();
PlayerControllerBoat* Ship();
// The scene's area; Area1 without a game manager.
Area ActiveArea();

// "-" and the damage as a whole number ("-29"), as every hit shows it.
std::string DamageText(float damage);
// The floating "-D" of a hit over `npc`'s model: white, under the HUD (view 0), 100 px up.
void ShowDamageText(const NPCBase& npc, float damage);

// Effects: a copy of `templ` at `position` (unrotated, at the top level) whose particle systems
// are played at once (effect templates do not play on their own, so a pooled one plays again at
// every use). SpawnEffect's copy removes itself after `seconds` of scaled time; SpawnPooledEffect
// takes one from the object pool and returns it after `seconds`. Null when the template is empty
// (and, logged, when it cannot be copied).
engine::GameObject* SpawnEffect(const engine::TemplateRef& templ, glm::vec3 position, float seconds);
engine::GameObject* SpawnPooledEffect(const engine::TemplateRef& templ, glm::vec3 position, float seconds);
// Plays every particle system of `effect` and its children from the start.
void PlayEffect(engine::GameObject& effect);

}  // namespace player
