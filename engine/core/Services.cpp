#include "engine/core/Services.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/time/Random.h"
#include "engine/time/WallClock.h"

#ifndef GAME_SOURCE_CONTENT_DIR
#define GAME_SOURCE_CONTENT_DIR "content"
#endif

namespace engine {
namespace {

namespace fs = std::filesystem;

// Every setting; a null pointer (an unset path) means the service's default.
struct Settings {
    PreferenceStore* store = nullptr;
    // Set once Store() has reported that no store was set; cleared by SetStore.
    bool reportedMissingStore = false;
    const WallClock* clock = nullptr;
    Random* random = nullptr;
    AudioOutput* audio = nullptr;
    std::optional<fs::path> contentRoot;
    fs::path dataFolder;
    Services::Scope* innermostScope = nullptr;
};

Settings& Current() {
    static Settings settings;
    return settings;
}

}  // namespace

PreferenceStore& Services::Store() {
    Settings& s = Current();
    if (s.store) return *s.store;
    static std::unique_ptr<PreferenceStore> standIn = PreferenceStore::InMemory();
    if (!s.reportedMissingStore) {
        LogError("Services::Store() used before a store was set; values are kept in memory for this run");
        s.reportedMissingStore = true;
    }
    return *standIn;
}

void Services::SetStore(PreferenceStore* store) {
    Settings& s = Current();
    s.store = store;
    s.reportedMissingStore = false;
}

const WallClock& Services::Clock() {
    static const SystemWallClock real;
    const WallClock* clock = Current().clock;
    return clock ? *clock : real;
}

void Services::SetClock(const WallClock* clock) { Current().clock = clock; }

Random& Services::RandomSource() {
    static Random own;
    Random* random = Current().random;
    return random ? *random : own;
}

void Services::SetRandomSource(Random* random) { Current().random = random; }

AudioOutput* Services::AudioOut() { return Current().audio; }

void Services::SetAudioOut(AudioOutput* output) { Current().audio = output; }

fs::path Services::ContentRoot() {
    const std::optional<fs::path>& root = Current().contentRoot;
    return root ? *root : fs::path(GAME_SOURCE_CONTENT_DIR);
}

void Services::SetContentRoot(const fs::path& root) { Current().contentRoot = root; }

fs::path Services::DataFolderPath() { return Current().dataFolder; }

void Services::SetDataFolderPath(const fs::path& folder) { Current().dataFolder = folder; }

void Services::StoreDestroyed(const PreferenceStore* store) {
    Settings& s = Current();
    if (s.store == store) s.store = nullptr;
    for (Scope* scope = s.innermostScope; scope; scope = scope->outer_) {
        if (scope->store_ == store) scope->store_ = nullptr;
    }
}

Services::Scope::Scope() {
    Settings& s = Current();
    store_ = s.store;
    clock_ = s.clock;
    random_ = s.random;
    audio_ = s.audio;
    contentRoot_ = s.contentRoot;
    dataFolder_ = s.dataFolder;
    outer_ = s.innermostScope;
    s.innermostScope = this;
}

Services::Scope::~Scope() {
    Settings& s = Current();
    if (s.store != store_) SetStore(store_);
    s.clock = clock_;
    s.random = random_;
    s.audio = audio_;
    s.contentRoot = contentRoot_;
    s.dataFolder = dataFolder_;
    // Scopes normally end in the reverse order of their start; one that ends early is unlinked
    // wherever it stands.
    for (Scope** link = &s.innermostScope; *link; link = &(*link)->outer_) {
        if (*link == this) {
            *link = outer_;
            break;
        }
    }
}

}  // namespace engine
