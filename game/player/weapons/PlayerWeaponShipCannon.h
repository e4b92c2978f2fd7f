#pragma once
// The ship's cannon: a ball flies from the muzzle along a short curve to the nearest target
// (0.3 s) and the target takes the hit 0.35 s after the shot, if it still exists.

#include <vector>

#include "engine/scene/TemplateRef.h"
#include "game/player/weapons/PlayerWeapon.h"

class PlayerWeaponShipCannon : public PlayerWeapon {
    ENGINE_COMPONENT(PlayerWeaponShipCannon, PlayerWeapon)
public:
    engine::TemplateRef shootFxPrefab;              // the muzzle smoke (optional)
    engine::Ref<engine::Transform> spawnTransform;  // the muzzle
    engine::TemplateRef cannonBallPrefab;
    std::vector<engine::Ref<engine::GameObject>> enemiesGameObjects;

    template <class V> void Fields(V& v) {
        PlayerWeapon::Fields(v);
        v("shootFxPrefab", shootFxPrefab);
        v("spawnTransform", spawnTransform);
        v("cannonBallPrefab", cannonBallPrefab);
        v("enemiesGameObjects", enemiesGameObjects);
    }

    void Attack(const std::vector<engine::GameObject*>& targets) override;

private:
    void Hit(const engine::Ref<engine::GameObject>& target);
};
