#pragma once
// The hero's gun: each shot plays shootAc on the action layer and, at the clip's hit event, sends
// a pooled tracer from the muzzle (the first child of the gun model) to the nearest target, which
// takes the hit at once. Targets this gun has found dead are never aimed at again.

#include <vector>

#include "engine/scene/TemplateRef.h"
#include "game/player/weapons/PlayerWeapon.h"

class PlayerWeaponGun : public PlayerWeapon {
    ENGINE_COMPONENT(PlayerWeaponGun, PlayerWeapon)
public:
    engine::TemplateRef shootFxPrefab;              // the muzzle flash
    engine::Ref<engine::Transform> spawnTransform;
    std::string shootAc = "Shoot";                  // the shot's action state
    std::vector<engine::Ref<engine::GameObject>> enemiesGameObjects;   // this shot's targets, nearest first
    std::vector<engine::Ref<engine::GameObject>> excludedGameObjects;  // found dead when shot; only grows

    template <class V> void Fields(V& v) {
        PlayerWeapon::Fields(v);
        v("shootFxPrefab", shootFxPrefab);
        v("spawnTransform", spawnTransform);
        v("shootAc", shootAc);
        v("enemiesGameObjects", enemiesGameObjects);
        v("excludedGameObjects", excludedGameObjects);
    }

    void Attack(const std::vector<engine::GameObject*>& targets) override;

    // The shot's hit event: the tracer, the flash, the hit, its text and blood.
    void SpawnBullet();

private:
    // No target left: a shot that is playing stops and the hero goes back to the locomotion blend.
    bool StopWhenNoEnemies();
    engine::Transform* Muzzle() const;
};
