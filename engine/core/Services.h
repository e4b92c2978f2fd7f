#pragma once
// The engine's services, set and found in one place (a Service Locator): the preference store,
// the wall clock, the random source, the sound output, the content root, the data folder, the
// stand-ins for the device SDKs (the ad network, the reporting SDKs, their settings) with the
// screen overlay that covers the game while an ad is up, the game's settings, the two backends
// and what the device says of itself (its id, its connection). The application sets them at start-up
// and clears them when it ends; tests set their own inside a Services::Scope, which puts every
// setting back as it was when the scope ends.
//
// Each service has a null default, so a lookup always answers:
//   Store()            an in-memory stand-in, with one error line until the next SetStore;
//   Clock()            the device's real clock;
//   RandomSource()     an engine-owned source seeded with Random::kDefaultSeed;
//   AudioOut()         null: sound goes nowhere;
//   ContentRoot()      the source tree's content/;
//   DataFolderPath()   empty: no data folder.
//   Ads(), Analytics(), Attribution(), Social(), AppAnalyticsSdk()
//                      null: the caller does without that SDK;
//   DeviceSettings()   every value empty (nothing supplied);
//   Overlay()          null: nothing ever covers the game, the world always steps.
//   Config()           no settings;
//   GameBackend(), AppBackend()
//                      the local ones, LocalGameBackend() and LocalAppBackend();
//   DeviceId()         empty: Device::UniqueId() reads or makes the install's and keeps it here;
//   InternetReachable() true: the desktop has no probe, it is told (--offline, tests).
// Nothing set here is owned by Services: whoever sets a service keeps it alive while it is set
// (a device SDK also past the end of every world whose objects subscribed to its events).
// The settings are for the main thread: nothing else reads or sets them.

#include <filesystem>
#include <optional>

#include <string>

#include "engine/app/AppSettings.h"
#include "engine/services/ServiceSettings.h"

namespace engine {

class AdNetwork;
class AppAnalytics;
class AppBackend;
class AttributionService;
class AudioOutput;
class GameAnalytics;
class GameBackend;
class LocalAppBackend;
class LocalGameBackend;
class PreferenceStore;
class Random;
class ScreenOverlay;
class SocialAppEvents;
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

    // The user's data folder (the cache folder and the device id live under it); empty when none
    // is set. Setting another folder forgets the device id kept from the one before.
    static std::filesystem::path DataFolderPath();
    static void SetDataFolderPath(const std::filesystem::path& folder);

    // The device SDKs the game reaches without naming an implementation: the local ones in the
    // app, scripted fakes and recorders in tests.
    static AdNetwork* Ads();
    static void SetAds(AdNetwork* ads);
    static GameAnalytics* Analytics();
    static void SetAnalytics(GameAnalytics* analytics);
    static AttributionService* Attribution();
    static void SetAttribution(AttributionService* attribution);
    static SocialAppEvents* Social();
    static void SetSocial(SocialAppEvents* social);
    static AppAnalytics* AppAnalyticsSdk();
    static void SetAppAnalyticsSdk(AppAnalytics* appAnalytics);
    // What the build supplies for those SDKs.
    static const ServiceSettings& DeviceSettings();
    static void SetDeviceSettings(const ServiceSettings& settings);

    // What covers the game while it is up (the app's local ad network); see ScreenOverlay.
    static ScreenOverlay* Overlay();
    static void SetOverlay(ScreenOverlay* overlay);

    // The game's settings (AppSettings: settings.json and the command line's switches), changed
    // in place; a scope puts the ones before it back.
    static AppSettings& Config();

    // The backends in use: the local ones unless another is set; null sets the local one back.
    static engine::GameBackend& GameBackend();
    static void SetGameBackend(engine::GameBackend* backend);
    static engine::AppBackend& AppBackend();
    static void SetAppBackend(engine::AppBackend* backend);
    // The local ones, whether in use or not (to configure them). They live as long as the program.
    static engine::LocalGameBackend& LocalGameBackend();
    static engine::LocalAppBackend& LocalAppBackend();

    // The device's unique id as last read or made by Device::UniqueId(), or the one a test fixes;
    // empty: not known yet.
    static const std::string& DeviceId();
    static void SetDeviceId(const std::string& id);
    // Whether the device can reach the internet.
    static bool InternetReachable();
    static void SetInternetReachable(bool reachable);

private:
    // Every setting; a null pointer (an unset root) stands for the service's default.
    struct Settings {
        PreferenceStore* store = nullptr;
        const WallClock* clock = nullptr;
        Random* random = nullptr;
        AudioOutput* audio = nullptr;
        std::optional<std::filesystem::path> contentRoot;
        std::filesystem::path dataFolder;  // empty: none
        AdNetwork* ads = nullptr;
        GameAnalytics* analytics = nullptr;
        AttributionService* attribution = nullptr;
        SocialAppEvents* social = nullptr;
        AppAnalytics* appAnalytics = nullptr;
        ServiceSettings deviceSettings;  // all empty: nothing supplied
        ScreenOverlay* overlay = nullptr;
        AppSettings config;
        engine::GameBackend* gameBackend = nullptr;  // null: the local one
        engine::AppBackend* appBackend = nullptr;    // null: the local one
        std::string deviceId;  // empty: not known yet
        bool internetReachable = true;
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
