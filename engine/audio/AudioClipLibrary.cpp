/*
 * Looks a clip up by name in the content folder's audio directory, reading its header on first use
 * and answering from a shared map afterwards. Clear empties that map, so later lookups read the
 * files again.
 */
#include "engine/audio/AudioClipLibrary.h"

#include <filesystem>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Services.h"

namespace engine {

namespace {

std::map<std::string, AudioClip>& Cache() {
    static std::map<std::string, AudioClip> cache;
    return cache;
}

}  // namespace

std::optional<AudioClip> AudioClipLibrary::Find(const std::string& name) {
    namespace fs = std::filesystem;
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
        LogError("audio clip \"" + name + "\": not a clip name");
        return std::nullopt;
    }
    const fs::path folder = Services::ContentRoot() / "audio";
    for (const char* ext : {".wav", ".ogg"}) {
        const fs::path path = folder / (name + ext);
        // Keyed by full path, so a different content root never gets the old root's clip.
        if (auto cached = Cache().find(path.string()); cached != Cache().end()) return cached->second;
        if (!fs::is_regular_file(path)) continue;
        std::optional<AudioClip> clip = ReadAudioClip(path.string());  // logs what is wrong
        // An unreadable .wav ends the search without trying the .ogg; failures are not cached, so
        // the next call reads and logs again.
        if (!clip) return std::nullopt;
        Cache()[path.string()] = *clip;
        return clip;
    }
    LogError("audio clip \"" + name + "\": no audio/" + name + ".wav or .ogg in the content folder");
    return std::nullopt;
}

void AudioClipLibrary::Clear() { Cache().clear(); }

}  // namespace engine
