/*
 * Stateless helpers through which NPC code reaches the player, the HUD, achievements and pooled
 * effects, with some vector and rotation maths. Managers are looked up on each call, and a missing
 * one gives null or no effect instead of a failure.
 */
#include "game/npc/NpcCalls.h"

#include <cmath>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Transform.h"
#include "game/core/manager/QELGameManager.h"
#include "game/player/control/PlayerCanvas.h"
#include "game/player/control/PlayerControllerBase.h"
#include "game/progression/AchievementManager.h"
#include "game/ui/canvas/CanvasManager.h"

namespace npc {

PlayerControllerBase* ActivePlayer() {
    QELGameManager* gm = QELGameManager::Instance();
    return gm != nullptr ? gm->pcBase.get() : nullptr;
}

PlayerControllerBase* PlayerOf(const engine::GameObject& object) {
    return object.GetComponentInParent<PlayerControllerBase>(true);
}

std::string TruncatedDamageText(float damage) {
    // Converting a float beyond the range of long long is undefined, so NaN, infinities and
    // magnitudes from 9.0e15 up take the NumberText path. In range, 12.9 gives "-12" and 0.4 gives
    // "-0".
    if (std::isfinite(damage) && std::fabs(damage) < 9.0e15f)
        return "-" + std::to_string(static_cast<long long>(std::trunc(damage)));
    return "-" + engine::NumberText(damage);
}

void ShowFloatingText(const std::string& text, engine::Transform* at, engine::Color color) {
    CanvasManager* canvas = CanvasManager::Instance();
    if (canvas == nullptr) return;
    engine::CanvasGroup* hud = canvas->View(ViewIndex::Gameplay);
    canvas->CreateFloatingText(text, at, color, hud != nullptr ? &hud->transform() : nullptr, 20.0f);
}

engine::Transform* PlayerHealthLabel(PlayerControllerBase& player) {
    if (PlayerCanvas* canvas = player.playerCanvas.get()) {
        if (engine::Text* label = canvas->playerHealthText.get()) return &label->transform();
    }
    return &player.transform();
}

void AddAchievement(const std::string& id, int amount) {
    if (AchievementManager* achievements = AchievementManager::Instance())
        achievements->AddProgressToAchievement(id, amount);
}

engine::GameObject* PooledEffect(const engine::TemplateRef& templ, glm::vec3 position, float seconds,
                                 engine::Transform* parent) {
    if (templ.empty()) return nullptr;
    engine::GameObject* copy = engine::ObjectPool::Spawn(templ, position, glm::quat(1, 0, 0, 0), parent);
    if (copy == nullptr) return nullptr;
    for (engine::ParticleSystem* particles : copy->GetComponentsInChildren<engine::ParticleSystem>()) particles->Play();
    // The return is scheduled before the caller gets the pointer, so it should not be kept longer
    // than `seconds`.
    engine::ObjectPool::Despawn(copy, seconds);
    return copy;
}

glm::quat YawToward(glm::vec3 direction) {
    direction.y = 0.0f;
    // Compares the squared length, so 1e-10 means a horizontal length of 1e-5.
    if (glm::dot(direction, direction) < 1e-10f) return glm::quat(1, 0, 0, 0);
    // Yaw is measured from +Z: (0,0,1) gives 0 and (1,0,0) gives 90 degrees.
    return glm::angleAxis(std::atan2(direction.x, direction.z), glm::vec3(0, 1, 0));
}

glm::quat LookRotation(glm::vec3 direction) {
    const float length = glm::length(direction);
    if (length < 1e-6f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = direction / length;
    const float yaw = std::atan2(f.x, f.z);
    // A positive turn about X tips +Z downwards, hence the minus: straight up gives -90 degrees.
    // The clamp stops rounding just past 1 from making asin return NaN.
    const float pitch = -std::asin(std::clamp(f.y, -1.0f, 1.0f));
    // Pitch applies first and yaw second, which adds no roll.
    return glm::angleAxis(yaw, glm::vec3(0, 1, 0)) * glm::angleAxis(pitch, glm::vec3(1, 0, 0));
}

glm::vec3 NormalizedOrZero(glm::vec3 v) {
    const float length = glm::length(v);
    return length < 1e-5f ? glm::vec3(0.0f) : v / length;
}

}  // namespace npc
