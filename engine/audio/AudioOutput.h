#pragma once
// Where sound goes. The desktop shell's Audio plays it through the sound device; a headless
// run has none and stays silent, while clip lengths still come from AudioClip.

#include <string>

namespace engine {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Plays the named clip once, over whatever else plays; volume in [0, 1].
    virtual void PlayOneShot(const std::string& clip, float volume) = 0;
    // Starts the named clip as the looping music, replacing the music before it.
    virtual void PlayMusic(const std::string& clip, float volume) = 0;
    // Volume 0 mutes the music while it keeps its place in the loop.
    virtual void SetMusicVolume(float volume) = 0;
    virtual void StopMusic() = 0;
};

}  // namespace engine
