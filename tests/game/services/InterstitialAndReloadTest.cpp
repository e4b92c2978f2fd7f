// Interstitials behind their remote switch, what their display reports, the growing delay
// between tries of a unit that fails to load, and the waiting reward a scene load drops.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/services/ServicesTestSupport.h"
#include "tests/support/LogCapture.h"

namespace services_tests {
namespace {

using QEL::ServicesManager;
using testing_support::LogCapture;

// Drives the facade against the scripted ad network and compares what was recorded: the ad calls,
// the reported events and the log. A test makes the facade, sets which units have an ad, asks for
// a show or reports a load failure, and then reads the recorders. The network belongs to the
// fixture and lives through the whole test, so cases that share a test must clear its calls and
// set readiness again. Waits run on the world's clock, so stepping the world is what brings a
// retry about.
class InterstitialTest : public ServicesWorldTest {};

TEST_F(InterstitialTest, TheRemoteSwitchDecidesAndOnlyTheFirstUnitIsEverShown) {
    struct Case {
        const char* name;
        bool login;             // a login manager holds the switch
        bool useInterstitials;  // its remote switch
        bool ready;             // the first unit has an ad
        std::vector<std::string> logged;  // lines that must be there
        std::vector<std::string> events;
        std::vector<std::string> adCalls;
    };
    const Case cases[] = {
        {"no login manager", false, true, true,
         {"ServicesManager:ShowInterstitial - no PlayfabLoginManager"}, {}, {}},
        {"switched off", true, false, true, {"ServicesManager:ShowInterstitial - disabled by remote config."}, {}, {}},
        {"switched on, ready", true, true, true,
         {"ServicesManager:ShowInterstitial = in-0"},
         {R"({"event":"ad","action":"show","adType":"interstitial","sdk":"MaxSDK","placement":"in-0"})"},
         {"ShowInterstitial in-0"}},
        {"switched on, not ready", true, true, false, {},
         {R"({"event":"ad","action":"failed_show","adType":"interstitial","sdk":"MaxSDK","placement":"in-0"})"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old world ends before SetUp makes the next. SetUp alone would build the new world
        // while the old one, with its login and facade, still existed.
        TearDown();
        SetUp();
        if (c.login) MakeLogin(c.useInterstitials);
        ServicesManager* services = MakeFacade(1, 2);
        device.ads.SetInterstitialReady(InterstitialUnit(0), c.ready);
        // The second unit has an ad in each case. In the not-ready case an empty call list
        // therefore shows that the facade does not fall through to in-1.
        device.ads.SetInterstitialReady(InterstitialUnit(1), true);
        device.events.Clear();
        device.ads.ClearCalls();
        LogCapture log;
        services->ShowInterstitial();
        for (const std::string& line : c.logged) EXPECT_EQ(log.Count(line), 1) << line;
        // Asking for one channel gives its lines without the channel name in front, unlike the
        // full list in the next test.
        EXPECT_EQ(device.events.Lines("analytics"), c.events);
        EXPECT_EQ(device.ads.calls(), c.adCalls);
    }
}

// The show is reported twice on purpose: once when it is asked for, under MaxSDK, and once when
// the network says it is on screen, under ApplovinMax. The revenue goes out on three channels, in
// the order listed.
TEST_F(InterstitialTest, AShownInterstitialIsReportedAgainWhenDisplayedWithItsRevenueAndEveryUnitReloads) {
    MakeLogin(true);
    ServicesManager* services = MakeFacade(1, 2);
    device.ads.SetInterstitialReady(InterstitialUnit(0), true);
    device.events.Clear();
    services->ShowInterstitial();
    device.ads.InterstitialDisplayed(InterstitialUnit(0), 0.013);
    EXPECT_EQ(device.events.Lines(),
              (std::vector<std::string>{
                  R"(analytics {"event":"ad","action":"show","adType":"interstitial","sdk":"MaxSDK","placement":"in-0"})",
                  R"(analytics {"event":"ad","action":"show","adType":"interstitial","sdk":"ApplovinMax","placement":"in-0"})",
                  R"(social {"event":"purchase","amount":0.013,"currency":"USD","parameters":{"adRevenue":0.013,"adType":"Interstitial"}})",
                  R"(app {"event":"ad_impression","parameters":{"ad_platform":"AppLovin","ad_source":"TestNetwork","ad_unit_name":"in-0","ad_format":"INTER","value":0.013,"currency":"USD"}})",
                  R"(analytics {"event":"ad_impression","source":"ApplovinMax","unit":"in-0","network":"TestNetwork","format":"INTER","revenue":0.013})",
              }));
    // The calls were not cleared after the facade was made, so this exact list also shows that
    // making it asked for no load.
    EXPECT_EQ(device.ads.calls(),
              (std::vector<std::string>{"ShowInterstitial in-0", "LoadInterstitial in-0", "LoadInterstitial in-1"}));
}

// Seconds from each load failure of `unit` to the next load of it, for `failures` failures in a row.
std::vector<double> DelaysBetweenTries(engine::World& world, engine::ScriptedAdNetwork& ads, const std::string& unit,
                                       bool rewarded, int failures) {
    const std::string load = (rewarded ? "LoadRewardedAd " : "LoadInterstitial ") + unit;
    std::vector<double> delays;
    for (int i = 0; i < failures; ++i) {
        // Loads are counted from here, so tries made in earlier rounds do not matter.
        const int loadsBefore = ads.CountCalls(load);
        const double failedAt = world.time().unscaledTime;
        if (rewarded) ads.LoadFailed(unit);
        else ads.InterstitialLoadFailed(unit);
        if (rewarded) ads.LoadFailed(unit);  // a second report of the same failure adds no try
        else ads.InterstitialLoadFailed(unit);
        EXPECT_EQ(ads.CountCalls(load), loadsBefore) << "no load at once";
        while (ads.CountCalls(load) == loadsBefore && world.time().unscaledTime - failedAt < 200.0) world.Step(0.05);
        // The wait gives up after 200 s, well past the longest delay of 64 s, so a try that never
        // comes fails here and does not hang. Exactly one more load also shows that the doubled
        // report did not start a second wait.
        EXPECT_EQ(ads.CountCalls(load), loadsBefore + 1) << "one try per wait";
        delays.push_back(world.time().unscaledTime - failedAt);
    }
    return delays;
}

TEST_F(InterstitialTest, AUnitThatFailsToLoadIsTriedAgainAfterADoublingDelayUpToACap) {
    LogCapture log;
    MakeFacade(1, 1);
    const std::vector<double> delays = DelaysBetweenTries(world(), device.ads, InterstitialUnit(0), false, 8);
    // The delay is 2 s doubled for each failure in a row: the sixth gives 64, and the seventh
    // would give 128 but is held at 64.
    const std::vector<double> expected = {2, 4, 8, 16, 32, 64, 64, 64};
    ASSERT_EQ(delays.size(), expected.size());
    // The world moves in steps of 0.05 s, so a try can be seen up to one step late; the tolerance
    // is just over that.
    for (std::size_t i = 0; i < delays.size(); ++i) EXPECT_NEAR(delays[i], expected[i], 0.051) << i;
    // Eight failures, each reported twice, give 16 lines. The wait is logged once per failure, so
    // failures six, seven and eight give the three lines with 64 s.
    EXPECT_EQ(log.Count("ServicesManager:Interstitial failed to load: no fill"), 16);
    EXPECT_EQ(log.Count("ServicesManager: Interstitial in-0 tries to load again in 64 s"), 3);

    // A load that succeeds starts the count again.
    device.ads.InterstitialLoaded(InterstitialUnit(0));
    // Without the reset this ninth failure would wait 64 s again.
    const std::vector<double> again = DelaysBetweenTries(world(), device.ads, InterstitialUnit(0), false, 1);
    EXPECT_NEAR(again.at(0), 2.0, 0.051);
}

TEST_F(InterstitialTest, ARewardedUnitThatFailsToLoadIsTriedAgainTheSameWay) {
    MakeFacade(2, 1);
    // The second of two units fails, which shows that the wait belongs to a unit and not to the
    // list.
    const std::vector<double> delays = DelaysBetweenTries(world(), device.ads, RewardedUnit(1), true, 3);
    ASSERT_EQ(delays.size(), 3u);
    EXPECT_NEAR(delays[0], 2.0, 0.051);
    EXPECT_NEAR(delays[1], 4.0, 0.051);
    EXPECT_NEAR(delays[2], 8.0, 0.051);
    EXPECT_EQ(device.ads.CountCalls("LoadRewardedAd rv-0"), 0) << "only the unit that failed";
}

TEST_F(InterstitialTest, ASceneLoadDropsTheWaitingRewardAndSaysWhichSceneCame) {
    ServicesManager* services = MakeFacade(1, 1, true);
    device.ads.SetRewardedReady(RewardedUnit(0), true);
    int paid = 0;
    services->ShowRewardedVideo([&paid] { ++paid; }, "A", "RV_Revive");
    LogCapture log;
    // The helper also steps the world once with no time passing, so the load is complete when the
    // log is read. The facade is used again below, so it has to survive the scene change.
    LoadScene("Island");
    EXPECT_EQ(log.Count("OnSceneLoaded = Island loaded..."), 1);
    EXPECT_EQ(log.Count("the waiting ad reward was dropped by the scene load"), 1);
    device.ads.Reward(RewardedUnit(0));
    Play(kFrame);
    EXPECT_EQ(paid, 0);
    // False means that nothing was waiting to be completed.
    EXPECT_FALSE(services->CompleteRewardedVideo());
}

}  // namespace
}  // namespace services_tests
