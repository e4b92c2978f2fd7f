/*
 * Tracks the player's health from the level's values through damage, regeneration and death.
 * SetValues derives the maximum and the regeneration rate; after that, both hits and regeneration
 * pass through ModifyHealth, which applies the change, detects death and caps the result. Losses
 * start a combat state that a delayed call ends, and the frame update regenerates only outside it.
 * The bar is refreshed each frame, so changes to health need not touch it.
 */
#include "game/player/health/PlayerHealth.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Precondition.h"
#include "game/core/manager/QELGameManager.h"
#include "game/core/profile/PlayerProfile.h"
#include "game/core/records/CSVReader.h"
#include "game/player/carry/PlayerBonuses.h"
#include "game/player/control/PlayerCanvas.h"
#include "game/player/control/PlayerController.h"
#include "game/services/ServicesManager.h"

namespace {

std::string Number(float value) { return CsvValue(value).ToText(); }

}  // namespace

void PlayerHealth::Start() { SetValues(); }

void PlayerHealth::Update() {
    if (!isInCombat && !isDead) {
        outOfCombatTimer += engine::Time::deltaTime();
        if (outOfCombatTimer > howLongBeforeYouAreOutOfCombat && currentHealth < maximumHealth) RegenHealth();
    }
    if (engine::Slider* bar = healthSlider.get()) bar->SetValue(currentHealth);
}

// Leaves isDead, isInCombat and the out-of-combat timer as they are; only the health figures and
// the bar are rebuilt.
void PlayerHealth::SetValues() {
    QELGameManager* gm = QELGameManager::Instance();
    // Runs before bonusHpTotalFromAllies is multiplied into the maximum below.
    if (gm != nullptr) gm->CalculateBonusesByAlliesForPlayer();
    const PlayerProfile* profile = PlayerProfile::Instance();
    ENSURE_OR_RETURN(profile, "PlayerHealth: no profile to read the level's health from");
    const PlayerLevel& row = profile->currentLevel;
    const PlayerControllerType type = player_bonuses::ActivePlayerType(*this);

    if (type == PlayerControllerType::Human) {
        currentHealth = std::trunc(row.playerHpAtThisLevel);
        regenAmount = row.hpRegenRate * regenMultiplier;
    } else {
        currentHealth = std::trunc(row.playerHpAtThisLevelShip);
        regenAmount = row.hpRegenRate * regenMultiplier * 2.0f;  // the ship regenerates twice as fast
    }
    // Taken before the factors are applied, so only the maximum grows: a base of 120.7 with a
    // single factor of 1.5 gives 120 current and 180 maximum.
    maximumHealth = currentHealth;
    maximumHealth *= player_bonuses::PowerModeHpMultiplier();
    maximumHealth *= player_bonuses::SkinHealthMultiplier(type);
    maximumHealth *= gm != nullptr ? gm->bonusHpTotalFromAllies : 1.0f;

    engine::Slider* bar = healthSlider.get();
    if (bar != nullptr) bar->SetRange(bar->minValue(), maximumHealth);

    // The home port is safe: no health bar, no labels over the hero.
    if (gm != nullptr && gm->activeArea == Area::Port) {
        if (bar != nullptr) bar->gameObject().SetActive(false);
        if (PlayerController* hero = gm->pc.get()) {
            if (PlayerCanvas* canvas = hero->playerCanvas.get()) canvas->gameObject().SetActive(false);
        }
    }
}

void PlayerHealth::ModifyHealth(float amount, bool isRegen, NPC* attackingNpc) {
    if (!isRegen) {
        const std::string before = Number(currentHealth);
        // This is the sum before the cap: at 100 of 120, a gain of 50 is logged as 150 although
        // health ends at 120.
        const std::string after = Number(currentHealth + amount);
        if (amount < 0.0f) {
            engine::Log(
                engine::Format("Current Health {0} <color=red>({1})</color> = {2}", {before, Number(amount), after}));
            outOfCombatTimer = 0.0f;
            isInCombat = true;
            // Each loss queues its own call and cancels none. With losses at 0 s and 1.5 s, the
            // first call ends combat at 2 s, the timer then starts from 0, and regeneration begins
            // just after 4 s, 2.5 s after the last loss.
            Invoke("OutOfCombat", kOutOfCombatCallDelay);
        } else {
            engine::Log(
                engine::Format("Current Health {0} <color=lime>(+{1})</color> = {2}", {before, Number(amount), after}));
        }
    }
    currentHealth += amount;
    // The isDead test keeps later hits on a dead player from handing the death over again; it
    // relies on OnPlayerDie having the flag set before it returns.
    if (currentHealth <= 0.0f && !isDead) {
        if (attackingNpc != nullptr) {
            if (QEL::ServicesManager* services = QEL::ServicesManager::Instance())
                services->LogLevelFinishEvent(false);
        }
        OnPlayerDie();
    }
    if (currentHealth > maximumHealth) currentHealth = maximumHealth;
}

void PlayerHealth::OutOfCombat() { isInCombat = false; }

// regenAmount already holds the bought upgrade and the ship's doubling, so neither is applied
// here. With regenAmount 3, factors 1.5 and 1 and a frame of 0.02 s, the gain is 0.09. Passing
// isRegen as true keeps it out of the log and the combat state.
void PlayerHealth::RegenHealth() {
    const PlayerControllerType type = player_bonuses::ActivePlayerType(*this);
    float gain = player_bonuses::PowerModeHpMultiplier();
    gain *= player_bonuses::SkinHealthMultiplier(type, false);
    gain *= regenAmount;
    gain *= engine::Time::deltaTime();
    ModifyHealth(gain, true, nullptr);
}

void PlayerHealth::OnPlayerDie() {
    engine::Log("<color=white> ----- Player died ----- </color>");
    QELGameManager* gm = QELGameManager::Instance();
    if (gm == nullptr) isDead = true;  // nobody else will mark it, and a death is handed over once
    ENSURE_OR_RETURN(gm, "PlayerHealth: the player died with no game manager in the scene");
    gm->OnPlayerDied();  // sets isDead at once
}

void PlayerHealth::OnHpFallBellowFiftyPercent() {}
