#pragma once
// What the services facade's tests share: the scripted ad network and the event recorder
// installed as the device SDKs, a boot loader and a login that note what the facade tells them,
// and the facade made as its boot-scene object is (units set, then created).

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Services.h"
#include "engine/services/RecordingServices.h"
#include "engine/services/ScriptedAdNetwork.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/time/Random.h"
#include "game/services/PlayfabLoginManager.h"
#include "game/services/SdkStartupListener.h"
#include "game/services/ServicesManager.h"

namespace services_tests {

// Hears the start-up progress ticks, as the boot loader does.
class LoaderProbe : public engine::Behaviour, public QEL::SdkStartupListener {
    ENGINE_COMPONENT(LoaderProbe, engine::Behaviour)
public:
    struct Tick {
        double time;  // scaled seconds of the world when it came
        float toAdd;
        bool isDone;
    };
    std::vector<Tick> ticks;
    void OnUpdateFromSDK(float toAdd, bool isDone) override { ticks.push_back({engine::Time::time(), toAdd, isDone}); }
};

// Stands beside the login manager and counts the sign-ins the facade asks for by name.
class LoginProbe : public engine::Behaviour {
    ENGINE_COMPONENT(LoginProbe, engine::Behaviour)
public:
    std::vector<double> loginTimes;  // scaled seconds of each Login
    void Login() { loginTimes.push_back(engine::Time::time()); }
    static void Bind(engine::ComponentBinding<LoginProbe>& b) { b.Method("Login", &LoginProbe::Login); }
};

// The device SDKs for one test: the scripted ad network, the recorder for the reporting SDKs,
// and the settings with keys. Declared before the world, so it outlives the facade; when it ends,
// every service setting goes back to what it was when it was made.
struct FakeDevice {
    static constexpr const char* kAdKey = "ad-key-for-tests";
    static constexpr const char* kAttributionKey = "attribution-key-for-tests";

    FakeDevice() {
        events.Install();
        engine::Services::SetAds(&ads);
        engine::ServiceSettings settings;
        settings.adSdkKey = kAdKey;
        settings.attributionKey = kAttributionKey;
        settings.fallbackRewardedUnitId = "rv-fallback";
        engine::Services::SetDeviceSettings(settings);
    }
    FakeDevice(const FakeDevice&) = delete;
    FakeDevice& operator=(const FakeDevice&) = delete;

private:
    engine::Services::Scope services_;  // first, so the slots are emptied after the fakes are gone

public:
    engine::ScriptedAdNetwork ads;
    engine::RecordingServices events;
};

// The unit ids the facade is given: "rv-0", "rv-1", … and "in-0", "in-1", ….
inline std::string RewardedUnit(int n) { return "rv-" + std::to_string(n); }
inline std::string InterstitialUnit(int n) { return "in-" + std::to_string(n); }

// A facade object as the boot scene holds it: its units set before it is created.
inline QEL::ServicesManager* MakeFacade(int rewardedUnits = 3, int interstitialUnits = 1, bool canShowAd = false) {
    engine::GameObject* object = engine::World::Current().CreateGameObject("ServicesManager");
    object->SetActive(false);
    auto* services = object->AddComponent<QEL::ServicesManager>();
    for (int n = 0; n < rewardedUnits; ++n)
        services->rewardedUnits.push_back({"Rewarded" + std::to_string(n), RewardedUnit(n), "ios-unused"});
    for (int n = 0; n < interstitialUnits; ++n)
        services->interstitialUnits.push_back({"Interstitial" + std::to_string(n), InterstitialUnit(n), "ios-unused"});
    services->canShowAd = canShowAd;
    object->SetActive(true);  // creation
    return services;
}

// The login manager with its remote switch, and the probe that hears Login.
inline PlayfabLoginManager* MakeLogin(bool useInterstitials) {
    engine::GameObject* object = engine::World::Current().CreateGameObject("PlayfabLoginManager");
    object->SetActive(false);
    auto* login = object->AddComponent<PlayfabLoginManager>();
    login->remoteConfig.generalSettings.useInterstitials = useInterstitials;
    object->AddComponent<LoginProbe>();
    object->SetActive(true);
    return login;
}

// A world on the two-scene fixture content: "Splash" has build index 0 (the boot scene's
// place), "Island" 1. Each test starts in the splash with a fresh in-memory store and a seeded
// random source.
class ServicesWorldTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        engine::Services::SetContentRoot(std::filesystem::path(TEST_FIXTURES_DIR) / "services" / "content");
        engine::Services::SetStore(store_.get());
        engine::Services::SetRandomSource(&random_);
        world_ = std::make_unique<engine::World>();
        LoadScene("Splash");
    }
    void TearDown() override { world_.reset(); }

    void LoadScene(const std::string& name) {
        engine::SceneManager::LoadScene(name);
        world_->Step(0.0);
    }
    void Play(double seconds, double dt = kFrame) {
        const long frames = std::lround(seconds / dt);
        for (long i = 0; i < frames; ++i) world_->Step(dt);
    }
    engine::World& world() { return *world_; }
    engine::PreferenceStore& store() { return *store_; }

private:
    engine::Services::Scope services_;  // first, so every setting goes back after the rest is gone

protected:
    FakeDevice device;  // before the world: it outlives the facade

private:
    std::unique_ptr<engine::PreferenceStore> store_ = engine::PreferenceStore::InMemory();
    engine::Random random_{11};
    std::unique_ptr<engine::World> world_;
};

}  // namespace services_tests
