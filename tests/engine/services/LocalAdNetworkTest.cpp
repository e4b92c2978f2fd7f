// The desktop's simulated ad network: when it says it is ready, when units load or fail, what a
// shown ad raises as it is watched and closed, that its screen says plainly what it is, and that
// the run loop holds the world still while it is up.

#include "engine/services/LocalAdNetwork.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "engine/app/RunLoop.h"
#include "engine/core/Services.h"
#include "engine/input/Input.h"
#include "engine/services/ScreenOverlay.h"
#include "engine/scene/World.h"

namespace {

using engine::AdInfo;
using engine::InputEvent;
using engine::LocalAdNetwork;
using engine::LocalAdSettings;

// Every event the network raises, as "<event> <unit>" lines in order.
class EventLog {
public:
    // Each handler captures `this`, so a log must stay where it was built and be alive whenever
    // the network raises an event. The tests build it right after the network, before asking for
    // anything.
    explicit EventLog(engine::AdNetwork& ads) {
        engine::AdNetworkEvents& e = ads.events();
        e.sdkInitialized.Add([this] { lines.push_back("sdkInitialized"); });
        Unit(e.rewardedLoaded, "rewardedLoaded");
        // The load failures carry a second string in place of an AdInfo, so they cannot go through
        // Unit. That string is dropped and only the unit is kept.
        e.rewardedLoadFailed.Add([this](const std::string& u, const std::string&) { lines.push_back("rewardedLoadFailed " + u); });
        Unit(e.rewardedDisplayed, "rewardedDisplayed");
        Unit(e.rewardedDisplayFailed, "rewardedDisplayFailed");
        Unit(e.rewardedReceivedReward, "rewardedReceivedReward");
        Unit(e.rewardedHidden, "rewardedHidden");
        Unit(e.interstitialLoaded, "interstitialLoaded");
        e.interstitialLoadFailed.Add([this](const std::string& u, const std::string&) {
            lines.push_back("interstitialLoadFailed " + u);
        });
        Unit(e.interstitialDisplayed, "interstitialDisplayed");
        Unit(e.interstitialDisplayFailed, "interstitialDisplayFailed");
        Unit(e.interstitialHidden, "interstitialHidden");
        // std::to_string writes a double with six decimals, so a revenue of zero reads "0.000000"
        // in the lines the tests expect.
        e.adRevenuePaid.Add([this](const std::string& u, const AdInfo& info) {
            lines.push_back("adRevenuePaid " + u + " " + info.networkName + " " + info.adFormat + " " +
                            std::to_string(info.revenue));
        });
    }
    std::vector<std::string> lines;

private:
    void Unit(engine::Signal<const std::string&, const AdInfo&>& signal, const std::string& name) {
        // `name` is captured by value: the callers pass literals, and the temporary string made
        // from one is gone long before the signal is raised.
        signal.Add([this, name](const std::string& unit, const AdInfo&) { lines.push_back(name + " " + unit); });
    }
};

class LocalAdNetworkTest : public ::testing::Test {
protected:
    // The fail and close-by-itself switches keep their defaults here; a test that needs them sets
    // them on its own copy before building the network.
    static LocalAdSettings Quick() {
        LocalAdSettings s;
        s.initDelay = 1.0;
        s.loadDelay = 0.5;
        s.rewardAfter = 5.0;
        return s;
    }
    // Frames of `seconds` at 0.1 s.
    void Play(double seconds) {
        // Adding 0.5 before the cast rounds to the nearest frame, so a product landing just under
        // a whole number loses none: 0.9 s gives 9 steps, 0.5 s gives 5.
        for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5); ++i) world.Step(0.1);
    }
    // A loaded rewarded unit "rv", shown.
    void ShowLoadedRewarded(LocalAdNetwork& ads) {
        // Loading works without InitializeSdk, which the tests using this helper never call. The
        // load finishes on world steps, while the shown ad's own time moves only through Advance.
        ads.LoadRewardedAd("rv");
        Play(0.5);
        // A failed ASSERT returns from this helper only; the calling test would carry on.
        ASSERT_TRUE(ads.IsRewardedAdReady("rv"));
        ads.ShowRewardedAd("rv");
        ASSERT_TRUE(ads.up());
    }
    // Only the release is sent, with no FingerDown before it: the release alone is what closes the
    // ad.
    static InputEvent FingerUpAt(glm::vec2 at) {
        InputEvent e;
        e.type = InputEvent::Type::FingerUp;
        e.position = at;
        return e;
    }

    // The network is not handed a world, yet its delays run on this one's steps. As a fixture
    // member it is built before, and destroyed after, the networks local to each test.
    engine::World world;
    const glm::vec2 screen{540, 960};
};

TEST_F(LocalAdNetworkTest, TheSdkAndEachUnitAreReadyAfterTheirDelaysAndAUnitLoadsOnceAtATime) {
    LocalAdNetwork ads(Quick());
    EventLog log(ads);
    ads.InitializeSdk();
    EXPECT_TRUE(log.lines.empty()) << "nothing is raised inside the call";
    // Nine frames leave the one-second delay unfinished; the tenth, played below, completes it.
    Play(0.9);
    EXPECT_FALSE(ads.IsInitialized());
    Play(0.1);
    EXPECT_TRUE(ads.IsInitialized());

    ads.LoadRewardedAd("rv");
    ads.LoadRewardedAd("rv");  // already loading: not a second load
    ads.LoadInterstitial("in");
    EXPECT_FALSE(ads.IsRewardedAdReady("rv"));
    Play(0.5);
    EXPECT_TRUE(ads.IsRewardedAdReady("rv"));
    EXPECT_TRUE(ads.IsInterstitialReady("in"));
    EXPECT_FALSE(ads.IsInterstitialReady("rv")) << "the formats keep their own units";
    ads.LoadRewardedAd("rv");  // loaded: nothing more
    // Twice the load delay, so a wrongly started second load would have added its line by now. The
    // whole list is compared below to catch that.
    Play(1.0);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"sdkInitialized", "rewardedLoaded rv", "interstitialLoaded in"}));
}

TEST_F(LocalAdNetworkTest, ANetworkSetToFailLoadsNothingAndSaysSoForEachLoad) {
    LocalAdSettings settings = Quick();
    settings.loadsFail = true;
    LocalAdNetwork ads(settings);
    EventLog log(ads);
    ads.LoadRewardedAd("rv");
    ads.LoadInterstitial("in");
    Play(0.5);
    EXPECT_FALSE(ads.IsRewardedAdReady("rv"));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"rewardedLoadFailed rv", "interstitialLoadFailed in"}));
    ads.LoadRewardedAd("rv");  // a failed unit can be asked again
    Play(0.5);
    // Two failures from the first round plus one for the repeated request.
    EXPECT_EQ(log.lines.size(), 3u);
}

TEST_F(LocalAdNetworkTest, AShownRewardedAdPaysAfterItsTimeAndIsHiddenOnlyWhenClosed) {
    LocalAdNetwork ads(Quick());
    EventLog log(ads);
    ShowLoadedRewarded(ads);
    // Drops the "rewardedLoaded" line left by the helper, so the counts and indexes below start
    // from the show.
    log.lines.clear();
    EXPECT_FALSE(ads.IsRewardedAdReady("rv")) << "a loaded ad is shown once";
    EXPECT_TRUE(log.lines.empty()) << "displayed comes with the first frame it is up";

    // The world is not stepped from here on: Advance by itself raises the display, the revenue and
    // the reward.
    ads.Advance(0.5);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"rewardedDisplayed rv", "adRevenuePaid rv Simulated REWARDED 0.000000"}));
    ads.Advance(4.0);
    EXPECT_EQ(log.lines.size(), 2u) << "4.5 s watched: no reward yet";
    // 0.5 + 4.0 + 0.5 is exactly 5.0 in binary, so the reward time is reached without rounding
    // trouble.
    ads.Advance(0.5);
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(log.lines[2], "rewardedReceivedReward rv");
    ads.Advance(30.0);
    EXPECT_TRUE(ads.up()) << "it waits for the player to close it";
    EXPECT_EQ(log.lines.size(), 3u) << "the reward is raised once";

    ads.HandleInput(FingerUpAt({20, 20}), screen);
    EXPECT_TRUE(ads.up()) << "a press beside the Close button does nothing";
    // The button's place follows from the screen size, so the same size must go to CloseButton and
    // HandleInput. The press lands on the middle of the rectangle.
    const engine::UiClip close = LocalAdNetwork::CloseButton(screen);
    ads.HandleInput(FingerUpAt((close.min + close.max) * 0.5f), screen);
    EXPECT_FALSE(ads.up());
    EXPECT_EQ(log.lines.back(), "rewardedHidden rv");
}

TEST_F(LocalAdNetworkTest, ClosingEarlyHidesTheAdWithoutItsReward) {
    LocalAdNetwork ads(Quick());
    EventLog log(ads);
    ShowLoadedRewarded(ads);
    ads.Advance(2.0);
    // Escape closes the ad on KeyDown and needs no position, unlike a press, which counts on
    // release and only over the button.
    InputEvent escape;
    escape.type = InputEvent::Type::KeyDown;
    escape.key = "Escape";
    ads.HandleInput(escape, screen);
    EXPECT_FALSE(ads.up());
    // The log is not cleared in this test, so the list starts with the load. The missing line is
    // the reward: 2 of the 5 seconds were watched.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"rewardedLoaded rv", "rewardedDisplayed rv",
                                                   "adRevenuePaid rv Simulated REWARDED 0.000000", "rewardedHidden rv"}));
}

TEST_F(LocalAdNetworkTest, WithNobodyWatchingTheScreenClosesItselfOnceItIsDone) {
    LocalAdSettings settings = Quick();
    settings.closesByItself = true;
    settings.interstitialLength = 3.0;
    LocalAdNetwork ads(settings);
    EventLog log(ads);
    ShowLoadedRewarded(ads);
    // 4.5 s is short of the 5 s reward time. The next half second both pays and closes, within one
    // Advance.
    ads.Advance(4.5);
    EXPECT_TRUE(ads.up());
    ads.Advance(0.5);
    EXPECT_FALSE(ads.up());
    EXPECT_EQ(log.lines.back(), "rewardedHidden rv");
    EXPECT_EQ(log.lines[log.lines.size() - 2], "rewardedReceivedReward rv") << "paid before it closed";

    ads.LoadInterstitial("in");
    // Back to world steps for the load; the interstitial then runs its 3 s on Advance, as 2.5 +
    // 0.5.
    Play(0.5);
    ads.ShowInterstitial("in");
    ads.Advance(2.5);
    EXPECT_TRUE(ads.up());
    ads.Advance(0.5);
    EXPECT_FALSE(ads.up());
    EXPECT_EQ(log.lines.back(), "interstitialHidden in");
}

TEST_F(LocalAdNetworkTest, AShowThatCannotHappenFailsLaterWithoutPuttingAScreenUp) {
    LocalAdNetwork ads(Quick());
    EventLog log(ads);
    ads.ShowRewardedAd("never-loaded");
    ads.ShowInterstitial("never-loaded");
    EXPECT_FALSE(ads.up());
    EXPECT_TRUE(log.lines.empty()) << "not inside the call";
    // One frame is enough to deliver both failures, in the order the shows were asked for.
    Play(0.1);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"rewardedDisplayFailed never-loaded",
                                                   "interstitialDisplayFailed never-loaded"}));

    ShowLoadedRewarded(ads);
    ads.LoadInterstitial("in");
    ads.Advance(0.1);
    // A single step as long as the load delay, so the load is due and only the ad already up can
    // keep the unit from being ready.
    world.Step(0.5);  // the interstitial loads while the rewarded ad is up (no frame would, in a run)
    EXPECT_FALSE(ads.IsInterstitialReady("in")) << "nothing is ready while another ad is up";
    ads.ShowInterstitial("in");
    // The refusal is raised on a later step, as for a unit that was never loaded.
    world.Step(0.1);
    EXPECT_EQ(log.lines.back(), "interstitialDisplayFailed in");
}

TEST_F(LocalAdNetworkTest, ItsPendingEventsDieWithIt) {
    // Declared outside the block because the handler refers to it; the world, a fixture member,
    // also outlives the network and keeps stepping.
    std::vector<std::string> lines;
    {
        LocalAdNetwork ads(Quick());
        ads.events().sdkInitialized.Add([&lines] { lines.push_back("sdkInitialized"); });
        ads.InitializeSdk();
        ads.LoadRewardedAd("rv");
    }
    // Well past both the 1 s start delay and the 0.5 s load delay, so anything still pending would
    // have come due.
    Play(2.0);
    EXPECT_TRUE(lines.empty());
}

// The screen's text and rects, as drawn on the portrait default.
struct DrawnScreen {
    // Texts and rects each keep the order they were added in, but the order between the two kinds
    // is lost.
    std::vector<engine::UiText> texts;
    std::vector<engine::UiRect> rects;
    bool HasText(const std::string& needle) const {
        for (const engine::UiText& t : texts)
            if (t.text.find(needle) != std::string::npos) return true;
        return false;
    }
};

DrawnScreen Draw(const LocalAdNetwork& ads, glm::vec2 screen) {
    engine::DrawList list;
    ads.Draw(list, screen);
    DrawnScreen out;
    for (const engine::UiItem& item : list.ui) {
        // get_if gives null when the item holds another kind, so each item lands in at most one
        // list and other kinds are skipped.
        if (const auto* text = std::get_if<engine::UiText>(&item)) out.texts.push_back(*text);
        if (const auto* rect = std::get_if<engine::UiRect>(&item)) out.rects.push_back(*rect);
    }
    return out;
}

TEST_F(LocalAdNetworkTest, TheScreenCoversEverythingSaysItIsSimulatedAndCountsDownToTheReward) {
    LocalAdNetwork ads(Quick());
    EXPECT_TRUE(Draw(ads, screen).rects.empty()) << "nothing while no ad is up";
    ShowLoadedRewarded(ads);
    ads.Advance(1.5);
    DrawnScreen drawn = Draw(ads, screen);
    ASSERT_FALSE(drawn.rects.empty());
    EXPECT_EQ(drawn.rects.front().position, glm::vec2(0, 0));
    EXPECT_EQ(drawn.rects.front().size, screen) << "the first rect covers the game";
    EXPECT_GT(drawn.rects.front().color.a, 0.9f);
    // The search is case-sensitive, so this check and the next need two different texts.
    EXPECT_TRUE(drawn.HasText("SIMULATED AD"));
    EXPECT_TRUE(drawn.HasText("Simulated ad"));
    EXPECT_TRUE(drawn.HasText("Rewarded video"));
    // 1.5 s of the 5 s have passed; the 3.5 s left are shown as 4.
    EXPECT_TRUE(drawn.HasText("Reward in 4 s"));
    // The Close label sits on the button that takes the press.
    const engine::UiClip close = LocalAdNetwork::CloseButton(screen);
    // One matching label is enough. Position and size are compared exactly, so the label must use
    // the very rectangle CloseButton returns.
    bool labelled = false;
    for (const engine::UiText& t : drawn.texts)
        labelled |= t.text == "Close" && t.position == close.min && t.size == close.max - close.min;
    EXPECT_TRUE(labelled);

    // 1.5 + 3.5 reaches the 5 s reward time.
    ads.Advance(3.5);
    EXPECT_TRUE(Draw(ads, screen).HasText("Reward earned"));
}

// A host that presses the Close button before chosen frames.
class PressingHost final : public engine::RunHost {
public:
    std::vector<int> closeAtPoll;  // 1-based polls
    int drawnWithoutStep = 0;
    glm::vec2 screenSize() const override { return {540, 960}; }
    void PollEvents(std::vector<InputEvent>& out) override {
        // Counted before the comparison, so the first call is poll 1.
        ++polls_;
        for (int poll : closeAtPoll) {
            if (poll != polls_) continue;
            const engine::UiClip close = LocalAdNetwork::CloseButton(screenSize());
            InputEvent down;
            down.type = InputEvent::Type::FingerDown;
            down.position = (close.min + close.max) * 0.5f;
            // Copied from `down`, so the press and its release share one position. Both are sent,
            // as a real tap would be.
            InputEvent up = down;
            up.type = InputEvent::Type::FingerUp;
            out.push_back(down);
            out.push_back(up);
        }
    }
    // The clock can stand at zero because the plan's fixed dt gives the frames their length.
    double ElapsedSeconds() override { return 0.0; }
    void DrawWithoutStep() override { ++drawnWithoutStep; }
    bool FinishFrame(bool) override { return true; }

private:
    int polls_ = 0;
};

TEST(ScreenOverlayRun, TheWorldStandsStillWhileTheAdIsUpAndThePressesGoToTheAd) {
    // Declared ahead of the inner block, so it outlives the world and the network built there.
    const engine::Services::Scope services;
    engine::Services::SetContentRoot(std::filesystem::path(TEST_FIXTURES_DIR) / "engine" / "content");
    {
        engine::World world;
        LocalAdSettings settings;
        settings.loadDelay = 0.0;
        // 99 frames make 4.95 s and 100 make 5.0 s. Sitting between the two, 4.98 keeps rounding
        // in the sum from moving the reward to another frame.
        settings.rewardAfter = 4.98;  // paid at the 100th frame of 0.05 s
        LocalAdNetwork ads(settings);
        // RunFrames gets only the world, the host and the plan; this is how the run comes to know
        // of the ad.
        engine::Services::SetOverlay(&ads);
        // Holds the world's frame count at each reward, so one entry also shows that the reward
        // came once.
        std::vector<std::uint64_t> frameAtReward;
        ads.events().rewardedReceivedReward.Add(
            [&](const std::string&, const AdInfo&) { frameAtReward.push_back(world.time().frameCount); });
        // The unit loads in the run's first (untimed) frame, and the ad goes up right after.
        int gamePresses = 0;
        // Asked for ahead of the deferred show: both are due in the first frame, and the show
        // needs the unit loaded.
        ads.LoadRewardedAd("rv");
        world.scheduler().Defer(0.0, [&ads, &gamePresses] {
            // Listening starts before the ad goes up, so a press that leaked through to the game
            // would be counted.
            engine::Input::AddFingerListener([&gamePresses](const engine::FingerEvent&) { ++gamePresses; });
            ads.ShowRewardedAd("rv");
        });

        PressingHost host;
        // Poll 200 is 10 s into the ad, long after the reward at frame 100, so this close comes
        // after payment.
        host.closeAtPoll = {200};
        engine::RunPlan plan;
        plan.scene = "Lifecycle";
        plan.frames = 260;
        plan.dt = 0.05;
        const engine::RunOutcome outcome = engine::RunFrames(world, host, plan);

        EXPECT_EQ(outcome.frames, 260);
        EXPECT_FALSE(ads.up());
        // Up from the first timed frame and closed by the press before the 200th: those 200
        // frames are drawn by the host and the world does not step; the other 60 step it.
        EXPECT_EQ(host.drawnWithoutStep, 200);
        // The 1 is the untimed first frame, which outcome.frames leaves out of its 260.
        EXPECT_EQ(world.time().frameCount, 1u + 60u);
        // Neither the untimed frame nor the 200 under the ad add time: 60 frames of 0.05 s make 3
        // s.
        EXPECT_NEAR(world.time().unscaledTime, 60 * 0.05, 1e-9);
        EXPECT_EQ(frameAtReward, std::vector<std::uint64_t>{1}) << "paid while the world stood still";
        EXPECT_EQ(gamePresses, 0) << "the press went to the ad, not to the game";
    }
    // The finger listener refers to a counter that ended with the block above, so the input state
    // is reset before another test can use it.
    engine::Input::Reset();
}

}  // namespace
