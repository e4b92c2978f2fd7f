// The facade's start-up: what its creation starts, what a later copy does not, the ad SDK's
// start by Init, the progress ticks the boot loader counts (their growing delays and the ready
// tick), the events that tick, and the ad interval that follows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "game/core/records/StorageKeys.h"
#include "tests/game/services/ServicesTestSupport.h"
#include "tests/support/LogCapture.h"

namespace services_tests {
namespace {

using testing_support::LogCapture;

// Runs the ad and reporting facade through simulated time against a fake device and checks what
// reaches it and when. A test usually builds the facade with MakeFacade, calls Init or raises an
// ad callback on `device.ads`, advances the world in frames, then compares recorded events, ad
// calls and loader ticks. Scheduling and delivery of a tick are seen separately: `editorVal` grows
// the moment a tick is scheduled, while `currentCount` and the loader probe change only after its
// wait has passed. Time windows are therefore placed on both sides of a delay, or made longer than
// the longest possible wait.
class AdStartupTest : public ServicesWorldTest {
protected:
    // Only tests that look at delivered ticks call this. Without a loader, ticks are still
    // scheduled and counted but reach nobody.
    LoaderProbe* AddLoader() { return world().CreateGameObject("Loader")->AddComponent<LoaderProbe>(); }
    // One tick was scheduled: editorVal grew by one random step.
    static void ExpectStep(float before, float after) {
        // The slack of 1e-6 is for rounding: `editorVal` is a running float sum, so the difference
        // of two readings can fall a hair outside the range 0.05 to 0.2.
        EXPECT_GE(after - before, 0.05f - 1e-6f);
        EXPECT_LE(after - before, 0.2f + 1e-6f);
    }
};

TEST_F(AdStartupTest, CreationStartsTheReportingSdksHidesTheDummiesAndAsksForTheLoginTwoSecondsLater) {
    MakeLogin(true);
    engine::GameObject* object = world().CreateGameObject("ServicesManager");
    // The object stays inactive while the fields are filled in, so that the creation code first
    // runs at SetActive(true) below and finds the units and dummies already set.
    object->SetActive(false);
    auto* services = object->AddComponent<QEL::ServicesManager>();
    // The two ids of each unit differ on purpose, so taking the third string instead of the second
    // would show in the checks of `adId`.
    services->rewardedUnits = {{"First", "rv-a", "ios-a"}, {"Second", "rv-b", "ios-b"}};
    services->interstitialUnits = {{"Only", "in-a", "ios-c"}};
    engine::GameObject* dummyRv = world().CreateGameObject("DummyRv");
    engine::GameObject* dummyInterstitial = world().CreateGameObject("DummyInterstitial");
    services->dummyRv = dummyRv;
    services->dummyInterstitial = dummyInterstitial;
    services->initialized = true;  // as a scene may hold it: creation clears it
    object->SetActive(true);

    ASSERT_EQ(services->activeRewardedUnits.size(), 2u);
    EXPECT_EQ(services->activeRewardedUnits[1].placementName, "Second");
    EXPECT_EQ(services->activeRewardedUnits[1].adId, "rv-b") << "the unit id that is used";
    ASSERT_EQ(services->activeInterstitialUnits.size(), 1u);
    EXPECT_EQ(services->activeInterstitialUnits[0].adId, "in-a");
    EXPECT_FALSE(dummyRv->activeSelf());
    EXPECT_FALSE(dummyInterstitial->activeSelf());
    EXPECT_FALSE(services->initialized);
    EXPECT_EQ(services->applovinSdkKey, FakeDevice::kAdKey) << "the keys come from the build's settings";
    EXPECT_EQ(services->tenjinKey, FakeDevice::kAttributionKey);
    // The whole list is compared, so an extra event or another order fails too: analytics starts
    // before the social SDK, and the app activation follows the social start.
    EXPECT_EQ(device.events.Lines(), (std::vector<std::string>{R"(analytics {"event":"initialize"})",
                                                               R"(social {"event":"initialize"})",
                                                               R"(social {"event":"activate_app"})"}));
    EXPECT_TRUE(device.ads.calls().empty()) << "the ad SDK waits for Init";

    LoginProbe* login = PlayfabLoginManager::Instance()->gameObject().GetComponent<LoginProbe>();
    // The two plays stand on either side of the delay: at 1.95 s nothing may have been asked, and
    // at 2.05 s exactly one login must have been.
    Play(1.95);
    EXPECT_TRUE(login->loginTimes.empty());
    Play(0.1);
    ASSERT_EQ(login->loginTimes.size(), 1u);
    EXPECT_NEAR(login->loginTimes[0], 2.0, kFrame);
}

TEST_F(AdStartupTest, ALaterCopyStartsNothingSubscribesNothingAndReportsNothingTwice) {
    MakeLogin(true);
    QEL::ServicesManager* first = MakeFacade();
    const std::vector<std::string> startedOnce = device.events.Lines();
    QEL::ServicesManager* copy = MakeFacade();  // the facade of a later boot scene
    EXPECT_NE(copy, first);
    // Creating the second facade must not move the singleton, since other code reaches the facade
    // through Instance().
    EXPECT_EQ(QEL::ServicesManager::Instance(), first);
    EXPECT_EQ(device.events.Lines(), startedOnce) << "no second start of the analytics or social SDK";

    // While the copy is still there (until the end of this frame), and after it has gone, an
    // ad's revenue is reported once: one hook, one set of handlers.
    device.ads.InterstitialDisplayed(InterstitialUnit(0), 0.5);
    // One frame lets the pending destruction of the copy complete, so the next display is raised
    // with the first facade alone.
    Play(kFrame);
    EXPECT_EQ(QEL::ServicesManager::Instance(), first);
    device.ads.InterstitialDisplayed(InterstitialUnit(0), 0.5);
    // Two displays were raised, one with the copy present and one without, so each kind of report
    // must come to exactly 2. A copy that had subscribed would push the first display's share to 2
    // and the total to 3.
    EXPECT_EQ(device.events.Lines("social", "purchase").size(), 2u);
    EXPECT_EQ(device.events.Lines("app", "ad_impression").size(), 2u);
    EXPECT_EQ(device.events.Lines("analytics", "ad_impression").size(), 2u);
    EXPECT_EQ(device.events.Lines("analytics", "ad").size(), 2u);
    // Init is not called in this test, so both loads come from the displays: showing an
    // interstitial asks for the next one.
    EXPECT_EQ(device.ads.CountCalls("LoadInterstitial in-0"), 2);

    // This runs past the two-second login delay of both facades, so a request made by the copy
    // would have arrived as well.
    Play(2.1);
    LoginProbe* login = PlayfabLoginManager::Instance()->gameObject().GetComponent<LoginProbe>();
    EXPECT_EQ(login->loginTimes.size(), 1u) << "one sign-in asked for";
}

TEST_F(AdStartupTest, InitStartsTheAdSdkOnceAndConnectsTheAttributionHalfASecondLater) {
    LogCapture log;
    QEL::ServicesManager* services = MakeFacade();
    services->Init();
    EXPECT_TRUE(services->loadedOnce);
    EXPECT_EQ(log.Count("ServicesManager == Started by SDK Init"), 1);
    // The order matters: the key is handed over before the SDK is initialised.
    EXPECT_EQ(device.ads.calls(), (std::vector<std::string>{"SetSdkKey", "InitializeSdk"}));
    EXPECT_EQ(device.ads.sdkKey(), FakeDevice::kAdKey);
    Play(0.45);
    EXPECT_TRUE(device.events.Lines("attribution").empty());
    Play(0.1);
    // The event carries only the word "set" in place of the key, so the real value is compared
    // through connectedKey().
    EXPECT_EQ(device.events.Lines("attribution"), (std::vector<std::string>{R"({"event":"connect","key":"set"})"}));
    EXPECT_EQ(device.events.attribution.connectedKey(), FakeDevice::kAttributionKey);

    // A later Init (after a login retry) only clears the consent flag.
    const float scheduled = services->editorVal;
    // This lets the tick of the first Init land before the count is read. Any later change could
    // then only come from the second Init.
    Play(1.0);
    const int ticks = services->currentCount;
    services->consentDone = true;
    services->Init();
    EXPECT_FALSE(services->consentDone);
    Play(1.0);
    EXPECT_EQ(services->editorVal, scheduled) << "no tick scheduled";
    EXPECT_EQ(services->currentCount, ticks);
    EXPECT_EQ(device.ads.CountCalls("InitializeSdk"), 1);
    EXPECT_EQ(device.events.Lines("attribution").size(), 1u);

    for (const std::string& line : log.Lines()) {
        EXPECT_EQ(line.find(FakeDevice::kAdKey), std::string::npos) << line;
        EXPECT_EQ(line.find(FakeDevice::kAttributionKey), std::string::npos) << line;
    }
}

TEST_F(AdStartupTest, EachTickWaitsTheSumOfTheRandomStepsSoFarAndTheTickReachingTheUnitCountIsTheReadyTick) {
    LogCapture log;
    LoaderProbe* loader = AddLoader();
    // Three rewarded units put the ready tick at count 3. The interstitial does not add to that
    // number.
    QEL::ServicesManager* services = MakeFacade(3, 1);
    services->editorVal = 0.25f;  // a scene value delays every tick by as much

    // Each cause of a tick, seen as editorVal growing: when it happened and the wait it set.
    struct Cause {
        double time;
        float wait;
    };
    std::vector<Cause> causes;
    float seen = services->editorVal;
    // Safe to call after every frame, because an unchanged `editorVal` records nothing. The stored
    // wait is the accumulated sum and not the single step, as that sum is what the tick has to
    // wait.
    auto noteCause = [&] {
        if (services->editorVal == seen) return;
        ExpectStep(seen, services->editorVal);
        seen = services->editorVal;
        causes.push_back({world().time().time, seen});
    };
    // Steps one frame at a time so that a cause is dated to the frame in which it happened.
    // Rounding keeps a quotient just below a whole number from losing a frame.
    auto playWatching = [&](double seconds) {
        for (long i = 0; i < std::lround(seconds / kFrame); ++i) {
            world().Step(kFrame);
            noteCause();
        }
    };

    services->Init();  // tick 1
    noteCause();
    // Tick 1 waits at most 0.25 + 0.2 = 0.45 s, so it has been delivered before the ad SDK reports
    // ready and causes tick 2.
    playWatching(0.6);
    device.ads.FinishInitialization();  // tick 2 now, tick 3 half a second later, tick 4 a second later
    noteCause();
    EXPECT_EQ(device.ads.calls().size(), 2u) << "nothing loads before the follow-up's second step";
    // Passes the half-second follow-up, which schedules tick 3 and requests all loads, rewarded
    // units first.
    playWatching(0.55);
    EXPECT_EQ(device.ads.calls(), (std::vector<std::string>{"SetSdkKey", "InitializeSdk", "LoadRewardedAd rv-0",
                                                            "LoadRewardedAd rv-1", "LoadRewardedAd rv-2",
                                                            "LoadInterstitial in-0"}));
    EXPECT_FALSE(services->initialized);
    playWatching(0.5);
    EXPECT_TRUE(services->initialized) << "a second after the ad SDK said it was ready";
    // After four steps the longest wait is 0.25 + 4 * 0.2 = 1.05 s, so two seconds deliver
    // whatever is still pending.
    playWatching(2.0);

    ASSERT_EQ(causes.size(), 4u);
    // The loader hears ticks 1 and 2 as not done; tick 3 (3 rewarded units) twice, the second
    // time done; tick 4 done.
    ASSERT_EQ(loader->ticks.size(), 5u);
    const std::vector<bool> done = {false, false, false, true, true};
    // Maps each loader call to the index of its cause. Calls 2 and 3 share cause 2, because the
    // ready tick calls the loader twice.
    const std::vector<int> tickOf = {0, 1, 2, 2, 3};
    for (std::size_t i = 0; i < loader->ticks.size(); ++i) {
        SCOPED_TRACE(i);
        const LoaderProbe::Tick& t = loader->ticks[i];
        EXPECT_EQ(t.isDone, done[i]);
        EXPECT_GE(t.toAdd, 0.05f);
        EXPECT_LE(t.toAdd, 0.2f);
        const Cause& cause = causes[static_cast<std::size_t>(tickOf[i])];
        EXPECT_GE(t.time, cause.time + cause.wait - 1e-4) << "a tick waits the sum of the steps so far";
        // Ticks are delivered on frames, so one may come up to a frame after its wait has run out,
        // but no later.
        EXPECT_LT(t.time, cause.time + cause.wait + kFrame + 1e-4);
    }
    EXPECT_NE(loader->ticks[2].toAdd, loader->ticks[3].toAdd) << "each call has its own random step";
    EXPECT_EQ(log.Count("ServicesManager:ALL EDITOR RV's LOADED... Ready for scene change."), 1);
    EXPECT_TRUE(services->readyForSceneLoad);
    EXPECT_EQ(services->maxCount, 3);
    EXPECT_EQ(services->currentCount, 4) << "the ready tick held it at 3; tick 4 counted on";
    EXPECT_EQ(services->lms.get(), loader);
}

TEST_F(AdStartupTest, WithOneRewardedUnitTheFirstTickIsTheReadyTickBeforeAnyAdLoaded) {
    LoaderProbe* loader = AddLoader();
    QEL::ServicesManager* services = MakeFacade(1, 1);
    services->Init();
    Play(0.3);
    ASSERT_EQ(loader->ticks.size(), 2u);
    EXPECT_FALSE(loader->ticks[0].isDone);
    EXPECT_TRUE(loader->ticks[1].isDone);
    EXPECT_TRUE(services->readyForSceneLoad);
    // The ad SDK never reports ready here, so no load is requested. Readiness for the scene change
    // depends on the tick count and not on loaded ads.
    EXPECT_EQ(device.ads.CountCalls("LoadRewardedAd rv-0"), 0);
}

TEST_F(AdStartupTest, RewardedLoadsTickOnlyInTheBootSceneWhileFailuresConsentAndLoadsAnywhereCount) {
    LoaderProbe* loader = AddLoader();
    QEL::ServicesManager* services = MakeFacade(3, 1);
    float before = services->editorVal;

    device.ads.Loaded(RewardedUnit(0));  // in the splash (build index 0): a tick
    ExpectStep(before, services->editorVal);
    Play(0.5);
    EXPECT_EQ(loader->ticks.size(), 1u);
    EXPECT_EQ(services->currentCount, 1);

    // Dismissing the consent form does three things: it sets the flag, stores that consent was
    // shown, and schedules a tick.
    device.ads.ConsentDismissed();
    EXPECT_TRUE(services->consentDone);
    EXPECT_EQ(store().GetInt(StorageKeys::kConsentShown), 1);
    Play(1.0);
    EXPECT_EQ(loader->ticks.size(), 2u);

    LoadScene("Island");  // the loader goes with the splash; the facade stays
    // The baseline is read again because the consent tick has raised `editorVal` since the first
    // reading.
    before = services->editorVal;
    device.ads.Loaded(RewardedUnit(1));
    EXPECT_EQ(services->editorVal, before) << "a load in a gameplay scene sends no tick";
    device.ads.LoadFailed(RewardedUnit(2));
    ExpectStep(before, services->editorVal);
    Play(1.0);
    // The three counted ticks are the splash load, the consent and the failure. The last waits at
    // most 3 * 0.2 = 0.6 s, well within the second played.
    EXPECT_EQ(services->currentCount, 3) << "the failure's tick finds no loader and only counts";
    EXPECT_TRUE(services->readyForSceneLoad);
    EXPECT_EQ(services->lms.get(), nullptr);
}

TEST_F(AdStartupTest, TheAdIntervalCountsPhysicsTimeFromTheEndOfTheStartUpAndStandsStillWhileTheWorldIsPaused) {
    QEL::ServicesManager* services = MakeFacade();
    Play(70.0);
    EXPECT_FALSE(services->canShowAd) << "no count before the ad start-up has finished";
    EXPECT_EQ(services->currentIntervalTime, 0.0f);

    services->Init();
    device.ads.FinishInitialization();
    // The start-up ends one second after the SDK is ready, so about 0.05 s is already counted
    // here. The next plays bring the count to about 58.55 s, short of the interval, and then to
    // 60.55 s, past it.
    Play(1.05);
    ASSERT_TRUE(services->initialized);
    Play(58.5);
    EXPECT_FALSE(services->canShowAd);
    Play(2.0);
    EXPECT_TRUE(services->canShowAd);
    EXPECT_EQ(services->currentIntervalTime, services->minAdInterval) << "held at the interval";

    services->ResetAdCounters();
    engine::Time::SetTimeScale(0.0f);
    Play(100.0);
    EXPECT_EQ(services->currentIntervalTime, 0.0f) << "no physics step at a paused world";
    // At this scale 100 s of play make only 0.001 s of world time, too little for a physics step,
    // so a nearly stopped world counts as paused.
    engine::Time::SetTimeScale(1e-5f);
    Play(100.0);
    EXPECT_EQ(services->currentIntervalTime, 0.0f);
    engine::Time::SetTimeScale(0.5f);
    Play(30.0);
    // Half speed gives 15 s of world time in these 30 s, yet the counter must read 30.
    EXPECT_NEAR(services->currentIntervalTime, 30.0f, 0.05f) << "steps at half speed count their real length";
    EXPECT_FALSE(services->canShowAd);
    // The time scale is set through a static call, so it is put back to full speed before the test
    // ends.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(AdStartupTest, TheSocialSdksHideCallbackGivesTheGameBackAtFullSpeedWhateverPausedIt) {
    MakeFacade();
    device.events.social.RaiseHide(false);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    engine::Time::SetTimeScale(1e-5f);  // a modal screen had paused the world
    // Showing the game again sets the scale to 1 outright. It does not restore the 1e-5 that was
    // in force just before.
    device.events.social.RaiseHide(true);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(AdStartupTest, ASocialSdkThatFailsToInitialiseIsOnlyLogged) {
    // Must be set before MakeFacade, because the social SDK is started during creation.
    device.events.social.initializes = false;
    LogCapture log;
    MakeFacade();
    EXPECT_EQ(log.Count("ServicesManager: Failed to Initialize the social SDK"), 1);
    EXPECT_TRUE(device.events.Lines("social", "activate_app").empty());
}

TEST_F(AdStartupTest, TheRemoteConfigurationKeyIsTheAnalyticsValueOnceItsValuesAreReady) {
    QEL::ServicesManager* services = MakeFacade();
    struct Case {
        bool ready;
        std::map<std::string, std::string> values;
        std::string key;
    };
    // The cases cover a value that exists but is not ready yet, ready values without the key,
    // which fall back to "A", and a ready value that is returned as it is.
    const Case cases[] = {
        {false, {{"activeConfig", "C"}}, ""},
        {true, {}, "A"},
        {true, {{"activeConfig", "C"}}, "C"},
    };
    for (const Case& c : cases) {
        device.events.analytics.SetRemoteValuesReady(c.ready);
        device.events.analytics.remoteValues = c.values;
        EXPECT_EQ(services->GetGaRemoteConfigs(), c.key) << c.ready;
    }
    // Removes the SDK while the facade lives on, so the lookup has to cope with a null analytics
    // service at the time of the call.
    engine::Services::SetAnalytics(nullptr);
    EXPECT_EQ(services->GetGaRemoteConfigs(), "") << "no analytics SDK: no key";
}

}  // namespace
}  // namespace services_tests
