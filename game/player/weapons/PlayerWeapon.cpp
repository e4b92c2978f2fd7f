/*
 * Holds what the weapon kinds share: the range marker leaves its parent at the start and is then
 * placed or hidden each frame, and an attack reaches the chop block through the active
 * controller's PlayerDamage.
 */
#include "game/player/weapons/PlayerWeapon.h"

#include "game/core/manager/QELGameManager.h"
#include "game/player/control/PlayerCalls.h"
#include "game/player/control/PlayerControllerBase.h"

void PlayerWeapon::Start() {
    if (engine::GameObject* projector = projectorObject.get()) projector->transform().SetParent(nullptr, true);
}

void PlayerWeapon::Update() {
    const PlayerControllerBase* player = player::ActivePlayer();
    engine::GameObject* projector = projectorObject.get();
    if (player == nullptr || projector == nullptr) return;
    // This only hides the marker; SetUpWeaponByType is what shows it again.
    if (player::ActiveArea() == Area::Port) projector->SetActive(false);
    else projector->transform().SetPosition(player->transform().position() + glm::vec3(0, 1, 0));
}

void PlayerWeapon::Attack(const std::vector<engine::GameObject*>&) {
    const PlayerControllerBase* player = player::ActivePlayer();
    if (player == nullptr || player::ActiveArea() == Area::OpenSeaWater) return;
    if (PlayerDamage* damage = player->playerDamage.get()) damage->AxeBool();
}
