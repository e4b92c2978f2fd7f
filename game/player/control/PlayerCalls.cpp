/*
 * Gives the player code null-tolerant access to the game manager's players and area, and spawns
 * the damage text and particle effects. The getters look the manager up again on every call and
 * return raw pointers, null when the manager or the reference is missing, so a caller tests the
 * result first. Both spawn functions make the copy, start its particles and only then schedule its
 * removal.
 */
#include "game/player/control/PlayerCalls.h"

#include <cmath>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/World.h"
#include "game/core/manager/QELGameManager.h"
#include "game/npc/NPCBase.h"
#include "game/ui/canvas/CanvasManager.h"

namespace player {

QELGameManager* GameManager() { return QELGameManager::Instance(); }

PlayerControllerBase* ActivePlayer() {
    QELGameManager* gm = GameManager();
    return gm != nullptr ? gm->pcBase.get() : nullptr;
}

PlayerController* Hero() {
    QELGameManager* gm = GameManager();
    return gm != nullptr ? gm->pc.get() : nullptr;
}

PlayerControllerBoat* Ship() {
    QELGameManager* gm = GameManager();
    return gm != nullptr ? gm->pcBoat.get() : nullptr;
}

Area ActiveArea() {
    const QELGameManager* gm = GameManager();
    return gm != nullptr ? gm->activeArea : Area::Area1;
}

std::string DamageText(float damage) {
    // The formula returns whole numbers; a value no integer holds is written as it is.
    if (std::isfinite(damage) && std::fabs(damage) < 9.0e15f)
        return "-" + std::to_string(static_cast<long long>(std::llround(damage)));
    return "-" + engine::NumberText(damage);
}

void ShowDamageText(const NPCBase& npc, float damage) {
    CanvasManager* canvas = CanvasManager::Instance();
    if (canvas == nullptr) return;
    engine::GameObject* model = npc.npcMesh.get();
    // An NPC without a model still gets its text, placed by its own transform.
    engine::Transform* over = model != nullptr ? &model->transform() : &npc.transform();
    engine::CanvasGroup* hud = canvas->View(ViewIndex::Gameplay);
    canvas->CreateFloatingText(DamageText(damage), over, engine::Color{1, 1, 1, 1},
                               hud != nullptr ? &hud->transform() : nullptr, 100.0f);
}

void PlayEffect(engine::GameObject& effect) {
    for (engine::ParticleSystem* particles : effect.GetComponentsInChildren<engine::ParticleSystem>()) particles->Play();
}

engine::GameObject* SpawnEffect(const engine::TemplateRef& templ, glm::vec3 position, float seconds) {
    if (templ.empty()) return nullptr;
    engine::GameObject* copy = engine::Object::Instantiate(templ, position, glm::quat(1, 0, 0, 0));
    if (copy == nullptr) return nullptr;
    PlayEffect(*copy);
    // The removal is delayed, so the returned copy is live, but a caller may use it only until
    // `seconds` have passed.
    engine::Object::Destroy(copy, seconds);
    return copy;
}

engine::GameObject* SpawnPooledEffect(const engine::TemplateRef& templ, glm::vec3 position, float seconds) {
    if (templ.empty()) return nullptr;
    engine::GameObject* copy = engine::ObjectPool::Spawn(templ, position, glm::quat(1, 0, 0, 0));
    if (copy == nullptr) return nullptr;
    PlayEffect(*copy);
    // The copy goes back to the pool after the delay, so a pointer kept longer may end up showing
    // another use's effect.
    engine::ObjectPool::Despawn(copy, seconds);
    return copy;
}

}  // namespace player
