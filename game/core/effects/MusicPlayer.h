#pragma once
// Starts the scene's background music and mutes or unmutes it by the music setting (muted by
// volume, never stopped, so it resumes where it is).

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/RefCodec.h"
#include "engine/scene/GameObject.h"

class MusicPlayer : public engine::Behaviour {
    ENGINE_COMPONENT(MusicPlayer, engine::Behaviour)

    engine::Ref<engine::GameObject> musicObj;  // "MusicObject" once created; empty without music
    // The looping source on musicObj. Its volume is 0 while muted and the FX manager's
    // musicVolume while heard; muting never stops it, so switching back on resumes where it is.
    engine::Ref<engine::AudioSource> audioSource;

    static void Bind(engine::ComponentBinding<MusicPlayer>& b) {
        b.Method("Toggle", &MusicPlayer::Toggle);
        b.Method("MusicOn", &MusicPlayer::MusicOn);
        b.Method("MusicOff", &MusicPlayer::MusicOff);
    }

    void Start() override;
    void Toggle();
    void MusicOn();
    void MusicOff();
};
