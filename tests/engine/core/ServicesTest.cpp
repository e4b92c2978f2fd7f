// The engine's services are set and found in one place: each has a default until it is set, a
// scope puts every setting back, and a store that goes away is never handed out again.

#include "engine/core/Services.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>

#include "engine/audio/AudioOutput.h"
#include "engine/net/LocalBackends.h"
#include "engine/services/RecordingServices.h"
#include "engine/services/ScreenOverlay.h"
#include "engine/services/ScriptedAdNetwork.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/time/Random.h"
#include "engine/time/WallClock.h"
#include "tests/support/FakeBackends.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::Services;

// Does nothing when called; the tests only compare its address with what Services hands back.
struct SilentOutput : engine::AudioOutput {
    void PlayOneShot(const std::string&, float) override {}
    void PlayMusic(const std::string&, float) override {}
    void SetMusicVolume(float) override {}
    void StopMusic() override {}
};

// Covers the game while `isUp`; draws nothing.
struct StillOverlay : engine::ScreenOverlay {
    // Read afresh by each up() call, so a test can raise the overlay after it has been set.
    bool isUp = false;
    bool up() const override { return isUp; }
    void Advance(double) override {}
    void HandleInput(const engine::InputEvent&, glm::vec2) override {}
    void Draw(engine::DrawList&, glm::vec2) const override {}
};

// The defaults of the device SDKs' slots: every one empty.
void ExpectNoDeviceSdks() {
    EXPECT_EQ(Services::Ads(), nullptr);
    EXPECT_EQ(Services::Analytics(), nullptr);
    EXPECT_EQ(Services::Attribution(), nullptr);
    EXPECT_EQ(Services::Social(), nullptr);
    EXPECT_EQ(Services::AppAnalyticsSdk(), nullptr);
}

// The result of FromParts is dereferenced unchecked, so `hour` has to give a real time of day.
engine::DateTime At(int hour) { return *engine::DateTime::FromParts(2026, 3, 14, hour, 0, 0); }

// Clears every setting inside the scope, so a test sees the defaults whatever ran before it.
void ClearAll() {
    // Call this with a Scope alive, or the cleared values stay for later tests. The content root,
    // Config, the backends, the device id and reachability are not touched here; tests that depend
    // on those set them themselves.
    Services::SetStore(nullptr);
    Services::SetClock(nullptr);
    Services::SetRandomSource(nullptr);
    Services::SetAudioOut(nullptr);
    Services::SetDataFolderPath({});
    Services::SetAds(nullptr);
    Services::SetAnalytics(nullptr);
    Services::SetAttribution(nullptr);
    Services::SetSocial(nullptr);
    Services::SetAppAnalyticsSdk(nullptr);
    Services::SetDeviceSettings({});
    Services::SetOverlay(nullptr);
}

TEST(Services, EachServiceHasItsDefaultUntilSetAndNullSetsTheDefaultBack) {
    const Services::Scope scope;
    ClearAll();
    // The defaults.
    const engine::DateTime before = engine::DateTime::FromUnixSeconds(std::time(nullptr));
    const engine::DateTime real = Services::Clock().UtcNow();
    EXPECT_EQ(real.kind(), engine::DateTimeKind::Utc);
    // The second of slack allows for std::time giving whole seconds and possibly reading slightly
    // behind the other clock.
    EXPECT_GE(real, before.AddSeconds(-1)) << "the real clock";
    EXPECT_EQ(Services::AudioOut(), nullptr);
    EXPECT_TRUE(Services::DataFolderPath().empty());
    engine::Random fresh;
    engine::Random& own = Services::RandomSource();
    // Earlier tests may have drawn from this shared generator. Seeding it again puts it where a
    // newly made Random starts, so the first draws of the two must match.
    own.SetSeed(engine::Random::kDefaultSeed);
    // With so wide a range, equal draws by chance are very unlikely.
    EXPECT_EQ(own.Range(0, 1 << 30), fresh.Range(0, 1 << 30));

    // Set, each is what is found.
    auto store = engine::PreferenceStore::InMemory();
    engine::FixedWallClock clock(At(9));
    engine::Random random(7);
    SilentOutput output;
    Services::SetStore(store.get());
    Services::SetClock(&clock);
    Services::SetRandomSource(&random);
    Services::SetAudioOut(&output);
    Services::SetContentRoot("/tmp/some-content");
    Services::SetDataFolderPath("/tmp/some-data");
    EXPECT_EQ(&Services::Store(), store.get());
    EXPECT_EQ(&Services::Clock(), &clock);
    EXPECT_EQ(&Services::RandomSource(), &random);
    EXPECT_EQ(Services::AudioOut(), &output);
    EXPECT_EQ(Services::ContentRoot(), "/tmp/some-content");
    EXPECT_EQ(Services::DataFolderPath(), "/tmp/some-data");

    // Null sets the default back.
    ClearAll();
    EXPECT_NE(&Services::Clock(), &clock);
    // Null brings back the very generator found at the start, not a new one.
    EXPECT_EQ(&Services::RandomSource(), &own);
    EXPECT_EQ(Services::AudioOut(), nullptr);
    // Asking for a store when none is set logs an error, so the capture has to be in place before
    // the next line.
    testing_support::LogCapture log;
    EXPECT_NE(&Services::Store(), store.get());
}

TEST(Services, AFixedClockStandsStillUntilSetOrAdvanced) {
    const Services::Scope scope;
    engine::FixedWallClock clock(At(8));
    Services::SetClock(&clock);
    EXPECT_EQ(Services::Clock().UtcNow(), At(8));
    EXPECT_EQ(Services::Clock().UtcNow(), At(8)) << "it does not move by itself";
    // 18000 seconds, which takes 08:00 to 13:00.
    clock.Advance(3600 * 5);
    EXPECT_EQ(Services::Clock().UtcNow().ToIsoString(), "2026-03-14T13:00:00Z");
    // Set takes a local reading and keeps the instant; UtcNow below must still give 07:00 marked
    // as Utc, not the local hour.
    clock.Set(At(7).ToLocalTime());  // another clock's reading of the same instant
    EXPECT_EQ(Services::Clock().UtcNow(), At(7));
    EXPECT_EQ(Services::Clock().UtcNow().kind(), engine::DateTimeKind::Utc);
    EXPECT_EQ(Services::Clock().LocalNow(), At(7).ToLocalTime());
}

TEST(Services, AScopePutsEverySettingBackAndScopesNest) {
    auto outerStore = engine::PreferenceStore::InMemory();
    engine::FixedWallClock outerClock(At(1));
    engine::Random outerRandom(1);
    SilentOutput outerOutput;
    // Declared after the objects it will point to, so it is destroyed before them and the earlier
    // settings are back while they still exist.
    const Services::Scope outermost;
    Services::SetStore(outerStore.get());
    Services::SetClock(&outerClock);
    Services::SetRandomSource(&outerRandom);
    Services::SetAudioOut(&outerOutput);
    Services::SetContentRoot("/outer/content");
    Services::SetDataFolderPath("/outer/data");
    {
        const Services::Scope outer;
        auto store = engine::PreferenceStore::InMemory();
        engine::FixedWallClock clock(At(2));
        engine::Random random(2);
        {
            // Remembers the outermost values, since `outer` has changed nothing yet; they are what
            // must be found when this block ends.
            const Services::Scope inner;
            Services::SetStore(store.get());
            Services::SetClock(&clock);
            Services::SetRandomSource(&random);
            Services::SetAudioOut(nullptr);
            Services::SetContentRoot("/inner/content");
            Services::SetDataFolderPath({});
        }
        EXPECT_EQ(&Services::Store(), outerStore.get());
        EXPECT_EQ(&Services::Clock(), &outerClock);
        // Changed again after the inner scope ended, so that `outer` has something of its own to
        // undo. Without this the checks below would pass even if `outer` restored nothing.
        Services::SetClock(&clock);
        Services::SetContentRoot("/middle/content");
    }
    // `clock` was destroyed just before `outer` put the old pointer back, as locals go in reverse
    // order. Nothing asks for the time in between.
    EXPECT_EQ(&Services::Store(), outerStore.get());
    EXPECT_EQ(&Services::Clock(), &outerClock);
    EXPECT_EQ(&Services::RandomSource(), &outerRandom);
    EXPECT_EQ(Services::AudioOut(), &outerOutput);
    EXPECT_EQ(Services::ContentRoot(), "/outer/content");
    EXPECT_EQ(Services::DataFolderPath(), "/outer/data");
}

TEST(Services, TheDeviceSdksAndTheOverlayAreFoundWhereTheyWereSetAndAScopePutsThemBack) {
    const Services::Scope outer;
    ClearAll();
    ExpectNoDeviceSdks();
    EXPECT_TRUE(Services::DeviceSettings().adSdkKey.empty());
    EXPECT_EQ(Services::Overlay(), nullptr);
    EXPECT_EQ(engine::ScreenOverlay::Showing(), nullptr) << "no overlay: nothing covers the game";

    // These live outside the inner scope, so they outlast the settings that point to them.
    engine::ScriptedAdNetwork ads;
    engine::RecordingServices events;
    StillOverlay overlay;
    {
        const Services::Scope inner;
        Services::SetAds(&ads);
        // Fills four slots in one call: analytics, attribution, social and app analytics. Ads are
        // not among them and are set separately above.
        events.Install();
        engine::ServiceSettings settings;
        settings.adSdkKey = "key";
        settings.fallbackRewardedUnitId = "rv-9";
        Services::SetDeviceSettings(settings);
        Services::SetOverlay(&overlay);
        EXPECT_EQ(Services::Ads(), &ads);
        EXPECT_EQ(Services::Analytics(), &events.analytics);
        EXPECT_EQ(Services::Attribution(), &events.attribution);
        EXPECT_EQ(Services::Social(), &events.social);
        EXPECT_EQ(Services::AppAnalyticsSdk(), &events.app);
        EXPECT_EQ(Services::DeviceSettings().adSdkKey, "key");
        EXPECT_EQ(Services::DeviceSettings().fallbackRewardedUnitId, "rv-9");
        EXPECT_EQ(Services::Overlay(), &overlay);
        EXPECT_EQ(engine::ScreenOverlay::Showing(), nullptr) << "set but not up";
        // Showing() asks the overlay itself each time, so raising the flag is enough and no second
        // SetOverlay is needed.
        overlay.isUp = true;
        EXPECT_EQ(engine::ScreenOverlay::Showing(), &overlay);
    }
    ExpectNoDeviceSdks();
    // The settings struct is restored as a whole, so both fields filled in above are empty again.
    EXPECT_TRUE(Services::DeviceSettings().adSdkKey.empty());
    EXPECT_TRUE(Services::DeviceSettings().fallbackRewardedUnitId.empty());
    EXPECT_EQ(Services::Overlay(), nullptr);
    EXPECT_EQ(engine::ScreenOverlay::Showing(), nullptr);
}

TEST(Services, TheSettingsTheBackendsAndTheDeviceFactsComeBackWhenAScopeEnds) {
    const Services::Scope outer;
    Services::Config().Clear();
    Services::SetGameBackend(nullptr);
    Services::SetAppBackend(nullptr);
    Services::SetDataFolderPath("/outer/data");
    // Has to come after SetDataFolderPath: moving to a different folder forgets the id, so the
    // other order could lose it.
    Services::SetDeviceId("00112233445566778899aabbccddeeff");
    Services::SetInternetReachable(true);

    testing_support::FakeGameBackend game;
    testing_support::FakeAppBackend app;
    {
        const Services::Scope inner;
        // Config is changed in place through a reference rather than replaced by a setter, so the
        // scope has to bring back its contents, not just a pointer.
        Services::Config().SetBool("developer", true);
        Services::SetGameBackend(&game);
        Services::SetAppBackend(&app);
        Services::SetInternetReachable(false);
        EXPECT_TRUE(Services::Config().GetBool("developer"));
        EXPECT_EQ(&Services::GameBackend(), &game);
        EXPECT_EQ(&Services::AppBackend(), &app);
        EXPECT_FALSE(Services::InternetReachable());
        // The id belongs to the install: another data folder forgets it, the same one keeps it.
        Services::SetDataFolderPath("/outer/data");
        EXPECT_EQ(Services::DeviceId(), "00112233445566778899aabbccddeeff");
        Services::SetDataFolderPath("/another/install");
        // An empty id stands for none known; the new folder does not inherit the old install's.
        EXPECT_EQ(Services::DeviceId(), "");
    }
    EXPECT_FALSE(Services::Config().Has("developer"));
    // Null was set at the start, and the scope restores that unset state, which resolves to the
    // local backend.
    EXPECT_EQ(&Services::GameBackend(), &Services::LocalGameBackend()) << "unset: the local one";
    EXPECT_EQ(&Services::AppBackend(), &Services::LocalAppBackend());
    EXPECT_TRUE(Services::InternetReachable());
    EXPECT_EQ(Services::DataFolderPath(), "/outer/data");
    // Restoring the folder alone would not do, since the move to the other install had already
    // emptied the id; the scope has to bring back both.
    EXPECT_EQ(Services::DeviceId(), "00112233445566778899aabbccddeeff");
}

// Opens no scope before its first check, so it fails if an earlier test in the same process set a
// content root and left it.
TEST(Services, UnsetTheContentRootIsTheSourceTreesAndAScopeLeavesItUnset) {
    // Outside every scope nothing has set it: tests set their content inside one.
    EXPECT_EQ(Services::ContentRoot(), GAME_SOURCE_CONTENT_DIR);
    {
        const Services::Scope scope;
        Services::SetContentRoot("/somewhere");
        EXPECT_EQ(Services::ContentRoot(), "/somewhere");
    }
    EXPECT_EQ(Services::ContentRoot(), GAME_SOURCE_CONTENT_DIR);
}

TEST(Services, WithoutAStoreTheStandInLogsOnceUntilTheNextSetAndADestroyedStoreIsNotHandedOut) {
    const Services::Scope scope;
    Services::SetStore(nullptr);
    testing_support::LogCapture log;
    Services::Store().SetInt("coins", 4);
    EXPECT_EQ(Services::Store().GetInt("coins"), 4);
    EXPECT_FALSE(Services::Store().persistent());
    EXPECT_EQ(log.Errors().size(), 1u);

    auto store = engine::PreferenceStore::InMemory();
    Services::SetStore(store.get());
    EXPECT_EQ(&Services::Store(), store.get());
    EXPECT_FALSE(Services::Store().HasKey("coins"));
    // No SetStore follows, so the store's own end has to clear the setting. That also counts as a
    // fresh start for the log: the next request adds the second error.
    store.reset();  // a destroyed store is no longer handed out (the sanitizer build would see it)
    Services::Store().SetInt("after", 1);
    EXPECT_EQ(Services::Store().GetInt("after"), 1);
    EXPECT_EQ(log.Errors().size(), 2u);  // the stand-in is back, and says so
}

TEST(Services, AStoreDestroyedInsideAScopeIsNotPutBackWhenTheScopeEnds) {
    const Services::Scope outer;
    auto store = engine::PreferenceStore::InMemory();
    Services::SetStore(store.get());
    {
        const Services::Scope inner;  // remembers `store`
        // By the time the store is destroyed it is no longer the current one; its pointer survives
        // only in what `inner` remembered. Clearing just the current setting at destruction would
        // let the scope's end put a dangling pointer back.
        Services::SetStore(nullptr);
        store.reset();
    }
    // Starts after the scope has ended, so the one error counted belongs to the request on the
    // next line.
    testing_support::LogCapture log;
    Services::Store().SetInt("coins", 1);  // the stand-in, not freed memory
    EXPECT_EQ(log.Errors().size(), 1u);
}

}  // namespace
