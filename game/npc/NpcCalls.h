#pragma once
// What the NPC code reads of the scene and shows everywhere: the players through the game
// manager, the floating texts of hits, achievement reports and pooled effects.

#include <string>

#include <glm/glm.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateRef.h"
#include "engine/ui/UiCodecs.h"

class PlayerControllerBase;

namespace npc {

// The game manager's active player (hero or ship); null without one.
PlayerControllerBase* ActivePlayer();
// The player controller on `object` or above it, or null.
PlayerControllerBase* PlayerOf(const engine::GameObject& object);

// A hit's text: "-" and the damage truncated to a whole number ("-12").
std::string TruncatedDamageText(float damage);
// A floating `text` at `at` in `color`, under the gameplay HUD, 20 px up. Nothing without a
// canvas manager.
void ShowFloatingText(const std::string& text, engine::Transform* at, engine::Color color);
// The place of the player's health label (its canvas text), else the player itself.
engine::Transform* PlayerHealthLabel(PlayerControllerBase& player);

// `amount` more of achievement `id`, when the scene has an achievement manager.
void AddAchievement(const std::string& id, int amount);

// A pooled copy of `templ` at `position` (unrotated, at the top level, or under `parent`), its
// particles played, back in the pool `seconds` of scaled time later. Null when the template is
// empty or cannot be copied.
engine::GameObject* PooledEffect(const engine::TemplateRef& templ, glm::vec3 position, float seconds,
                                 engine::Transform* parent = nullptr);

// The rotation that looks along `direction` about the vertical (its y ignored); identity for a
// direction with no horizontal part.
glm::quat YawToward(glm::vec3 direction);
// The rotation whose forward is `direction` (unit or not), up kept as near world up as it can
// be; identity for a zero direction.
glm::quat LookRotation(glm::vec3 direction);
// `v` normalised, or zero when it is shorter than 1e-5.
glm::vec3 NormalizedOrZero(glm::vec3 v);

}  // namespace npc
