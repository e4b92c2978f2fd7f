#pragma once
// The hero's shotgun: each shot plays shootAc at 2.5 times its speed and, at the clip's hit event,
// blasts every NPC within 5 units of the shotgun, whatever the target list says (beside and behind
// the hero too), with knockback. Each NPC takes the hit a moment later (up to 0.05 s), once per
// collider it has.

#include <vector>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/TemplateRef.h"
#include "game/player/weapons/PlayerWeapon.h"

class PlayerWeaponShotgun : public PlayerWeapon {
    ENGINE_COMPONENT(PlayerWeaponShotgun, PlayerWeapon)
public:
    static constexpr float kReach = 5.0f;  // the blast's radius around the shotgun

    engine::TemplateRef shootFxPrefab;              // the pooled blast effect at spawnTransform
    engine::Ref<engine::Transform> spawnTransform;
    std::string shootAc = "ShotgunShoot";
    std::vector<engine::Ref<engine::GameObject>> enemiesGameObjects;
    std::vector<engine::Ref<engine::ParticleSystem>> ShotFxParticleSystems;  // played with their children at each blast

    template <class V> void Fields(V& v) {
        PlayerWeapon::Fields(v);
        v("shootFxPrefab", shootFxPrefab);
        v("spawnTransform", spawnTransform);
        v("shootAc", shootAc);
        v("enemiesGameObjects", enemiesGameObjects);
        v("ShotFxParticleSystems", ShotFxParticleSystems);
    }

    void Attack(const std::vector<engine::GameObject*>& targets) override;

    // The shot's hit event.
    void Blast();
};
