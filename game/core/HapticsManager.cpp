/*
 * Keeps one persistent instance that records requested haptic presets by name while haptics are
 * on.
 */
#include "game/core/HapticsManager.h"

#include "engine/core/Log.h"
#include "game/core/PlayerProfile.h"
#include "game/core/Singletons.h"

namespace {
engine::Ref<HapticsManager> s_instance;
}

HapticsManager* HapticsManager::Instance() { return s_instance.get(); }

void HapticsManager::Awake() { ClaimPersistentSingleton(*this, s_instance); }

void HapticsManager::Start() {
    // Read once here; without a profile or settings, isHapticOn keeps its value.
    if (PlayerProfile* profile = PlayerProfile::Instance()) {
        if (profile->player.gameSettings) isHapticOn = profile->player.gameSettings->isHapticOn;
    }
}

void HapticsManager::OnDestroy() {
    // A duplicate being destroyed must not clear the reference to the surviving instance.
    if (s_instance.get() == this) s_instance = nullptr;
}

void HapticsManager::SelectionVibrate() { Play("Selection"); }
void HapticsManager::LightVibrate() { Play("Light"); }
void HapticsManager::RigidVibrate() { Play("Rigid"); }

void HapticsManager::Play(const char* preset) {
    if (!isHapticOn) return;
    played.emplace_back(preset);
}
