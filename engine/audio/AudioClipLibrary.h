#pragma once
// The game's clips by name: content/audio/NAME.wav or NAME.ogg, headers read once and kept.

#include <optional>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioClipLibrary {
public:
    // The clip of that name; nothing (logged, naming the clip) when no readable file has it.
    static std::optional<AudioClip> Find(const std::string& name);
    static void Clear();
};

}  // namespace engine
