#pragma once
// Sound through SDL2_mixer: the clips of a folder loaded once, one-shots on free channels,
// one looping music track. Muting the music is volume 0: it keeps playing, so unmuting
// resumes it where the loop is.

#include <map>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioOutput.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class Audio : public AudioOutput {
public:
    Audio() = default;
    ~Audio() override;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Opens the sound device. Without one the reason is one info line (the sound drivers'
    // own messages are kept quiet), false comes back, and every play call does nothing (clip
    // lengths still work).
    bool Open();
    void Close();
    bool isOpen() const { return open_; }

    // Reads every .wav and .ogg in the folder; returns how many clips are now known.
    size_t LoadFolder(const std::string& folder);
    bool HasClip(const std::string& name) const { return clips_.count(name) != 0; }
    // Seconds; 0 for an unknown clip.
    double ClipLength(const std::string& name) const;

    void PlayOneShot(const std::string& clip, float volume) override;
    void PlayMusic(const std::string& clip, float volume) override;
    void SetMusicVolume(float volume) override;
    void StopMusic() override;

    bool musicPlaying() const;
    float musicVolume() const { return musicVolume_; }
    const std::string& musicClip() const { return musicName_; }
    // One-shots now sounding.
    int playingOneShots() const;

private:
    struct Clip {
        AudioClip info;
        Mix_Chunk* chunk = nullptr;  // loaded while the device is open
        Mix_Music* music = nullptr;  // loaded the first time the clip is played as music
    };
    const Clip* Find(const std::string& name) const;

    bool open_ = false;
    std::map<std::string, Clip> clips_;
    std::string musicName_;
    float musicVolume_ = 1.0f;
};

}  // namespace engine
