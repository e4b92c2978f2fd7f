#pragma once
// The engine's services, set and found in one place (a Service Locator): the preference store,
// the wall clock, the random source, the sound output, the content root and the data folder.
// The application sets them at start-up and clears them when it ends; tests set their own inside
// a Services::Scope, which puts every setting back as it was when the scope ends.
//
// Each service has a null default, so a lookup always answers:
//   Store()            an in-memory stand-in, with one error line until the next SetStore;
//   Clock()            the device's real clock;
//   RandomSource()     an engine-owned source seeded with Random::kDefaultSeed;
//   AudioOut()         null: sound goes nowhere;
//   ContentRoot()      the source tree's content/;
//   DataFolderPath()   empty: no data folder.
// The settings are for the main thread: nothing else reads or sets them.

#include <filesystem>
#include <optional>

namespace engine {

class AudioOutput;
class PreferenceStore;
class Random;
class WallClock;

class Services {
public:
    Services() = delete;

    // The store the game reads and writes. A store being destroyed stops being the one set.
    static PreferenceStore& Store();
    static void SetStore(PreferenceStore* store);

    // The wall clock; null sets the real one back. The clock set must outlive its setting.
    static const WallClock& Clock();
    static void SetClock(const WallClock* clock);

    // The source the game draws from; null sets the engine's own back.
    static Random& RandomSource();
    static void SetRandomSource(Random* random);

    // Where sound goes; null (the default, and headless) for nowhere.
    static AudioOutput* AudioOut();
    static void SetAudioOut(AudioOutput* output);

    // The folder text assets, scenes and tables are read from.
    static std::filesystem::path ContentRoot();
    static void SetContentRoot(const std::filesystem::path& root);

    // The user's data folder (the cache folder lives under it); empty when none is set.
    static std::filesystem::path DataFolderPath();
    static void SetDataFolderPath(const std::filesystem::path& folder);

private:
    // Every setting; a null pointer (an unset root) stands for the service's default.
    struct Settings {
        PreferenceStore* store = nullptr;
        const WallClock* clock = nullptr;
        Random* random = nullptr;
        AudioOutput* audio = nullptr;
        std::optional<std::filesystem::path> contentRoot;
        std::filesystem::path dataFolder;  // empty: none
    };
    static Settings& Current();

public:
    // Remembers every setting while it lives and puts them all back when it ends. Scopes nest.
    // A store remembered here that is destroyed meanwhile comes back as unset, never dangling.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        friend class Services;
        Settings saved_;  // what was set when the scope began
        Scope* outer_;  // the scope that was innermost when this one began; null for the first
    };

private:
    friend class PreferenceStore;
    // Called by a store's destructor: it stops being the one set, here and in every live scope.
    static void StoreDestroyed(const PreferenceStore* store);
};

}  // namespace engine
