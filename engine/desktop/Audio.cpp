#include "engine/desktop/Audio.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Takes ALSA's messages and says nothing (the form of ALSA's error handler).
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// ALSA's library prints every step of a failed device search to stderr (a machine without a
// sound card gets eight lines of it before SDL gives up). SDL loads that library itself when it
// tries ALSA; this loads the same copy first and gives it a handler that keeps quiet, so the
// absence of a device is said once, by Open. Nothing is done where the library is not installed.
void QuietAlsaMessages() {
    static bool done = false;
    if (done) return;
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
        set(&IgnoreAlsaMessage);
    }
    dlclose(alsa);  // NODELETE: stays loaded, with its handler, for SDL
}

}  // namespace

Audio::~Audio() { Close(); }

bool Audio::Open() {
    if (open_) return true;
    QuietAlsaMessages();
    // A machine without sound is not a fault of the game: one line says so, and it plays on.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log(std::string("Audio: no sound device (") + SDL_GetError() + "); the game plays without sound");
        return false;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log(std::string("Audio: no sound device (") + Mix_GetError() + "); the game plays without sound");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    Mix_AllocateChannels(24);
    open_ = true;
    for (auto& [name, clip] : clips_) {
        clip.chunk = Mix_LoadWAV(clip.info.path.c_str());
        if (!clip.chunk) LogError("Audio: cannot load " + clip.info.path + ": " + Mix_GetError());
    }
    return true;
}

void Audio::Close() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [name, clip] : clips_) {
        if (clip.chunk) Mix_FreeChunk(clip.chunk);
        if (clip.music) Mix_FreeMusic(clip.music);
        clip.chunk = nullptr;
        clip.music = nullptr;
    }
    musicName_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // The last SDL user shuts SDL down, which also closes its D-Bus connection.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    open_ = false;
}

size_t Audio::LoadFolder(const std::string& folder) {
    for (AudioClip& info : ReadAudioClipFolder(folder)) {
        Clip& clip = clips_[info.name];
        if (clip.chunk) Mix_FreeChunk(clip.chunk);
        if (clip.music) {
            if (musicName_ == info.name) StopMusic();
            Mix_FreeMusic(clip.music);
        }
        clip = Clip{};
        clip.info = std::move(info);
        if (open_) {
            clip.chunk = Mix_LoadWAV(clip.info.path.c_str());
            if (!clip.chunk) LogError("Audio: cannot load " + clip.info.path + ": " + Mix_GetError());
        }
    }
    return clips_.size();
}

const Audio::Clip* Audio::Find(const std::string& name) const {
    auto it = clips_.find(name);
    if (it == clips_.end()) {
        LogError("Audio: no clip \"" + name + "\"");
        return nullptr;
    }
    return &it->second;
}

double Audio::ClipLength(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? 0.0 : it->second.info.length();
}

void Audio::PlayOneShot(const std::string& name, float volume) {
    const Clip* clip = Find(name);
    if (!clip || !open_ || !clip->chunk) return;
    int channel = Mix_PlayChannel(-1, clip->chunk, 0);
    // Every channel busy: the effect is dropped rather than cutting another one off.
    if (channel >= 0) Mix_Volume(channel, MixerVolume(volume));
}

void Audio::PlayMusic(const std::string& name, float volume) {
    auto it = clips_.find(name);
    if (it == clips_.end()) {
        LogError("Audio: no clip \"" + name + "\"");
        return;
    }
    musicName_ = name;
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (!open_) return;
    Clip& clip = it->second;
    if (!clip.music) clip.music = Mix_LoadMUS(clip.info.path.c_str());
    if (!clip.music) {
        LogError("Audio: cannot load music " + clip.info.path + ": " + Mix_GetError());
        return;
    }
    Mix_VolumeMusic(MixerVolume(musicVolume_));
    if (Mix_PlayMusic(clip.music, -1) != 0) LogError(std::string("Audio: cannot play music: ") + Mix_GetError());
}

void Audio::SetMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (open_) Mix_VolumeMusic(MixerVolume(musicVolume_));
}

void Audio::StopMusic() {
    musicName_.clear();
    if (open_) Mix_HaltMusic();
}

bool Audio::musicPlaying() const { return open_ && Mix_PlayingMusic() != 0; }

int Audio::playingOneShots() const { return open_ ? Mix_Playing(-1) : 0; }

}  // namespace engine
