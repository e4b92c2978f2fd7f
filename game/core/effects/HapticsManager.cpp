/*
 * Logs a preset name for each vibration request while isHapticOn is set. Start copies the switch
 * from the profile; without a profile or settings the field keeps its current value.
 */
#include "game/core/effects/HapticsManager.h"

#include "engine/core/Log.h"
#include "game/core/profile/PlayerProfile.h"

void HapticsManager::Start() {
    if (PlayerProfile* profile = PlayerProfile::Instance()) {
        if (profile->player.gameSettings) isHapticOn = profile->player.gameSettings->isHapticOn;
    }
}

void HapticsManager::SelectionVibrate() { Play("Selection"); }
void HapticsManager::LightVibrate() { Play("Light"); }
void HapticsManager::RigidVibrate() { Play("Rigid"); }

void HapticsManager::Play(const char* preset) {
    if (!isHapticOn) return;
    engine::Log(std::string("HapticsManager: ") + preset);
}
