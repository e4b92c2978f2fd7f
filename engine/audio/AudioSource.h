#pragma once
// A sound on an object: a clip by name from content/audio/ (NAME.wav or NAME.ogg), a volume
// and a loop flag. Playing goes to the sound output when there is one (Services::AudioOut(), the
// desktop's device);
// headless, and without a device, a source only keeps time, so it stops when its clip would.
//
// Looping sources are music: the output has one music track, so playing a looping source
// replaces the music before it, and its volume follows `volume` each frame (volume 0 mutes it
// while it keeps its place). Other sources play as one-shots over whatever else plays.
//
// One-shot copies: PlayCopy instantiates a template source under a parent, plays a clip once on
// the copy and removes the copy's object at the end of the frame in which the clip ends. Sound
// runs on real time, so a paused world (time scale 0) still hears it end.

#include <string>

#include "engine/audio/AudioOutput.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

class AudioSource : public Behaviour {
    ENGINE_COMPONENT(AudioSource, Behaviour)
public:
    std::string clip;  // a clip name from content/audio; empty for none
    float volume = 1.0f;  // 0..1
    bool loop = false;
    bool playOnAwake = false;

    template <class V> void Fields(V& v) {
        v("clip", clip);
        v("volume", volume);
        v("loop", loop);
        v("playOnAwake", playOnAwake);
    }
    static void Bind(ComponentBinding<AudioSource>& b) {
        b.Method("Play", &AudioSource::Play);
        b.Method("Stop", &AudioSource::Stop);
    }

    // Plays `clip` from its start. A missing or unreadable clip is logged and nothing plays.
    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    // Seconds of the clip played so far (real time).
    double playTime() const { return playTime_; }

    // A copy of `templ` under `parent` that plays `clipName` once at `volume` and is removed
    // when it ends. Null (logged) when the clip cannot be read; then no copy is made.
    static AudioSource* PlayCopy(const AudioSource& templ, const std::string& clipName, float volume,
                                 Transform* parent);
    // The copy's object is destroyed when its clip has ended.
    bool removeWhenDone = false;

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool playing_ = false;
    double playTime_ = 0.0;
    double length_ = 0.0;     // seconds of the clip playing
    float sentVolume_ = -1.0f;  // the music volume last given to the output
};

}  // namespace engine
