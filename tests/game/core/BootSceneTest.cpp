// The shipped BootScene played headless with scripted backends: the sign-in, the remote
// configuration, the start-up ticks on the progress bar, the consent notice of the first run, the
// load of the first area or the home port, and every way the splash could hang (offline, a
// backend that fails or does not answer, a BootScene entered again later in the run) ending on the
// network-error panel whose retry goes on.

#include "tests/game/core/GameSceneFixture.h"

#include "engine/core/Services.h"
#include "engine/services/ScriptedAdNetwork.h"
#include "game/core/records/StorageKeys.h"
#include "game/core/scenes/LoadMainScene.h"
#include "game/core/scenes/RetryLoadGame.h"
#include "game/ui/panels/CustomConsentPanel.h"
#include "game/ui/panels/CustomNetworkErrorPanel.h"
#include "tests/support/FakeBackends.h"

namespace gamecore_tests {
namespace {

using testing_support::FakeAnswer;

constexpr const char* kDeviceId = "0123456789abcdef0123456789abcdef";

// A remote configuration whose level table no shipped table has: level 1 ends at 77 experience.
std::string RemoteConfigText() {
    // Both marks differ from what the game has without it: interstitials are on, and the table has
    // two rows where the shipped one has 25. A test can therefore tell from either whether this
    // configuration was taken.
    PlayfabRemoteConfig config;
    config.generalSettings.useInterstitials = true;
    for (int level = 1; level <= 2; ++level) {
        PlayerLevel row;
        row.level = level;
        row.minExp = level == 1 ? 0 : 77;
        row.maxExp = level == 1 ? 77 : 200;
        row.playerHpAtThisLevel = 100.0f * level;
        row.swordBaseDamage = 10.0f;
        row.swordSpeed = 0.8f;
        config.levelData.push_back(row);
    }
    return DataManager::ToPlayfabJson(config);
}

// Plays launches of the BootScene against fakes the test scripts. The saved preferences and the
// fakes outlive `world_`, so replacing the world stands for a new start of the app on the same
// device. A test that plays several launches has to clear what it does not want carried over.
class BootSceneTest : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        // "A" is the key the login asks for by default; a map without it is a configuration that
        // is missing.
        game.data = std::map<std::string, std::string>{{"A", RemoteConfigText()}};
        engine::Services::SetGameBackend(&game);
        engine::Services::SetAppBackend(&app);
        engine::Services::SetDeviceId(kDeviceId);
        engine::Services::SetAds(&ads);
        // Made last, so that nothing in a scene can run before the fakes are registered.
        world_ = std::make_unique<engine::World>();
    }
    void TearDown() override {
        // The world goes first, while what the base fixture set up still stands.
        world_.reset();
        GameSceneFixture::TearDown();
    }

    // One frame; then the ad SDK, when asked to start and answering, reports itself initialised,
    // as the real one does a moment later on the main thread.
    void Step() {
        world_->Step(kFrame);
        // `ads` keeps its call list from one launch to the next, so the count is compared with the
        // starts already answered rather than with zero. In a test with two launches the second
        // start makes it 2 > 1, and is answered as well.
        if (adsAnswer && ads.CountCalls("InitializeSdk") > answeredStarts_) {
            ++answeredStarts_;  // each launch's start-up is answered once
            ads.FinishInitialization();
        }
    }
    // The scene asked for becomes active in the Step that follows. `loader_` belongs to this visit
    // to the BootScene, and Fill and Label read through it, so a new world needs a new Boot before
    // either is used.
    void Boot() {
        engine::SceneManager::LoadScene("BootScene");
        Step();
        ASSERT_EQ(Active(), "BootScene");
        loader_ = engine::Object::FindObjectOfType<LoadMainScene>();
        ASSERT_NE(loader_, nullptr);
    }
    // Time is played as whole frames, rounded to the nearest, and goes through Step so that the ad
    // SDK gets its answers.
    void Run(double seconds) {
        for (long i = 0; i < std::lround(seconds / kFrame); ++i) Step();
    }
    // Frames until `done` holds or `seconds` have passed; true when it held.
    template <class Condition>
    bool RunUntil(Condition done, double seconds) {
        // The condition is tested before each frame, so one that already holds costs no time and
        // the world stops on the first frame that meets it. Tests rely on this to look at states
        // that last only briefly.
        for (long i = 0; i < std::lround(seconds / kFrame); ++i) {
            if (done()) return true;
            Step();
        }
        // Asked once more, so that a condition met by the very last frame counts.
        return done();
    }
    static std::string Active() { return engine::SceneManager::GetActiveScene().name; }
    static PlayfabLoginManager* Login() { return PlayfabLoginManager::Instance(); }
    static QEL::ServicesManager* Services() { return QEL::ServicesManager::Instance(); }
    static CustomConsentPanel* Consent() { return engine::Object::FindObjectOfType<CustomConsentPanel>(true); }
    // A missing panel counts as not shown, so this can still be asked after the BootScene has been
    // left.
    static bool ConsentShown() { return Consent() != nullptr && Consent()->isShown(); }
    static CustomNetworkErrorPanel* NetworkPanel() {
        return engine::Object::FindObjectOfType<CustomNetworkErrorPanel>(true);
    }
    static bool NetworkPanelShown() { return NetworkPanel() != nullptr && NetworkPanel()->isShown(); }
    float Fill() const { return loader_->imageFillProgress->fillAmount; }
    std::string Label() const { return loader_->progressLabel->text; }
    // Presses a button of the splash as the player does.
    static void Press(engine::Button* button) {
        // The click is handed straight to the button, without the input system or a frame, so its
        // direct effects can be checked on the next line. AcceptsPress is asserted first because a
        // direct call would not show that the player could not have pressed it.
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->AcceptsPress()) << button->gameObject().name() << " cannot be pressed";
        button->OnPointerClick(engine::PointerEvent{});
    }
    static engine::Button* AcceptButton() {
        // Found by its path under the consent object, so the names "Card" and "Accept" in the
        // scene are part of what these tests need.
        return Consent()->consent->transform().Find("Card/Accept")->gameObject().GetComponent<engine::Button>();
    }
    static engine::Button* RetryButton() { return Login()->networkRetryButton.get(); }

    testing_support::FakeGameBackend game;
    testing_support::FakeAppBackend app;
    engine::ScriptedAdNetwork ads;  // the BootScene's facade has three rewarded units: its third tick is the ready one
    bool adsAnswer = true;          // false: the ad SDK never reports itself initialised
    int answeredStarts_ = 0;        // the ad SDK start-ups answered so far
    std::unique_ptr<engine::World> world_;
    LoadMainScene* loader_ = nullptr;
};

// Follows one launch through its stages in order: the delay, the sign-in, the title data, the
// notice that holds the load, and the first area with the remote level table in use.
TEST_F(BootSceneTest, AFirstRunSignsInReadsTheConfigurationAsksForConsentAtHalfwayAndLoadsTheFirstArea) {
    // Left over from an earlier run, as it were: the key has to be in the store before Boot for
    // its removal to mean anything.
    store().SetString(StorageKeys::kBossShipCooldowns, "[{\"shipId\":\"BossShipSpawnCooldown_3\",\"startingGameWorldTime\":40}]");
    LogCapture log;
    Boot();
    EXPECT_FALSE(store().HasKey(StorageKeys::kBossShipCooldowns)) << "boss-ship cooldowns never outlive an app start";
    EXPECT_FALSE(ConsentShown());
    EXPECT_FALSE(NetworkPanelShown());
    EXPECT_EQ(Label(), "0.00 %");

    // Just short of the 2 s delay, so a sign-in asked for too early is caught.
    Run(1.9);
    EXPECT_TRUE(game.logins.empty()) << "the sign-in is asked for 2 s after the facade is created";
    ASSERT_TRUE(RunUntil([&] { return ConsentShown(); }, 3.0));
    ASSERT_EQ(game.logins.size(), 1u);
    EXPECT_EQ(game.logins[0].customId, kDeviceId);
    EXPECT_TRUE(game.logins[0].createAccount);
    EXPECT_EQ(game.titleDataRequests, 1);
    EXPECT_EQ(Login()->remoteConfigKey, "A") << "the analytics has no remote value: its default";
    EXPECT_TRUE(Login()->wasReadyToLoadFromSplash);
    EXPECT_TRUE(Services()->loadedOnce) << "the login called ServicesManager.Init";
    EXPECT_GT(loader_->startAmount, 0.0f) << "a start-up tick moved the bar";
    EXPECT_EQ(Fill(), 1.0f) << "the load at 90 % shows as a full bar";
    EXPECT_EQ(Label(), "100.00 %");
    // The progress lines must come in this order, the ordinary tick before the one that reports
    // being done.
    EXPECT_LT(log.IndexOf("Adding to progress from SDK INIT"), log.IndexOf("RC: OnUpdateFromSDK isDone = True"));

    // Once the notice is accepted the area arrives within 1 s, so three idle seconds show that the
    // notice is what holds the load.
    Run(3.0);
    EXPECT_EQ(Active(), "BootScene") << "the load waits while the consent notice is open";
    Press(AcceptButton());
    EXPECT_EQ(store().GetInt(StorageKeys::kConsentShown), 1);
    EXPECT_TRUE(Services()->consentDone);
    ASSERT_TRUE(RunUntil([] { return Active() == "QvGame_LVL1"; }, 1.0));
    // A few frames for the new scene's objects to start before the profile is read.
    Run(0.1);
    PlayerProfile* profile = PlayerProfile::Instance();
    ASSERT_NE(profile, nullptr);
    ASSERT_EQ(profile->levelData.size(), 2u) << "the level table of the remote configuration";
    EXPECT_EQ(profile->levelData[0].maxExp, 77);
    // Read in the first area: the login manager and its configuration are still there after the
    // BootScene is gone.
    EXPECT_TRUE(Login()->remoteConfig.generalSettings.useInterstitials);
}

// Both launches have the consent stored; they differ in the finished flag alone, which decides
// between the first area and the port.
TEST_F(BootSceneTest, AReturningPlayerGoesStraightOnAndOnceTheFirstAreaIsFinishedToThePort) {
    const std::pair<bool, const char*> cases[] = {{false, "QvGame_LVL1"}, {true, "QvGame_Port"}};
    for (const auto& [finished, scene] : cases) {
        SCOPED_TRACE(scene);
        // Clears the flags of the previous case, so it has to come before the ones this case needs
        // are set.
        store().DeleteAll();
        store().SetInt(StorageKeys::kConsentShown, 1);
        if (finished) store().SetInt(StorageKeys::kFinishedArea1, 1);
        // Reset before the new one is built: assigning directly would construct the second world
        // while the first was still alive.
        world_.reset();  // a new launch
        world_ = std::make_unique<engine::World>();
        Boot();
        bool consentSeen = false;
        ASSERT_TRUE(RunUntil(
            [&] {
                // Gathered over every frame, since the notice would be gone with the BootScene and
                // a look at the end would miss it.
                consentSeen = consentSeen || ConsentShown();
                return Active() == scene;
            },
            5.0));
        EXPECT_FALSE(consentSeen) << "the consent notice shows on the first run only";
    }
}

// The panel comes from the missing connection, not from the failed sign-in, and stays until the
// player acts. Each press of the retry starts a fresh attempt, which ends on the panel again while
// offline and in the first area once online.
TEST_F(BootSceneTest, OfflineTheSplashShowsTheNetworkPanelAtOnceAndItsRetryLoadsOnceOnline) {
    store().SetInt(StorageKeys::kConsentShown, 1);
    engine::Services::SetInternetReachable(false);
    game.login = FakeAnswer::Fail;  // as an offline device's sign-in ends
    LogCapture log;
    Boot();
    // One frame is enough for the panel, well before the sign-in, which is asked for after 2 s.
    Run(kFrame);
    EXPECT_TRUE(NetworkPanelShown()) << "at once, not after the sign-in has failed";
    EXPECT_NE(log.Find("no internet connection at start"), nullptr);
    // Long enough for the delayed sign-in to have failed; the count of one shows that nothing
    // tries again without the retry button.
    Run(20.0);
    EXPECT_EQ(Active(), "BootScene");
    EXPECT_TRUE(NetworkPanelShown());
    EXPECT_EQ(game.logins.size(), 1u);
    EXPECT_FALSE(Services()->loadedOnce);

    Press(RetryButton());  // still offline: the panel comes back
    EXPECT_FALSE(NetworkPanelShown()) << "the retry hides it first";
    Run(0.2);
    EXPECT_TRUE(NetworkPanelShown());
    EXPECT_FALSE(loader_->loadedOnce) << "the load stopped for lack of a connection may start again";
    EXPECT_EQ(game.logins.size(), 2u) << "each retry signs in again";

    // Both have to change: the connection for the loader's own check, and the backend's answer for
    // the sign-in the retry sends.
    engine::Services::SetInternetReachable(true);
    game.login = FakeAnswer::Succeed;
    Press(RetryButton());
    ASSERT_TRUE(RunUntil([] { return Active() == "QvGame_LVL1"; }, 2.0));
    EXPECT_EQ(game.logins.size(), 3u);
}

// Two requests can go wrong, the sign-in and the title data, and each can be refused or stay
// silent. All four must end the same way: a line in the log, the panel, no Init, and a retry that
// reaches the first area.
TEST_F(BootSceneTest, ABackendThatFailsOrDoesNotAnswerEndsOnTheNetworkPanelAndTheRetryGoesOn) {
    struct Case {
        const char* name;
        FakeAnswer login, titleData;
        const char* logged;  // what the log says
        // A refusal shows within half a second; silence has to outlast the 10 s limit first, hence
        // 10.5.
        double within;       // seconds after the sign-in is asked for
    };
    const Case cases[] = {
        {"a refused sign-in", FakeAnswer::Fail, FakeAnswer::Succeed, "the game-backend login failed", 0.5},
        {"a sign-in that never answers", FakeAnswer::Silent, FakeAnswer::Succeed,
         "the game-backend login did not answer within 10 s", 10.5},
        {"a refused title-data request", FakeAnswer::Succeed, FakeAnswer::Fail, "Got error getting titleData:", 0.5},
        {"title data that never comes", FakeAnswer::Succeed, FakeAnswer::Silent,
         "the title data did not answer within 10 s", 10.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store().DeleteAll();
        store().SetInt(StorageKeys::kConsentShown, 1);
        // Assigning a fresh value clears the recorded calls and held answers but keeps the
        // object's address, so the pointer given to Services in SetUp stays good.
        game = testing_support::FakeGameBackend{};
        game.data = std::map<std::string, std::string>{{"A", RemoteConfigText()}};
        game.login = c.login;
        game.titleData = c.titleData;
        world_.reset();  // a new launch
        world_ = std::make_unique<engine::World>();
        LogCapture log;
        Boot();
        // Plays out the delay before the sign-in, so that `within` counts from the request.
        Run(2.0);
        ASSERT_TRUE(RunUntil([] { return NetworkPanelShown(); }, c.within));
        EXPECT_NE(log.Find(c.logged), nullptr);
        EXPECT_FALSE(Services()->loadedOnce);

        // The answer that did not come arrives late: that attempt was given up, so it changes nothing.
        game.DeliverHeld();
        Run(0.5);
        EXPECT_FALSE(Services()->loadedOnce);

        // Both answers are set because the retry runs the whole chain again, the sign-in as well
        // as the title data.
        game.login = FakeAnswer::Succeed;
        game.titleData = FakeAnswer::Succeed;
        Press(RetryButton());
        ASSERT_TRUE(RunUntil([] { return Active() == "QvGame_LVL1"; }, 2.0));
        EXPECT_TRUE(Services()->loadedOnce);
    }
}

// A configuration that cannot be used is no reason to stop: the sign-in has succeeded, so the game
// loads with the scene's own record and the shipped table. Only the log line differs from case to
// case.
TEST_F(BootSceneTest, TitleDataThatIsMissingEmptyOrNoConfigurationIsLoggedAndTheCsvTableStays) {
    struct Case {
        const char* name;
        engine::TitleData data;
        const char* logged;
    };
    const Case cases[] = {
        {"no map at all", std::nullopt, "No PlayfabRemoteConfig"},
        {"no entry for the key", std::map<std::string, std::string>{{"B", RemoteConfigText()}}, "No PlayfabRemoteConfig"},
        {"an empty entry", std::map<std::string, std::string>{{"A", "  "}}, "is empty; ignored"},
        {"an entry that is not JSON", std::map<std::string, std::string>{{"A", "{\"levelData\": [1,"}},
         "is not a remote configuration"},
        {"an entry of the wrong shape", std::map<std::string, std::string>{{"A", "{\"levelData\": {\"level\": 1}}"}},
         "is not a remote configuration"},
        // Read leniently it would switch interstitials on with an empty level table: taken in part
        // it would be a configuration nobody wrote.
        {"an entry with a member that does not read",
         std::map<std::string, std::string>{{"A", "{\"generalSettings\": {\"useInterstitials\": true}, \"levelData\": 7}"}},
         "/levelData"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store().DeleteAll();
        store().SetInt(StorageKeys::kConsentShown, 1);
        game.data = c.data;
        world_.reset();  // a new launch
        world_ = std::make_unique<engine::World>();
        LogCapture log;
        Boot();
        // No panel and no retry are involved here, unlike a title-data request that is refused.
        ASSERT_TRUE(RunUntil([] { return Active() == "QvGame_LVL1"; }, 4.0)) << "the start-up goes on";
        EXPECT_NE(log.Find(c.logged), nullptr);
        // The last case carries `useInterstitials` as true next to a broken member, so false here
        // shows that the text is taken whole or not at all.
        EXPECT_FALSE(Login()->remoteConfig.generalSettings.useInterstitials) << "the scene's record stays";
        Run(0.1);
        ASSERT_NE(PlayerProfile::Instance(), nullptr);
        EXPECT_EQ(PlayerProfile::Instance()->levelData.size(), 25u) << "the shipped CSV table";
    }
}

TEST_F(BootSceneTest, WithoutRemoteConfigurationInitFollowsTheLoginAndTheLoaderDoesNotWaitForIt) {
    store().SetInt(StorageKeys::kConsentShown, 1);
    Boot();
    // Changed after Boot, which plays a single frame, and so still in time for the sign-in that
    // follows 2 s later.
    Login()->useRemoteConfig = false;
    ASSERT_TRUE(RunUntil([] { return Active() == "QvGame_LVL1"; }, 3.0));
    EXPECT_EQ(game.titleDataRequests, 0);
    EXPECT_TRUE(Services()->loadedOnce);
    // On this road the flag is never raised, so a loader that waited for it would hang until its
    // timeout.
    EXPECT_FALSE(Login()->wasReadyToLoadFromSplash);
}

// With `isPlayfabOn` off the login goes through the app backend: dependency check, secondary app,
// anonymous sign-in, token, login event. Each must happen once per launch before the area loads.
TEST_F(BootSceneTest, TheAppBackendRoadSignsInAnonymouslyThenCallsInit) {
    // The road reads no configuration: with the switch on as well, the loader does not wait for
    // one that never comes, and the shipped level table stands.
    for (const bool useRemoteConfig : {false, true}) {
        SCOPED_TRACE(useRemoteConfig ? "remote configuration on" : "remote configuration off");
        store().DeleteAll();
        store().SetInt(StorageKeys::kConsentShown, 1);
        // A fresh fake at the same address, so the counts of 1 below hold for each launch and
        // Services still points to it.
        app = testing_support::FakeAppBackend{};
        world_.reset();  // a new launch
        world_ = std::make_unique<engine::World>();
        LogCapture log;
        Boot();
        // These switches are read when the delayed sign-in starts, so setting them after Boot is
        // early enough.
        Login()->isPlayfabOn = false;
        Login()->useRemoteConfig = useRemoteConfig;
        Login()->otherAuthOptions = {"key", "app", "project"};
        ASSERT_TRUE(RunUntil([] { return Active() == "QvGame_LVL1"; }, 4.0));
        EXPECT_NE(log.Find("Attempting to sign anonymously..."), nullptr);
        // `game` is not reset between the two launches, so this covers both of them.
        EXPECT_TRUE(game.logins.empty());
        EXPECT_EQ(app.dependencyChecks, 1);
        EXPECT_EQ(app.secondaryApps, std::vector<std::string>{"Secondary"});
        EXPECT_EQ(app.signIns, 1);
        EXPECT_EQ(app.tokenRequests, 1);
        EXPECT_EQ(app.loginEvents, 1);
        EXPECT_TRUE(Login()->isLoggedIn);
        EXPECT_EQ(Login()->sessionToken, app.idToken);
        EXPECT_FALSE(Login()->wasReadyToLoadFromSplash);
        Run(0.1);
        ASSERT_NE(PlayerProfile::Instance(), nullptr);
        EXPECT_EQ(PlayerProfile::Instance()->levelData.size(), 25u) << "the shipped CSV table";
    }
}

// The dependency check comes before the sign-in: when it fails, no sign-in is tried, the log names
// the status and the player gets the panel.
TEST_F(BootSceneTest, AnAppBackendWithoutItsDependenciesEndsOnTheNetworkPanel) {
    app.status = engine::DependencyStatus::UnavailableMissing;
    LogCapture log;
    Boot();
    Login()->isPlayfabOn = false;
    ASSERT_TRUE(RunUntil([] { return NetworkPanelShown(); }, 3.0));
    EXPECT_NE(log.Find("UnavailableMissing"), nullptr);
    EXPECT_EQ(app.signIns, 0);
}

TEST_F(BootSceneTest, ALoginAskedForTwiceSignsInOnceUntilTheRetry) {
    store().SetInt(StorageKeys::kConsentShown, 1);
    // A backend that stays silent keeps the first sign-in pending, which is the state in which
    // further calls must be ignored.
    game.login = FakeAnswer::Silent;
    Boot();
    Login()->Login();
    Login()->Login();
    // Past the 2 s delay of the facade's call, but short of the 10 s after which an unanswered
    // sign-in is given up.
    Run(2.5);  // and the facade's own call
    EXPECT_EQ(game.logins.size(), 1u);
    // Reload drops the pending attempt and asks again at once; no frame runs before the second
    // count.
    Login()->Reload();
    EXPECT_EQ(game.logins.size(), 2u);
}

// The sign-in works but the services are gone, so the loader's own timeout is what ends the wait.
TEST_F(BootSceneTest, AStartUpThatNeverGetsReadyShowsThePanelAfterItsTimeoutAndTheRetryLoads) {
    store().SetInt(StorageKeys::kConsentShown, 1);
    LogCapture log;
    Boot();
    Login()->useRemoteConfig = false;
    engine::Object::Destroy(&Services()->gameObject());  // services that never tick
    // The destruction takes effect with this frame. The facade's delayed sign-in goes with it,
    // which is why the test calls Login itself.
    Run(kFrame);
    Login()->Login();
    // This run and the one of 0.2 s below enclose the timeout: no panel shortly before it, the
    // panel shortly after.
    Run(loader_->startupTimeout - 0.1);
    EXPECT_TRUE(Login()->isLoggedIn);
    EXPECT_FALSE(NetworkPanelShown());
    EXPECT_EQ(Active(), "BootScene");
    Run(0.2);
    EXPECT_TRUE(NetworkPanelShown());
    // The text says 20 s while the runs above follow `startupTimeout`, so a different timeout in
    // the scene needs this line changed too.
    EXPECT_NE(log.Find("the start-up did not finish within 20 s: the services did not get ready"), nullptr);
    Press(RetryButton());  // the load goes ahead without them
    ASSERT_TRUE(RunUntil([] { return Active() == "QvGame_LVL1"; }, 1.0));
}

// Everything but the ad SDK answers. `adsAnswer` stays false to the end, so the load after the
// retry cannot owe anything to a late start of the SDK.
TEST_F(BootSceneTest, AnAdStartUpThatNeverAnswersShowsThePanelAfterTheTimeoutAndTheRetryLoads) {
    store().SetInt(StorageKeys::kConsentShown, 1);
    adsAnswer = false;
    LogCapture log;
    Boot();
    Run(loader_->startupTimeout - 0.1);
    EXPECT_TRUE(Login()->wasReadyToLoadFromSplash) << "the sign-in and the configuration came";
    EXPECT_EQ(ads.CountCalls("InitializeSdk"), 1);
    // Without the SDK the follow-up ticks do not come, so the count stops at 1 and
    // `readyForSceneLoad` is never set.
    EXPECT_EQ(Services()->currentCount, 1) << "only Init's tick: the ready tick is the third";
    EXPECT_FALSE(Services()->readyForSceneLoad);
    EXPECT_FALSE(NetworkPanelShown());
    Run(0.2);
    EXPECT_TRUE(NetworkPanelShown());
    EXPECT_NE(log.Find("the start-up did not finish within 20 s: the services did not get ready"), nullptr);
    Press(RetryButton());
    ASSERT_TRUE(RunUntil([] { return Active() == "QvGame_LVL1"; }, 1.0));
    EXPECT_EQ(game.logins.size(), 2u) << "the retry signed in again";
}

TEST_F(BootSceneTest, TheReadyTickIsTheThirdOnceTheAdSdkHasStarted) {
    store().SetInt(StorageKeys::kConsentShown, 1);
    LogCapture log;
    Boot();
    // Stops on the frame in which Init has run but its tick has not yet been counted, hence the 0
    // below. From there the count goes to 1 with Init's tick and to 3 with the follow-up's two.
    ASSERT_TRUE(RunUntil([] { return Services()->loadedOnce; }, 3.0));
    EXPECT_EQ(Services()->currentCount, 0);
    ASSERT_TRUE(RunUntil([] { return Services()->readyForSceneLoad; }, 2.0));
    EXPECT_EQ(Services()->currentCount, 3) << "Init's tick and two of the follow-up's";
    EXPECT_EQ(ads.CountCalls("LoadRewardedAd rv-1") + ads.CountCalls("LoadRewardedAd rv-2") +
                  ads.CountCalls("LoadRewardedAd rv-3"),
              3)
        << "the BootScene's three rewarded units";
    EXPECT_EQ(ads.CountCalls("LoadInterstitial in-1"), 1);
    EXPECT_NE(log.Find("RC: OnUpdateFromSDK isDone = True"), nullptr);
    ASSERT_TRUE(RunUntil([] { return Active() == "QvGame_LVL1"; }, 1.0));
}

// Here the world is kept, so this is a second visit within one run. The services and the login are
// those of the first visit, yet the new loader needs a ready tick of its own or it would wait for
// its timeout.
TEST_F(BootSceneTest, BackToTheBootSceneLaterInTheRunTheReadyTickComesAgain) {
    store().SetInt(StorageKeys::kConsentShown, 1);
    Boot();
    ASSERT_TRUE(RunUntil([] { return Active() == "QvGame_LVL1"; }, 3.0));
    Run(0.5);
    world_->CreateGameObject("Retry")->AddComponent<RetryLoadGame>();
    ASSERT_TRUE(RunUntil([] { return Active() == "BootScene"; }, 0.2));
    // One frame for the scene's second ServicesManager to remove itself in favour of the one
    // already running.
    Run(kFrame);
    EXPECT_EQ(engine::Object::FindObjectsOfType<QEL::ServicesManager>().size(), 1u) << "the later copy went";
    // Shorter than the 2 s sign-in delay of a launch: this visit must not wait for a sign-in
    // again.
    ASSERT_TRUE(RunUntil([] { return Active() == "QvGame_LVL1"; }, 1.0));
    EXPECT_EQ(game.logins.size(), 1u) << "the run's sign-in stands";
}

// Needs no world, since PercentText is static. 0.375 is exact in binary, so "37.50 %" does not
// hang on rounding.
TEST(LoadMainScenePercent, ShowsTwoDecimalsAndAPercentSign) {
    const std::pair<float, const char*> cases[] = {{0.0f, "0.00 %"}, {0.375f, "37.50 %"}, {1.0f, "100.00 %"}};
    for (const auto& [fill, text] : cases) EXPECT_EQ(LoadMainScene::PercentText(fill), text);
}

}  // namespace
}  // namespace gamecore_tests
