#pragma once
// The player's health. Damage, regeneration and the level values come with the health work.

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

class PlayerHealth : public engine::Behaviour {
    ENGINE_COMPONENT(PlayerHealth, engine::Behaviour)

    float currentHealth = 0.0f;  // set from the level table when it starts
    float maximumHealth = 0.0f;
    bool isDead = false;  // set by the death sequence

    template <class V> void Fields(V& v) {
        v("currentHealth", currentHealth);
        v("maximumHealth", maximumHealth);
        v("isDead", isDead);
    }

    // Health back to the level's value and the maximum recomputed; logs until then.
    void SetValues();
};
