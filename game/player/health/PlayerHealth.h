#pragma once
// The player's health (one per controller, pcBase.playerHealth): current and maximum health,
// every loss and gain, regeneration once the player has been out of combat for a while, and the
// hand-over of the death to the game manager.
//
// Timing: a loss puts the player in combat and calls OutOfCombat by name 2 s later (scaled
// time); the out-of-combat timer, reset by every loss and frozen in combat, must then pass
// howLongBeforeYouAreOutOfCombat before regeneration runs, so a single loss holds regeneration
// off for about 4 s. The first OutOfCombat call that fires ends combat, whichever loss queued it.

#include "engine/Engine.h"
#include "engine/ui/Slider.h"

class NPC;

class PlayerHealth : public engine::Behaviour {
    ENGINE_COMPONENT(PlayerHealth, engine::Behaviour)
public:
    engine::Ref<engine::Slider> healthSlider;  // the bar: maximum = maximumHealth, value = currentHealth; may be empty
    // Starts at the level's base value (whole part) at every SetValues, so below the maximum
    // whenever a factor is above 1; never above the maximum after a change; ≤ 0 once dead.
    float currentHealth = 0.0f;
    // The level's base value × power-mode, skin and ally health factors.
    float maximumHealth = 0.0f;
    // Health per second before the power and skin factors: the level's hpRegenRate ×
    // regenMultiplier, twice that for the ship.
    float regenAmount = 1.0f;
    // The bought regeneration upgrade's value ("playerHealthRegen" hero, "shipHealthRegen" ship); 1 = none.
    float regenMultiplier = 1.0f;
    bool isDead = false;         // set by the game manager's death sequence; this health is then spent
    bool isInCombat = false;     // from a loss until the OutOfCombat call
    float howLongBeforeYouAreOutOfCombat = 2.0f;  // seconds out of combat before regeneration
    float outOfCombatTimer = 0.0f;  // seconds out of combat since the last loss (frozen in combat)
    bool hpHasFallenBelowFiftyPercent = false;  // nothing sets it

    template <class V> void Fields(V& v) {
        v("healthSlider", healthSlider);
        v("currentHealth", currentHealth);
        v("maximumHealth", maximumHealth);
        v("regenAmount", regenAmount);
        v("regenMultiplier", regenMultiplier);
        v("isDead", isDead);
        v("isInCombat", isInCombat);
        v("howLongBeforeYouAreOutOfCombat", howLongBeforeYouAreOutOfCombat);
        v("outOfCombatTimer", outOfCombatTimer);
        v("hpHasFallenBelowFiftyPercent", hpHasFallenBelowFiftyPercent);
    }
    static void Bind(engine::ComponentBinding<PlayerHealth>& b) {
        b.Method("OutOfCombat", &PlayerHealth::OutOfCombat);
    }

    // Seconds from a loss to the OutOfCombat call it queues.
    static constexpr float kOutOfCombatCallDelay = 2.0f;

    void Start() override;
    // Regeneration, then the bar follows the health.
    void Update() override;

    // Health back to the level's base value and the maximum, regeneration and bar recomputed
    // from the level and the bonuses. In the home port the bar and the hero's label canvas hide.
    void SetValues();
    // Every change of health. A loss (not regeneration) puts the player in combat; the first
    // change that brings health to 0 or below, while alive, hands the death over (and, when an
    // attacker is given, reports the lost level). `attackingNpc` may be null.
    void ModifyHealth(float amount, bool isRegen, NPC* attackingNpc);
    void OutOfCombat();
    // One frame of regeneration.
    void RegenHealth();
    void OnPlayerDie();
    void OnHpFallBellowFiftyPercent();
};
