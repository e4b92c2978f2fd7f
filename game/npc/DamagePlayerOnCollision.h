#pragma once
// The damage carrier of an NPC's bullet, pellet or cannonball impact: on its first trigger contact
// with a valid target it deals `dmg` once, shows the hit effect and switches the projectile off.
// An enemy's shot (isAllied false) hurts the player and allies; an ally's shot hurts enemies.
// Anything else it meets (ground, walls, the wrong side, a target no longer alive) leaves it
// flying and armed.

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

class DamagePlayerOnCollision : public engine::Behaviour {
    ENGINE_COMPONENT(DamagePlayerOnCollision, engine::Behaviour)
public:
    // Seconds (scaled) the hit effect stays.
    static constexpr float kHitEffectSeconds = 3.0f;

    bool isAllied = false;   // shot by an ally: hurts enemies only
    bool didDamage = false;  // the one hit is spent (or its window closed)
    float dmg = 20.0f;       // damage of the one hit

    template <class V> void Fields(V& v) {
        v("isAllied", isAllied);
        v("didDamage", didDamage);
        v("dmg", dmg);
    }

    void OnTriggerEnter(engine::Collider& other) override;
    // The hit effect: the one hit spent, the effect at the projectile, the projectile off.
    void Fx();
};
