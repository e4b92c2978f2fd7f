// Rewarded videos in a gameplay scene: which unit a request uses, what is sent when the ad shows
// or is not ready, and the reward: at the end of the frame it is paid in, once, only to the
// request waiting then, never into a destroyed owner, and not after a scene load.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/DeveloperRun.h"
#include "tests/game/core/GameSceneFixture.h"
#include "tests/game/services/ServicesTestSupport.h"
#include "tests/support/LogCapture.h"

namespace services_tests {
namespace {

using QEL::ServicesManager;
using testing_support::LogCapture;

// Follows a rewarded request from the call to the payment. ShowRewardedVideo keeps the callback as
// the waiting reward, takes the unit at activeRvIndex, moves the index on and shows the ad if it
// may. The network's reward event then claims the waiting callback, which runs at the end of that
// frame, so a test must play a frame after Reward before it looks at what was paid. Started gives
// each test a scene, a facade whose ads may show and loaded units, with the events of the set-up
// cleared.
class RewardedVideoTest : public gamecore_tests::GameSceneFixture {
protected:
    // An island scene of Area3 with the facade (`units` rewarded units, one interstitial) whose
    // ads may show, and every rewarded unit loaded.
    ServicesManager* Started(int units = 3) {
        gamecore_tests::SceneSetup setup;
        // The scene leaves services out because MakeFacade below supplies the facade under test,
        // with the number of units the test wants.
        setup.services = false;
        setup.area = Area::Area3;
        StartScene(setup);
        ServicesManager* services = MakeFacade(units, 1, true);
        for (int n = 0; n < units; ++n) device.ads.SetRewardedReady(RewardedUnit(n), true);
        // The ad calls are not cleared. Tests that compare the whole call list therefore also rely
        // on the set-up making none.
        device.events.Clear();
        return services;
    }

    FakeDevice device;
};

TEST_F(RewardedVideoTest, TheUnitsAreUsedInTurnWhetherOrNotTheAdShows) {
    struct Case {
        int units;
        std::vector<std::string> shown;  // the unit of each of four requests
    };
    const Case cases[] = {
        {3, {"rv-0", "rv-1", "rv-2", "rv-0"}},
        {1, {"rv-0", "rv-0", "rv-0", "rv-0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        ServicesManager* services = Started(c.units);
        LogCapture log;
        for (std::size_t i = 0; i < c.shown.size(); ++i) {
            // All units get an ad again before each request, so the fourth request's return to
            // rv-0 does not depend on what the first show did to that unit.
            for (int n = 0; n < c.units; ++n) device.ads.SetRewardedReady(RewardedUnit(n), true);
            services->canShowAd = i != 1;  // the second request shows nothing, and still uses its unit
            services->ShowRewardedVideo([] {}, "A", "RV_Shop");
            // The index already points to the next unit when the call returns. With three units it
            // goes 1, 2, 0, 1; with one it stays 0, as any number modulo 1 is 0.
            const int next = static_cast<int>(i + 1) % c.units;
            EXPECT_EQ(services->activeRvIndex, next);
            // The log covers all four requests, so equal lines add up. With three units the first
            // and fourth both log rv-0 with index 1, giving 2 at the end; with one unit each
            // request logs the same line, giving 1, 2, 3, 4.
            EXPECT_EQ(log.Count("ServicesManager:ShowRewardedVideo = " + c.shown[i] + ", activeRvIndex = " +
                                std::to_string(next)),
                      c.units == 1 ? static_cast<int>(i + 1) : (i == 3 ? 2 : 1));
        }
        // The second request is left out because it may not show, so three units give rv-0, rv-2,
        // rv-0.
        std::vector<std::string> expected;
        for (std::size_t i = 0; i < c.shown.size(); ++i)
            if (i != 1) expected.push_back("ShowRewardedAd " + c.shown[i]);
        EXPECT_EQ(device.ads.calls(), expected);
        // The device is shared by both cases, and the next one compares the whole call list again.
        device.ads.ClearCalls();
    }
}

TEST_F(RewardedVideoTest, AReadyAdIsAnnouncedWithItsPlacementAreaAndLevelThenShown) {
    ServicesManager* services = Started();
    PlayerProfile::Instance()->player.playerLevel = 7;
    // The placement goes into the events, while the letter before it does not; the letter turns up
    // in the log line of an ad that is not ready.
    services->ShowRewardedVideo([] {}, "C", "RV_CoinChest");
    EXPECT_EQ(device.events.Lines(),
              (std::vector<std::string>{
                  R"(analytics {"event":"ad","action":"show","adType":"rewarded_video","sdk":"MaxMediation","placement":"RV_CoinChest"})",
                  R"(analytics {"event":"design","name":"RV_Initiated:RV_CoinChest:Area3"})",
                  R"(analytics {"event":"design","name":"RV_Initiated:RV_CoinChest:Level_7"})",
              }));
    EXPECT_EQ(device.ads.calls(), (std::vector<std::string>{"ShowRewardedAd rv-0"}));
}

TEST_F(RewardedVideoTest, AnAdThatIsNotReadyIsReportedAsAFailedShowAndTheCallerHearsNothing) {
    ServicesManager* services = Started();
    // The other two units still have ads, so the empty call list below shows that the request does
    // not move to another unit, nor ask for a reload.
    device.ads.SetRewardedReady(RewardedUnit(0), false);
    LogCapture log;
    int rewards = 0;
    services->ShowRewardedVideo([&rewards] { ++rewards; }, "B", "RV_PowerMode");
    EXPECT_EQ(log.Count("ServicesManager:ShowRewardedVideo: AD B NOT READY"), 1);
    EXPECT_EQ(device.events.Lines(),
              (std::vector<std::string>{
                  R"(analytics {"event":"ad","action":"failed_show","adType":"rewarded_video","sdk":"MaxMediation","placement":"RV_PowerMode"})"}));
    EXPECT_TRUE(device.ads.calls().empty());
    Play(1.0);
    EXPECT_EQ(rewards, 0);
}

TEST_F(RewardedVideoTest, BeforeAdsMayShowARequestOnlyReplacesTheWaitingRewardAndALaterRewardPaysTheNewest) {
    ServicesManager* services = Started();
    services->canShowAd = false;
    std::vector<std::string> paid;
    services->ShowRewardedVideo([&paid] { paid.push_back("first"); }, "A", "RV_Revive");
    // The request used up rv-0 although nothing was shown, so the next one gets rv-1.
    EXPECT_EQ(services->activeRvIndex, 1);
    EXPECT_TRUE(device.events.Lines().empty());
    EXPECT_TRUE(device.ads.calls().empty());
    Play(1.0);
    EXPECT_TRUE(paid.empty());

    services->canShowAd = true;
    services->ShowRewardedVideo([&paid] { paid.push_back("second"); }, "A", "RV_Shop");
    // The reward comes from rv-1, the unit of the second request. The first callback was replaced
    // when that request was made and is lost, not queued.
    device.ads.Reward(RewardedUnit(1));
    Play(kFrame);
    EXPECT_EQ(paid, std::vector<std::string>{"second"});
}

TEST_F(RewardedVideoTest, TheRewardIsPaidAtTheEndOfItsFrameOnceAndOnlyToTheRequestWaitingThen) {
    ServicesManager* services = Started();
    LogCapture log;
    std::vector<std::string> paid;
    services->ShowRewardedVideo([&paid] { paid.push_back("revive"); }, "A", "RV_Revive");
    device.events.Clear();

    device.ads.Reward(RewardedUnit(0), 0.42);
    // The callback is held back until the frame ends, so game code does not run in the middle of
    // the network's event.
    EXPECT_TRUE(paid.empty()) << "not inside the SDK's event";
    // A request made before the end of the frame does not take the reward over.
    services->ShowRewardedVideo([&paid] { paid.push_back("shop"); }, "A", "RV_Shop");
    // By now the first reward has been claimed for "revive", and "shop" waits on rv-1. Were the
    // callback looked up only at the end of the frame, "shop" would be paid for an ad it did not
    // show.
    Play(kFrame);
    EXPECT_EQ(paid, std::vector<std::string>{"revive"});
    EXPECT_EQ(log.Count("ServicesManager:OnRvCompleted:VIDEO AD COMPLETED. Giving reward."), 1);
    // The shorter text matches both lines, because "OnRvCompleted" begins with "OnRvComplete".
    EXPECT_EQ(log.Count("ServicesManager:OnRvComplete"), 2) << "the completed line and the routine's";

    const std::vector<std::string> lines = device.events.Lines();
    // The second request adds its own events after these, so only a minimum is checked, which
    // keeps the three reads below within the list.
    ASSERT_GE(lines.size(), 3u);
    // Here the placement is the unit id, whereas the events of ShowRewardedVideo carry the
    // placement name.
    EXPECT_EQ(lines[0], R"(analytics {"event":"ad","action":"reward_received","adType":"rewarded_video","sdk":"ApplovinMax","placement":"rv-0"})");
    EXPECT_EQ(lines[1], R"(social {"event":"purchase","amount":0.42,"currency":"USD","parameters":{"adRevenue":0.42,"adType":"RewardedVideo"}})");
    EXPECT_EQ(lines[2], R"(app {"event":"ad_impression","parameters":{"ad_platform":"AppLovin","ad_source":"TestNetwork","ad_unit_name":"rv-0","ad_format":"REWARDED","value":0.42,"currency":"USD"}})");

    // The SDK saying "reward" again for the first ad pays nothing: the shop's request waits for
    // its own ad (rv-1), which pays once.
    device.ads.Reward(RewardedUnit(0));
    Play(kFrame);
    EXPECT_EQ(paid, std::vector<std::string>{"revive"});
    // A reward counts only if its unit is the one the waiting request showed, and the log names
    // the unit turned away.
    EXPECT_EQ(log.Count("no waiting request showed rv-0"), 1);
    device.ads.Reward(RewardedUnit(1));
    device.ads.Reward(RewardedUnit(1));
    Play(kFrame);
    // Two rewards from rv-1 came within one frame; the first claimed the callback and left nothing
    // for the second.
    EXPECT_EQ(paid, (std::vector<std::string>{"revive", "shop"})) << "each callback runs at most once";
    EXPECT_FALSE(services->CompleteRewardedVideo());
}

TEST_F(RewardedVideoTest, ARewardBoundToAnObjectDestroyedMeanwhileIsNotPaid) {
    ServicesManager* services = Started();
    engine::GameObject* station = world().CreateGameObject("RvStation");
    auto* owner = station->AddComponent<LoaderProbe>();  // any component stands for the station
    int paid = 0;
    // The callback carries its owner along with the function, so that the owner can be checked
    // when the reward is due.
    services->ShowRewardedVideo({*owner, [&paid] { ++paid; }}, "A", "RV_HomePOI");
    engine::Object::Destroy(station);
    // A frame passes so that the destruction has taken effect before the reward arrives.
    Play(kFrame);
    LogCapture log;
    device.ads.Reward(RewardedUnit(0));
    Play(kFrame);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(log.Count("the reward's owner is gone"), 1);

    // Alive, the same kind of callback is paid.
    auto* living = world().CreateGameObject("RvStation2")->AddComponent<LoaderProbe>();
    services->ShowRewardedVideo({*living, [&paid] { ++paid; }}, "A", "RV_HomePOI");
    // The earlier request moved the index on although it was not paid, so this one shows rv-1.
    device.ads.Reward(RewardedUnit(1));
    Play(kFrame);
    EXPECT_EQ(paid, 1);
}

TEST_F(RewardedVideoTest, AFailedDisplayOrAClosedAdReloadsItsUnit) {
    Started();
    LogCapture log;
    device.ads.DisplayFailed(RewardedUnit(1), "NetworkX");
    EXPECT_EQ(log.Count("ServicesManager:OnRewardedAdFailedToDisplayEvent"), 1);
    EXPECT_EQ(log.Count("ServicesManager:ReloadSpecificRewarded = rv-1"), 1);
    EXPECT_EQ(device.events.Lines(),
              (std::vector<std::string>{
                  R"(analytics {"event":"ad","action":"failed_show","adType":"rewarded_video","sdk":"NetworkX","placement":"rv-1"})"}));
    device.ads.Hidden(RewardedUnit(2));
    // No frame is played in this test, so both reloads are asked for within the network's events.
    // A failed load is different: it waits before its next try.
    EXPECT_EQ(device.ads.calls(), (std::vector<std::string>{"LoadRewardedAd rv-1", "LoadRewardedAd rv-2"}));
}

TEST_F(RewardedVideoTest, TheDeveloperDummyTakesThePlaceOfTheAdAndItsButtonPaysWithoutAnyEvent) {
    ServicesManager* services = Started();
    engine::GameObject* dummy = world().CreateGameObject("DummyRv");
    dummy->SetActive(false);
    services->dummyRv = dummy;
    services->dummyAdsEnabled = true;
    // Marks the run as a developer's for the rest of this test. The dummy needs this as well as
    // dummyAdsEnabled, as the next test shows.
    testing_support::DeveloperRun developer;
    int paid = 0;
    services->ShowRewardedVideo([&paid] { ++paid; }, "A", "RV_Mission");
    EXPECT_TRUE(dummy->activeSelf());
    // Started gave rv-0 an ad, so the empty list means the dummy was preferred to an ad that could
    // have been shown.
    EXPECT_TRUE(device.ads.calls().empty());
    services->GiveRewardEditor();
    // The button takes the same late road as a real reward: the callback waits for the end of the
    // frame, and the dummy is hidden by then too.
    EXPECT_EQ(paid, 0);
    Play(kFrame);
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(dummy->activeSelf());
    EXPECT_TRUE(device.events.Lines().empty());
}

TEST_F(RewardedVideoTest, APlayersRunNeverShowsTheDummyEvenWhenTheSceneSwitchesItOn) {
    ServicesManager* services = Started();
    engine::GameObject* dummy = world().CreateGameObject("DummyRv");
    dummy->SetActive(false);
    services->dummyRv = dummy;
    services->dummyAdsEnabled = true;
    device.ads.SetRewardedReady(RewardedUnit(0), true);
    // The same set-up as the test before but without the developer run, so that alone decides
    // between dummy and ad.
    services->ShowRewardedVideo([] {}, "A", "RV_Mission");
    EXPECT_FALSE(dummy->activeSelf());
    EXPECT_EQ(device.ads.CountCalls("ShowRewardedAd " + RewardedUnit(0)), 1) << "the ad network's ad instead";
}

TEST_F(RewardedVideoTest, WithoutRewardedUnitsARequestIsRefusedWithoutReadingPastTheList) {
    gamecore_tests::SceneSetup setup;
    setup.services = false;
    StartScene(setup);
    ServicesManager* services = MakeFacade(0, 0, true);
    LogCapture log;
    int paid = 0;
    services->ShowRewardedVideo([&paid] { ++paid; }, "A", "RV_Shop");
    services->ShowInterstitial();  // no login either: refused before the units
    // With a login present and its switch on, the next request passes those checks and reaches the
    // empty unit list.
    MakeLogin(true);
    services->ShowInterstitial();
    // With no units there is nothing to move on to, so the index stays where it was.
    EXPECT_EQ(services->activeRvIndex, 0);
    // One error for each call in order: no rewarded units, no login manager, no interstitial
    // units. The middle one is only counted here.
    ASSERT_EQ(log.Errors().size(), 3u);
    EXPECT_NE(log.Errors()[0].find("no rewarded ad units"), std::string::npos);
    EXPECT_NE(log.Errors()[2].find("no interstitial ad units"), std::string::npos);
    EXPECT_TRUE(device.ads.calls().empty());
    EXPECT_TRUE(device.events.Lines("analytics", "ad").empty());
    Play(kFrame);
    EXPECT_EQ(paid, 0);
}

TEST_F(RewardedVideoTest, APlacementNamesItsRewardedUnitOrTheFallbackOfTheSettings) {
    ServicesManager* services = Started();
    EXPECT_EQ(services->GetRewardedAdUnitIdViaPlacementName("Rewarded1"), "rv-1");
    // The id lookup falls back to the id in the device settings, so a caller gets a usable string
    // even for an unknown name.
    EXPECT_EQ(services->GetRewardedAdUnitIdViaPlacementName("Unknown"), "rv-fallback");
    ASSERT_NE(services->GetRewardedAdUnitObjectViaAdUnitId("rv-2"), nullptr);
    EXPECT_EQ(services->GetRewardedAdUnitObjectViaAdUnitId("rv-2")->placementName, "Rewarded2");
    // The object lookup has no such fallback and gives null, so its callers must check before
    // using the result.
    EXPECT_EQ(services->GetRewardedAdUnitObjectViaPlacementName("Unknown"), nullptr);
}

}  // namespace
}  // namespace services_tests
