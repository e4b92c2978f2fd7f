#pragma once
// A weapon of the player: a child of the hero or the ship with its front trigger, its model and
// its range marker. The base places the range marker under the player every frame and, on each
// attack away from the sea, blocks chopping for a moment (PlayerDamage.AxeBool). The four kinds
// deliver the hit: PlayerWeaponGun, PlayerWeaponShotgun, PlayerWeaponSword, PlayerWeaponShipCannon.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RefCodec.h"
#include "game/player/health/InfrontOfPlayerTrigger.h"
#include "game/player/weapons/WeaponType.h"

class PlayerWeapon : public engine::Behaviour {
    ENGINE_COMPONENT(PlayerWeapon, engine::Behaviour)
public:
    WeaponType weaponType = WeaponType::Sword;
    engine::Ref<InfrontOfPlayerTrigger> playerTrigger;  // this weapon's front trigger
    engine::Ref<engine::GameObject> weaponMesh;         // the model in the hand (the gun's: its first child is the muzzle)
    // The range marker: detached to the top level when the weapon starts, then kept 1 unit above
    // the player (hidden in the home port).
    engine::Ref<engine::GameObject> projectorObject;

    template <class V> void Fields(V& v) {
        v("weaponType", weaponType);
        v("playerTrigger", playerTrigger);
        v("weaponMesh", weaponMesh);
        v("projectorObject", projectorObject);
    }

    void Start() override;
    void Update() override;

    // Strikes `targets` (the NPCs in front, nearest first, as scene objects). Called by the active
    // controller's ThereIsNPCInPlayerRange; every kind runs the base first.
    virtual void Attack(const std::vector<engine::GameObject*>& targets);
};
