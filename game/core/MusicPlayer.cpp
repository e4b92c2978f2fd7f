/*
 * Creates one music object and sets the volume from FXManager, or to zero when music is off.
 */
#include "game/core/MusicPlayer.h"

#include "game/core/FXManager.h"
#include "game/core/PlayerProfile.h"

void MusicPlayer::Start() {
    FXManager* fx = FXManager::Instance();
    if (fx == nullptr || !fx->playMusic || musicObj.get() != nullptr) return;
    musicObj = engine::GameObject::Create("MusicObject");
    volume = fx->musicVolume;
    // Toggle is named as text, so renaming the method means changing this string too.
    Invoke("Toggle", 0.1f);
}

void MusicPlayer::Toggle() {
    PlayerProfile* profile = PlayerProfile::Instance();
    // A missing profile or missing settings counts as music off.
    const bool on = profile != nullptr && profile->player.gameSettings && profile->player.gameSettings->isMusicOn;
    if (on) MusicOn();
    else volume = 0.0f;
}

void MusicPlayer::MusicOn() {
    FXManager* fx = FXManager::Instance();
    volume = fx != nullptr ? fx->musicVolume : 1.0f;
}

void MusicPlayer::MusicOff() { volume = 0.0f; }
