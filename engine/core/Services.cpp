/*
 * Keeps one Settings value for the whole program and answers each lookup from it, falling back to
 * a function-local static where a service needs a working default. Setters store bare pointers, so
 * a lookup sees a change at once and nothing is freed here. A Scope copies the whole value when it
 * begins and assigns it back when it ends. Live scopes form a linked list so that a dying store
 * can be erased from their copies as well as from the current settings.
 */
#include "engine/core/Services.h"

#include <memory>

#include "engine/assets/TextAssets.h"
#include "engine/core/Log.h"
#include "engine/net/LocalBackends.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/time/Random.h"
#include "engine/time/WallClock.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Set once Store() has reported that no store was set; cleared by SetStore.
bool reportedMissingStore = false;
// The scope begun last and not yet ended; each links to the one before it.
Services::Scope* innermostScope = nullptr;

}  // namespace

Services::Settings& Services::Current() {
    static Settings settings;
    return settings;
}

PreferenceStore& Services::Store() {
    Settings& s = Current();
    if (s.store) return *s.store;
    static std::unique_ptr<PreferenceStore> standIn = PreferenceStore::InMemory();
    if (!reportedMissingStore) {
        LogError("Services::Store() used before a store was set; values are kept in memory for this run");
        reportedMissingStore = true;
    }
    return *standIn;
}

void Services::SetStore(PreferenceStore* store) {
    Current().store = store;
    reportedMissingStore = false;
}

const WallClock& Services::Clock() {
    static const SystemWallClock real;
    const WallClock* clock = Current().clock;
    return clock ? *clock : real;
}

void Services::SetClock(const WallClock* clock) { Current().clock = clock; }

// The engine's own source keeps its state while another is set, so clearing that one continues the
// earlier sequence instead of restarting it.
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
    return root ? *root : fs::path(TextAssets::kSourceContentFolder);
}

void Services::SetContentRoot(const fs::path& root) { Current().contentRoot = root; }

fs::path Services::DataFolderPath() { return Current().dataFolder; }

void Services::SetDataFolderPath(const fs::path& folder) {
    Settings& s = Current();
    // Compared before the new folder is assigned. Setting the same path again keeps the id, but
    // paths compare by their text, so another spelling of the same folder clears it.
    if (s.dataFolder != folder) s.deviceId.clear();  // another install's id
    s.dataFolder = folder;
}

AdNetwork* Services::Ads() { return Current().ads; }
void Services::SetAds(AdNetwork* ads) { Current().ads = ads; }
GameAnalytics* Services::Analytics() { return Current().analytics; }
void Services::SetAnalytics(GameAnalytics* analytics) { Current().analytics = analytics; }
AttributionService* Services::Attribution() { return Current().attribution; }
void Services::SetAttribution(AttributionService* attribution) { Current().attribution = attribution; }
SocialAppEvents* Services::Social() { return Current().social; }
void Services::SetSocial(SocialAppEvents* social) { Current().social = social; }
AppAnalytics* Services::AppAnalyticsSdk() { return Current().appAnalytics; }
void Services::SetAppAnalyticsSdk(AppAnalytics* appAnalytics) { Current().appAnalytics = appAnalytics; }
const ServiceSettings& Services::DeviceSettings() { return Current().deviceSettings; }
void Services::SetDeviceSettings(const ServiceSettings& settings) { Current().deviceSettings = settings; }

ScreenOverlay* Services::Overlay() { return Current().overlay; }
void Services::SetOverlay(ScreenOverlay* overlay) { Current().overlay = overlay; }

AppSettings& Services::Config() { return Current().config; }

GameBackend& Services::GameBackend() {
    // The engine:: qualifier is needed because, inside Services, the plain name GameBackend means
    // this member function and hides the class.
    engine::GameBackend* backend = Current().gameBackend;
    return backend ? *backend : LocalGameBackend();
}
void Services::SetGameBackend(engine::GameBackend* backend) { Current().gameBackend = backend; }
AppBackend& Services::AppBackend() {
    engine::AppBackend* backend = Current().appBackend;
    return backend ? *backend : LocalAppBackend();
}
void Services::SetAppBackend(engine::AppBackend* backend) { Current().appBackend = backend; }

LocalGameBackend& Services::LocalGameBackend() {
    static engine::LocalGameBackend local;
    return local;
}

LocalAppBackend& Services::LocalAppBackend() {
    static engine::LocalAppBackend local;
    return local;
}

const std::string& Services::DeviceId() { return Current().deviceId; }
void Services::SetDeviceId(const std::string& id) { Current().deviceId = id; }
bool Services::InternetReachable() { return Current().internetReachable; }
void Services::SetInternetReachable(bool reachable) { Current().internetReachable = reachable; }

// Only the address is compared, so this is fine to call while the store is being destroyed.
// Without the walk through the scopes, an ending scope would put the dead pointer back.
void Services::StoreDestroyed(const PreferenceStore* store) {
    if (Current().store == store) Current().store = nullptr;
    for (Scope* scope = innermostScope; scope; scope = scope->outer_) {
        if (scope->saved_.store == store) scope->saved_.store = nullptr;
    }
}

// The outer scope is read in the initializer list, before the body makes this scope the innermost.
Services::Scope::Scope() : saved_(Current()), outer_(innermostScope) { innermostScope = this; }

Services::Scope::~Scope() {
    // Must come before the settings are restored, while both stores can still be compared. If the
    // scope changed the store, a missing one is reported afresh; otherwise an error already logged
    // is not repeated.
    if (Current().store != saved_.store) reportedMissingStore = false;
    Current() = saved_;
    // Scopes normally end in the reverse order of their start; one that ends early is unlinked
    // wherever it stands.
    for (Scope** link = &innermostScope; *link; link = &(*link)->outer_) {
        // With scopes A, B and C begun in that order, ending B first makes C's outer_ point to A;
        // ending C first moves innermostScope to B.
        if (*link == this) {
            *link = outer_;
            break;
        }
    }
}

}  // namespace engine
