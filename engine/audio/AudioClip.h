#pragma once
// What the game knows about a sound file without playing it: its name and length. Headless
// runs read these from the files' headers, so one-shots end when their clip would.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;  // the file name without folder and extension ("CashPickup")
    std::string path;
    int sampleRate = 0;  // > 0 for a clip that was read
    int channels = 0;
    int64_t frames = 0;  // samples per channel

    double length() const { return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0.0; }
};

// Reads a WAV (PCM or float) or Ogg Vorbis file's header. A file that is missing or not one of
// these is refused: the error log names the file and what is wrong, and nothing is returned.
std::optional<AudioClip> ReadAudioClip(const std::string& path);

// Every .wav and .ogg file directly in `folder`, sorted by name; unreadable ones are logged
// and left out.
std::vector<AudioClip> ReadAudioClipFolder(const std::string& folder);

}  // namespace engine
