#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClipLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"
#include "engine/time/TimeTolerance.h"

namespace engine {

namespace {

// The looping source now heard as the music, and the output it was started on; only it may change
// or stop the music track, and only while that output is still the one set.
Ref<AudioSource> gMusicSource;
AudioOutput* gMusicOutput = nullptr;
// Set while PlayCopy makes its copy, whose Awake must not start the template's own clip.
bool gMakingCopy = false;

// True when `source` is the music heard on `output`.
bool IsMusicOn(const AudioSource* source, const AudioOutput* output) {
    return output && output == gMusicOutput && gMusicSource.get() == source;
}

}  // namespace

void AudioSource::Awake() {
    if (playOnAwake && !clip.empty() && !gMakingCopy) Play();
}

void AudioSource::Play() {
    std::optional<AudioClip> info = AudioClipLibrary::Find(clip);
    if (!info) {
        LogError("AudioSource on \"" + gameObject().name() + "\": nothing to play");
        playing_ = false;
        return;
    }
    playing_ = true;
    playTime_ = 0.0;
    length_ = info->length();
    AudioOutput* output = Services::AudioOut();
    if (!output) return;
    if (loop) {
        output->PlayMusic(clip, volume);
        gMusicSource = this;
        gMusicOutput = output;
        sentVolume_ = volume;
    } else {
        output->PlayOneShot(clip, volume);
    }
}

void AudioSource::Stop() {
    playing_ = false;
    AudioOutput* output = Services::AudioOut();
    if (IsMusicOn(this, output)) {
        output->StopMusic();
        gMusicSource.reset();
        gMusicOutput = nullptr;
    }
}

void AudioSource::Update() {
    if (!playing_) return;
    AudioOutput* output = Services::AudioOut();
    if (sentVolume_ != volume && IsMusicOn(this, output)) {
        output->SetMusicVolume(volume);
        sentVolume_ = volume;
    }
    playTime_ += Time::unscaledDeltaTime();
    if (loop || playTime_ < length_ - kDueTolerance) return;
    playing_ = false;
    if (removeWhenDone) Object::Destroy(&gameObject());
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    if (gMusicSource.get() == this) Stop();
}

AudioSource* AudioSource::PlayCopy(const AudioSource& templ, const std::string& clipName, float volume,
                                   Transform* parent) {
    if (!AudioClipLibrary::Find(clipName)) return nullptr;
    gMakingCopy = true;
    AudioSource* copy = Object::Instantiate(templ, parent);
    gMakingCopy = false;
    if (!copy) return nullptr;
    // A template kept on a switched-off object still gives a copy that plays and goes away.
    if (!copy->gameObject().activeSelf()) copy->gameObject().SetActive(true);
    copy->clip = clipName;
    copy->volume = volume;
    copy->loop = false;
    copy->removeWhenDone = true;
    if (!copy->enabled()) copy->SetEnabled(true);
    copy->Play();
    return copy;
}

}  // namespace engine

