/*
 * Creates one looping music source per component and controls whether it is heard through its
 * volume. Start sets it playing, then has Toggle apply the profile's setting 0.1 seconds later.
 */
#include "game/core/effects/MusicPlayer.h"

#include "game/core/effects/FXManager.h"
#include "game/core/profile/PlayerProfile.h"

void MusicPlayer::Start() {
    FXManager* fx = FXManager::Instance();
    // A filled musicObj means the music already exists, so a second call adds no second source.
    if (fx == nullptr || !fx->playMusic || musicObj.get() != nullptr) return;
    engine::GameObject* object = engine::GameObject::Create("MusicObject");
    musicObj = object;
    engine::AudioSource* source = object->AddComponent<engine::AudioSource>();
    audioSource = source;
    source->clip = fx->levelMusic;
    source->loop = true;
    source->volume = fx->musicVolume;
    source->Play();
    Invoke("Toggle", 0.1f);
}

void MusicPlayer::Toggle() {
    PlayerProfile* profile = PlayerProfile::Instance();
    // A missing profile or missing settings counts as music off.
    const bool on = profile != nullptr && profile->player.gameSettings && profile->player.gameSettings->isMusicOn;
    if (on) MusicOn();
    else MusicOff();
}

void MusicPlayer::MusicOn() {
    engine::AudioSource* source = audioSource.get();
    if (source == nullptr) return;
    const FXManager* fx = FXManager::Instance();
    source->volume = fx != nullptr ? fx->musicVolume : 1.0f;
}

void MusicPlayer::MusicOff() {
    if (engine::AudioSource* source = audioSource.get()) source->volume = 0.0f;
}
