// The main canvas in a scene built in code: the view switcher, the pauses of its screens, the
// teleport button and its onboarding, the unified menu, and the outcomes of the key-received and
// death views. Buttons are pressed as the player presses them, so a button in a hidden or not yet
// shown view does nothing.

#include "tests/game/core/GameSceneFixture.h"

#include "game/core/records/StorageKeys.h"
#include "game/player/carry/PlayerCarryMultiple.h"
#include "game/poi/GateUnlock.h"
#include "tests/support/DeveloperRun.h"

namespace gamecore_tests {
namespace {

using ui_tests::kDeveloperPanelView;

// A click as the event system delivers it: only a button that accepts presses reacts.
void Press(engine::Button* button) {
    // ASSERT_NE in a helper returns from the helper alone. A null button is recorded as a fatal
    // failure, but the calling test runs on to its next line, so later failures in that test may
    // only follow from this one.
    ASSERT_NE(button, nullptr);
    if (button->AcceptsPress()) button->OnPointerClick(engine::PointerEvent{});
}

// This reads the active flag of the object and its parents, not the alpha of a canvas group. A
// view faded to 0 can still count as shown here, which is why the tests check fades through
// ExpectOnlyViewShown instead. The component must not be null.
bool Shown(const engine::Component* c) { return c->gameObject().activeInHierarchy(); }

// Each "Switch to view:" line with the engine time scale at that moment.
class SwitchLog {
public:
    // The sink runs while the line is being logged, so the time scale it stores is the one in
    // force at the switch, not the one left after the whole click. The prefix "Switch to view:"
    // has 15 characters, so "Switch to view:View2" is stored as "View2". The sink captures this,
    // so the object must stay where it was built and must not be copied.
    SwitchLog() {
        id_ = engine::AddLogSink([this](engine::LogLevel, const std::string& line) {
            if (line.rfind("Switch to view:", 0) == 0) entries.push_back({line.substr(15), engine::Time::timeScale()});
        });
    }
    // Removing the sink here keeps it from writing into entries after the object is gone.
    ~SwitchLog() { engine::RemoveLogSink(id_); }
    struct Entry {
        std::string view;
        float timeScale;
    };
    std::vector<Entry> entries;

private:
    int id_ = 0;
};

// Shared ground for the canvas tests. Most of them begin with Started(), which plays past the
// moment the hero gets control; tests that look at the first second themselves call StartScene()
// directly. Time moves only through Play(), so a check placed right after a press sees what the
// press did at once, and one after Play() sees what the fades and delays did.
class CanvasManagerTest : public GameSceneFixture {
protected:
    testing_support::DeveloperRun developer_;  // the DEV button's tests; a player's run is switched back below

    void TearDown() override {
        // The time scale is global, and several tests end while a menu or the death view still
        // holds it near zero. Without this reset the next test would start in a paused world.
        engine::Time::SetTimeScale(1.0f);
        GameSceneFixture::TearDown();
    }

    // The scene set up and the hero handed control (1 s), the HUD faded in.
    Scene Started(SceneSetup setup = {}) {
        Scene s = StartScene(setup);
        Play(1.2);
        return s;
    }

    static std::vector<float> Alphas(const ui_tests::MainCanvas& m) {
        std::vector<float> out;
        for (const engine::CanvasGroup* view : m.views) out.push_back(view->alpha);
        return out;
    }
    // Every view transparent and closed to touches except `index`, which is fully shown and live.
    static void ExpectOnlyViewShown(const ui_tests::MainCanvas& m, ViewIndex index) {
        // The alphas are compared exactly, so this passes only once the fades have ended on 0 and
        // 1. Call it after enough Play(): a view caught at 0.99 fails. The checks are EXPECTs, so
        // one run reports each wrong view by its number.
        for (int i = 0; i < static_cast<int>(m.views.size()); ++i) {
            const engine::CanvasGroup* view = m.views[static_cast<size_t>(i)];
            const bool shown = i == IndexOf(index);
            EXPECT_EQ(view->alpha, shown ? 1.0f : 0.0f) << "view " << i;
            EXPECT_EQ(view->interactable, shown) << "view " << i;
            EXPECT_EQ(view->blocksRaycasts, shown) << "view " << i;
        }
    }

    // Reads the stored profile rather than the wallet in memory, so a match also proves that the
    // amount was saved. The result -1 means there is no profile or no inventory, which keeps a
    // missing save apart from the 0 of an item not carried. Amounts are stored as text, and
    // std::stoi throws if one is not a number.
    int Inventory(const std::string& key) {
        std::optional<Player> p = StoredProfile();
        if (!p || !p->inventory) return -1;
        for (const AttributeData& item : p->inventory->items)
            if (item.key == key) return std::stoi(item.value);
        return 0;  // never written: nothing carried
    }
};

TEST_F(CanvasManagerTest, StartUpShowsTheHudAloneAndWiresTheMenuHiddenBehindIt) {
    Scene s = Started();
    EXPECT_EQ(s.canvas->ActiveViewIndex(), ViewIndex::Gameplay);
    ExpectOnlyViewShown(s.main, ViewIndex::Gameplay);
    EXPECT_EQ(s.canvas->currencyUpCg->alpha, 0.0f);
    EXPECT_EQ(s.canvas->currencyRightCg->alpha, 1.0f);
    EXPECT_EQ(s.canvas->bottomMenuCg->alpha, 0.0f);
    EXPECT_FALSE(s.canvas->bottomMenuCg->interactable);
    EXPECT_FALSE(Shown(s.main.settingsInMenu));
    EXPECT_TRUE(Shown(s.main.settingsInGame));
    // ASSERT rather than EXPECT, because the next line dereferences the group.
    ASSERT_NE(ui_tests::CurrencyGroup(s.main), nullptr) << "the CurrencyUiParent object got its group";
    EXPECT_EQ(&ui_tests::CurrencyGroup(s.main)->gameObject(), engine::GameObject::Find("CurrencyUiParent"));
    EXPECT_EQ(s.canvas->currentlySelectedHumanSkinType, "default");
}

TEST_F(CanvasManagerTest, ASwitchFadesTheOldViewOutThenTheNewOneInHalfwayThrough) {
    Scene s = Started();
    s.canvas->EnableViewCanvasGroup(ViewIndex::KeyReceived, false, true);
    EXPECT_EQ(s.canvas->ActiveViewIndex(), ViewIndex::KeyReceived) << "the active view changes at once";
    EXPECT_FALSE(s.main.views[IndexOf(ViewIndex::Gameplay)]->interactable) << "every view stops taking touches at once";
    // The samples at 0.05 s, 0.15 s and 0.35 s bracket the switch: the old view is fading and the
    // new one still waits, then the new one is fading in and already takes touches, then both have
    // finished. Changing the fade time can move these moments out of their brackets.
    Play(0.05);
    EXPECT_LT(s.main.views[IndexOf(ViewIndex::Gameplay)]->alpha, 1.0f);
    EXPECT_EQ(s.main.views[IndexOf(ViewIndex::KeyReceived)]->alpha, 0.0f) << "the new view waits half the fade time";
    EXPECT_FALSE(s.main.views[IndexOf(ViewIndex::KeyReceived)]->interactable);
    Play(0.1);
    EXPECT_GT(s.main.views[IndexOf(ViewIndex::KeyReceived)]->alpha, 0.0f);
    EXPECT_TRUE(s.main.views[IndexOf(ViewIndex::KeyReceived)]->interactable);
    Play(0.2);
    ExpectOnlyViewShown(s.main, ViewIndex::KeyReceived);
}

TEST_F(CanvasManagerTest, ViewsFadeOnUnscaledTimeWhileTheWorldIsPaused) {
    Scene s = Started();
    // At this scale the 0.35 s played below amount to only 0.0000035 s of scaled time, so a fade
    // driven by scaled time would hardly have begun.
    engine::Time::SetTimeScale(1e-5f);
    s.canvas->EnableViewCanvasGroup(ViewIndex::Death, false, true);
    Play(0.35);
    ExpectOnlyViewShown(s.main, ViewIndex::Death);
}

TEST_F(CanvasManagerTest, SwitchingTwiceBeforeTheFadeInLeavesOnlyTheLastViewShown) {
    Scene s = Started();
    s.canvas->EnableViewCanvasGroup(ViewIndex::KeyReceived, false, true);
    // After 0.05 s the first switch has not yet begun its fade-in, as the halfway test shows. The
    // second switch has to cancel that pending step; otherwise KeyReceived would come up later
    // beside Death. The 0.5 s that follow leave time for such a leftover to appear.
    Play(0.05);
    s.canvas->EnableViewCanvasGroup(ViewIndex::Death, false, true);
    Play(0.5);
    ExpectOnlyViewShown(s.main, ViewIndex::Death);
}

TEST_F(CanvasManagerTest, SwitchingToTheActiveViewChangesNothingNotEvenPlayerControl) {
    Scene s = Started();
    PlayerControllerBase* hero = s.gm->pcBase.get();
    ASSERT_NE(hero, nullptr);
    ASSERT_TRUE(hero->isControllable);
    // Set by hand so that a change can be seen: a real switch with these arguments clears the
    // flag, as the end of the test shows.
    hero->isFingerUp = true;
    const int tweensBefore = engine::Scheduler::Main().tweenCount();
    LogCapture log;
    // These are arguments that would lock the player, so unchanged control proves that the request
    // was dropped as a whole and not merely that its fade was skipped.
    s.canvas->EnableViewCanvasGroup(ViewIndex::Gameplay, true, false);
    EXPECT_NE(log.Find("Switch to view:View0"), nullptr) << "the request is still logged";
    EXPECT_TRUE(hero->isControllable);
    EXPECT_TRUE(hero->isFingerUp);
    EXPECT_EQ(engine::Scheduler::Main().tweenCount(), tweensBefore) << "no fade started";
    Play(0.4);
    ExpectOnlyViewShown(s.main, ViewIndex::Gameplay);

    // A real switch with the same request locks the player and clears its finger-up flag.
    s.canvas->EnableViewCanvasGroup(ViewIndex::Inventory, true, false);
    EXPECT_FALSE(hero->isControllable);
    EXPECT_FALSE(hero->isFingerUp);
}

TEST_F(CanvasManagerTest, TheFlowsSwitchViewsOnlyThroughTheSwitcher) {
    // Each flow's view change shows up as the switcher's log line, in order.
    Scene s = Started();
    SwitchLog switches;
    Press(s.main.inventory);
    // The plays between the presses let the views finish fading. Press() ignores a button that
    // does not accept presses yet, and the expected list would then lack an entry.
    Play(0.35);
    s.canvas->CloseDownTheUnifiedMenuSystem();
    Play(0.6);
    Press(s.main.debug);
    Play(0.35);
    Press(s.main.debugBack);
    Play(0.35);
    std::vector<std::string> views;
    for (const SwitchLog::Entry& e : switches.entries) views.push_back(e.view);
    EXPECT_EQ(views, (std::vector<std::string>{"View2", "View2", "View0", "View5", "View0"}))
        << "the inventory button opens view 2 and then clicks the Player tab (also view 2: ignored)";
}

TEST_F(CanvasManagerTest, TheUnifiedMenuPausesTheWorldAndClosingRestoresTheGlobalTimeScale) {
    Scene s = Started();
    // A pace other than 1 tells restoring the game's own scale apart from simply setting it to 1.
    s.gm->globalTimescale = 0.8f;  // the game's normal pace is not always 1
    Press(s.main.inventory);
    // The pauses use different tiny scales: 1e-7 for this menu, 1e-5 for the developer panel and
    // the death view, 1e-6 for the teleport onboarding. The exact value therefore shows which of
    // them is in force, and none of them is a true zero.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1e-7f);
    EXPECT_TRUE(s.canvas->isUnifiedMenuOpen);
    EXPECT_FALSE(s.gm->pcBase->isControllable);
    Play(0.4);
    ExpectOnlyViewShown(s.main, ViewIndex::Inventory);
    EXPECT_EQ(s.canvas->bottomMenuCg->alpha, 1.0f);
    EXPECT_TRUE(s.canvas->bottomMenuCg->interactable);
    EXPECT_EQ(s.canvas->currencyUpCg->alpha, 1.0f);
    EXPECT_EQ(s.canvas->currencyRightCg->alpha, 0.0f);
    EXPECT_TRUE(Shown(s.main.settingsInMenu));
    EXPECT_FALSE(Shown(s.main.settingsInGame));

    // Another tab switches the view inside the menu.
    Press(s.main.tabs[static_cast<int>(MenuButtonType::Gems)]->GetComponent<engine::Button>());
    Play(0.4);
    ExpectOnlyViewShown(s.main, ViewIndex::GemShop);

    s.canvas->CloseDownTheUnifiedMenuSystem();
    // Pace and control come back within the call itself, before any time is played. Only the fades
    // checked below need the 0.6 s.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.8f);
    EXPECT_FALSE(s.canvas->isUnifiedMenuOpen);
    EXPECT_TRUE(s.gm->pcBase->isControllable);
    Play(0.6);
    ExpectOnlyViewShown(s.main, ViewIndex::Gameplay);
    EXPECT_EQ(s.canvas->bottomMenuCg->alpha, 0.0f);
    EXPECT_FALSE(s.canvas->bottomMenuCg->blocksRaycasts);
    EXPECT_EQ(s.canvas->currencyUpCg->alpha, 0.0f);
    EXPECT_EQ(s.canvas->currencyRightCg->alpha, 1.0f);
    EXPECT_TRUE(Shown(s.main.settingsInGame));
}

TEST_F(CanvasManagerTest, TheDeveloperPanelPausesBeforeItsSwitchAndItsBackButtonRestoresAfterIt) {
    Scene s = Started();
    s.gm->globalTimescale = 0.8f;
    // The log is what makes the order visible. The first entry already carries 1e-5, so the pause
    // came before the switch. The second still carries 1e-5 although the scale is 0.8 once the
    // press returns, so the restore came after the switch.
    SwitchLog switches;
    Press(s.main.debug);
    ASSERT_EQ(switches.entries.size(), 1u);
    EXPECT_EQ(switches.entries[0].view, "View5");
    EXPECT_FLOAT_EQ(switches.entries[0].timeScale, 1e-5f) << "paused before the switch";
    EXPECT_TRUE(s.gm->pcBase->isControllable) << "the player stays controllable";
    Play(0.35);
    ExpectOnlyViewShown(s.main, static_cast<ViewIndex>(kDeveloperPanelView));

    Press(s.main.debugBack);
    ASSERT_EQ(switches.entries.size(), 2u);
    EXPECT_EQ(switches.entries[1].view, "View0");
    EXPECT_FLOAT_EQ(switches.entries[1].timeScale, 1e-5f) << "still paused while switching";
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.8f) << "restored after the switch";
    Play(0.35);
    ExpectOnlyViewShown(s.main, ViewIndex::Gameplay);
}

TEST_F(CanvasManagerTest, APlayersRunHasNoDevButtonAndNoDeveloperPanel) {
    // Overrides the developer run that the fixture sets up. It comes before Started() so that the
    // scene starts with the player's setting.
    engine::Services::Config().SetBool("developer", false);
    Scene s = Started();
    EXPECT_FALSE(Shown(s.main.debug));
    // The button is hidden, so Press() must have no effect; the two checks below would show a
    // pause or a switch if the click got through.
    Press(s.main.debug);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(s.canvas->ActiveViewIndex(), ViewIndex::Gameplay);

    engine::Services::Config().SetBool("developer", true);  // a developer's run of the same scene
    s = Started();
    EXPECT_TRUE(Shown(s.main.debug));
}

TEST_F(CanvasManagerTest, TheDebugButtonOfASceneWithoutThePanelNeitherPausesNorSwitches) {
    Scene s = Started();
    engine::Object::Destroy(s.main.developerPanel->gameObject().GetComponent<DebugMode>());
    Play(1.0 / 60);  // gone at the end of the frame
    LogCapture log;
    // The button itself is still there and its click is handled: the logged "no DebugMode" line
    // proves that the handler ran and turned back before pausing, rather than the press being
    // ignored.
    Press(s.main.debug);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(s.canvas->ActiveViewIndex(), ViewIndex::Gameplay);
    EXPECT_NE(log.Find("no DebugMode"), nullptr);
}

TEST_F(CanvasManagerTest, TheFirstTeleportShowsNoInterstitialAndEveryLaterOneAsksForOne) {
    // In Area1 the teleport button is shown only after the boss is killed, so without this key the
    // presses below would do nothing.
    store().SetInt(StorageKeys::BossKilled(Area::Area1), 1);
    Scene s = Started();
    Press(s.main.teleport);
    EXPECT_TRUE(s.services->CallsOf("ShowInterstitial").empty());
    // The skipped interstitial is remembered in the store, which outlives the scene. That is how
    // the later launches in this test know that the free teleport has been used.
    EXPECT_EQ(store().GetInt(StorageKeys::kSkippedTeleportInterstitial), 1);
    EXPECT_FALSE(s.gm->pcBase->isControllable) << "the scene change with its transition started";

    for (int launch = 0; launch < 2; ++launch) {
        s = Started();
        Press(s.main.teleport);
    }
    // s is replaced by each Started(), so this counts the calls of the last launch alone. One
    // record kept across both launches would hold 2.
    EXPECT_EQ(s.services->CallsOf("ShowInterstitial").size(), 1u) << "one per teleport after the first";
}

TEST_F(CanvasManagerTest, TheTeleportLoadsTheHomePortSixTenthsOfASecondLater) {
    store().SetInt(StorageKeys::BossKilled(Area::Area1), 1);
    Scene s = Started();
    Press(s.main.teleport);
    // The two plays bracket the delay: at 0.55 s the screen has fully faded but the old scene is
    // still active, and at 0.65 s the port is loaded. The canvas is read before the load, while
    // its scene is still the active one.
    Play(0.55);
    EXPECT_NE(engine::SceneManager::GetActiveScene().name, "QvGame_Port");
    EXPECT_EQ(s.canvas->wholeCanvasCG->alpha, 0.0f) << "the whole screen faded out first";
    Play(0.1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "QvGame_Port");
}

TEST_F(CanvasManagerTest, GoingHomeFromTheDeathViewDropsTheAlliesAndLoadsThePortAtNormalPace) {
    Scene s = Started();
    // One living ally with 40 health, so that the zeros checked after the button are a real change
    // and not the empty slots' starting value.
    s.profile->player.allies->allies[0] = {"pirate", "pirate-1", 40.0f};
    s.gm->OnPlayerDied();
    Play(1.4 + 2.5);  // the death view, then its home-port button
    ASSERT_FLOAT_EQ(engine::Time::timeScale(), 1e-5f);
    Press(s.main.homePort);
    // The pace is restored by the press itself, before the port loads one frame later. Otherwise
    // the new scene would start at the death view's 1e-5.
    EXPECT_EQ(engine::Time::timeScale(), s.gm->globalTimescale);
    std::optional<Player> saved = StoredProfile();
    ASSERT_TRUE(saved && saved->allies);
    // A dropped ally keeps its slot, and zero health marks the slot as empty. The loop covers the
    // whole list, not just the slot filled above.
    for (const AlliesData& slot : saved->allies->allies) EXPECT_EQ(slot.hp, 0.0f) << slot.uniqueAllyId;
    Play(1.0 / 60);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "QvGame_Port");
}

// One row of the table below. bossKilled refers to Area1's boss whatever the row's own area is.
struct TeleportButtonCase {
    const char* name;
    Area area;
    bool bossKilled;
    bool buttonShown;
};

class TeleportButtonTest : public CanvasManagerTest, public ::testing::WithParamInterface<TeleportButtonCase> {};

TEST_P(TeleportButtonTest, IsShownWhereThePlayerCanGoHome) {
    const TeleportButtonCase& c = GetParam();
    // The key is that of Area1 in each row. This lets the Area2 row show that the button there
    // does not depend on that boss, and the Port row show that the port hides the button even
    // after the boss is dead.
    if (c.bossKilled) store().SetInt(StorageKeys::BossKilled(Area::Area1), 1);
    SceneSetup setup;
    setup.area = c.area;
    Scene s = Started(setup);
    EXPECT_EQ(Shown(s.main.teleport), c.buttonShown);
    if (c.buttonShown) {
        EXPECT_TRUE(s.main.teleport->interactable);
        EXPECT_TRUE(s.main.canTeleport->activeSelf());
        EXPECT_FALSE(s.main.cantTeleport->activeSelf());
    }
    if (c.area == Area::Port) {
        // Whatever shows it again, the next frame hides it.
        s.main.teleport->gameObject().SetActive(true);
        s.main.canTeleport->SetActive(true);
        Play(1.0 / 60);
        EXPECT_FALSE(Shown(s.main.teleport));
        EXPECT_FALSE(s.main.canTeleport->activeSelf());
        EXPECT_FALSE(s.main.cantTeleport->activeSelf());
    }
}

// The row names become part of the test names. GoogleTest accepts only letters, digits and
// underscores there and wants them unique, so a new row needs a name of that kind.
INSTANTIATE_TEST_SUITE_P(Areas, TeleportButtonTest,
                         ::testing::Values(TeleportButtonCase{"Area1BeforeTheBoss", Area::Area1, false, false},
                                           TeleportButtonCase{"Area1AfterTheBoss", Area::Area1, true, true},
                                           TeleportButtonCase{"Area2", Area::Area2, false, true},
                                           TeleportButtonCase{"Port", Area::Port, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CanvasManagerTest, TheTeleportOnboardingRunsOnceAtSeaAfterThePortWasVisited) {
    store().SetInt(StorageKeys::Visited(Area::Port), 1);
    SceneSetup setup;
    setup.area = Area::OpenSeaWater;
    setup.canvas.onboarding = true;
    // StartScene() rather than Started(), whose 1.2 s would run past the first moment checked
    // here.
    Scene s = StartScene(setup);
    OnboardingCanvas* overlay = s.main.onboarding;
    engine::Button* ok = overlay->onboardingCanvasButton.get();
    // The checks follow one timeline. At 1.05 s the onboarding has begun and holds the player; at
    // 2.95 s the lock still stands; at 3.05 s the 2 s are over, the overlay is up and the world is
    // paused; at 3.55 s the button is open. Each check lies about 0.05 s from the change it tests,
    // so a small shift in a delay breaks it.
    Play(1.05);
    // The key is written when the onboarding begins, not when its button is pressed, so a player
    // who leaves halfway does not get it again.
    EXPECT_EQ(store().GetInt(StorageKeys::kTeleportOnboarding), 1);
    EXPECT_EQ(overlay->canvasGroup->alpha, 0.0f);
    ASSERT_NE(s.gm->pcBase.get(), nullptr);
    EXPECT_FALSE(s.gm->pcBase->isControllable) << "locked for 2 s";
    Play(1.9);
    EXPECT_FALSE(s.gm->pcBase->isControllable);
    Play(0.1);
    EXPECT_TRUE(s.gm->pcBase->isControllable);
    EXPECT_TRUE(Shown(overlay));
    EXPECT_EQ(overlay->canvasGroup->alpha, 1.0f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1e-6f);
    EXPECT_FALSE(ok->interactable);
    // The cut-out sits on the teleport button.
    const glm::vec2 hole = overlay->circularUnmasker->screenRect().center();
    const glm::vec2 button = s.main.teleport->GetComponent<engine::RectTransform>()->screenRect().center();
    EXPECT_NEAR(hole.x, button.x, 0.5f);
    EXPECT_NEAR(hole.y, button.y, 0.5f);
    // With the scale at 1e-6, a wait of 0.5 s on scaled time would last 500,000 s, so the button
    // could not open here.
    Play(0.5);
    EXPECT_TRUE(ok->interactable) << "the button opens 0.5 s later, on real time";
    Press(ok);
    EXPECT_EQ(engine::Time::timeScale(), s.gm->globalTimescale);
    EXPECT_FALSE(Shown(overlay));

    // The next time at sea it does not run again.
    s = StartScene(setup);
    // 4 s go past the 3.05 s at which the first run put up its overlay, so a repeat would be
    // caught.
    Play(4.0);
    EXPECT_FALSE(Shown(s.main.onboarding));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(s.gm->pcBase->isControllable);
}

TEST_F(CanvasManagerTest, TheTeleportOnboardingWaitsForAVisitToThePort) {
    SceneSetup setup;
    setup.area = Area::OpenSeaWater;
    setup.canvas.onboarding = true;
    Scene s = StartScene(setup);
    Play(4.0);
    // The key must stay unwritten. If it were set without a visit, the onboarding would count as
    // done and would not run after the player's first visit to the port.
    EXPECT_FALSE(store().HasKey(StorageKeys::kTeleportOnboarding));
    EXPECT_EQ(s.main.onboarding->canvasGroup->alpha, 1.0f) << "left as the scene has it";
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(CanvasManagerTest, TheInventoryButtonOpensAPendingLevelUpRewardFirst) {
    Scene s = Started();
    s.xp->thereIsLevelUpRewardToBeRedeemed = true;
    LogCapture log;
    Press(s.main.inventory);
    const int panel = log.IndexOf("XPCanvas: LevelUpPanel");
    const int menu = log.IndexOf("Switch to view:View2");
    // Both lines must be present before their order is compared. A missing panel line would give a
    // negative index and pass the less-than check on its own.
    ASSERT_GE(panel, 0);
    ASSERT_GE(menu, 0);
    EXPECT_LT(panel, menu);
    EXPECT_TRUE(s.canvas->isUnifiedMenuOpen);

    s.canvas->CloseDownTheUnifiedMenuSystem();
    Play(0.6);
    s.xp->thereIsLevelUpRewardToBeRedeemed = false;
    // A fresh capture, because the first one already holds the panel line of the earlier press.
    LogCapture later;
    Press(s.main.inventory);
    EXPECT_EQ(later.Find("LevelUpPanel"), nullptr);
}

class KeyReceivedTest : public CanvasManagerTest {
protected:
    // Starts a scene with the key view open. The amounts 30 and 12 differ so that a mix-up of wood
    // and food shows, the sound gets a name so that its log line can be found, and the wallet is
    // there to receive the goods. The final 0.35 s finish the fade, since the view's buttons
    // ignore presses before that.
    Scene KeyOffered() {
        SceneSetup setup;
        setup.specifics = true;
        Scene s = Started(setup);
        s.specifics->woodAmountGivenOnKeyReceived = 30;
        s.specifics->foodAmountGivenOnKeyReceived = 12;
        s.fx->keySound = "CashPickup";
        s.gm->playerCarryMultiple = world().CreateGameObject("Wallet")->AddComponent<PlayerCarryMultiple>();
        s.canvas->EnableViewCanvasGroup(ViewIndex::KeyReceived, false, true);
        Play(0.35);
        return s;
    }
};

TEST_F(KeyReceivedTest, TakingTheKeyAloneOpensTheGateAndAddsNothing) {
    Scene s = KeyOffered();
    LogCapture log;
    Press(s.main.keyOnly);
    EXPECT_EQ(log.Count("GateUnlock:OpenGate"), 1);
    EXPECT_EQ(s.canvas->ActiveViewIndex(), ViewIndex::Gameplay);
    EXPECT_NE(log.Find("PlaySoundFX:CashPickup"), nullptr) << "the key sound";
    // The expected 0 also rules out -1, so a profile with an inventory does exist and the key
    // added no goods to it.
    EXPECT_EQ(Inventory("wood"), 0);
    EXPECT_EQ(Inventory("food"), 0);
    EXPECT_TRUE(s.services->CallsOf("ShowRewardedVideo").empty());
    EXPECT_TRUE(s.services->CallsOf("LogResourceAdded").empty());
}

TEST_F(KeyReceivedTest, TheAdAddsTheScenesWoodAndFoodOnceItsRewardComes) {
    Scene s = KeyOffered();
    LogCapture log;
    Press(s.main.keyRv);
    EXPECT_EQ(s.services->CallsOf("ShowRewardedVideo"),
              (std::vector<QEL::ServicesCall>{{"ShowRewardedVideo", {"A", "RV_KeyReceived"}}}));
    EXPECT_EQ(log.Find("GateUnlock:OpenGate"), nullptr) << "nothing happens until the ad rewards";
    EXPECT_EQ(s.canvas->ActiveViewIndex(), ViewIndex::KeyReceived);

    // Stands in for the ad network reporting the reward. Gate, view change and goods all hang on
    // this callback, not on the button press.
    ASSERT_TRUE(s.services->CompleteRewardedVideo());
    EXPECT_EQ(log.Count("GateUnlock:OpenGate"), 1);
    EXPECT_EQ(s.canvas->ActiveViewIndex(), ViewIndex::Gameplay);
    EXPECT_EQ(Inventory("wood"), 30);
    EXPECT_EQ(Inventory("food"), 12);
    EXPECT_EQ(s.services->CallsOf("LogResourceAdded"),
              (std::vector<QEL::ServicesCall>{{"LogResourceAdded", {"Wood", "30", "RV", "KeyReceived"}},
                                              {"LogResourceAdded", {"Food", "12", "RV", "KeyReceived"}}}));
    EXPECT_FALSE(s.services->CompleteRewardedVideo()) << "a reward is granted once";
    EXPECT_EQ(Inventory("wood"), 30);
}

TEST_F(CanvasManagerTest, TheReviveButtonAsksForItsAdAndTheRewardRevives) {
    Scene s = Started();
    s.gm->OnPlayerDied();
    // Dying does not open the death view at once. After 1.4 s the view is active and the world is
    // paused, and the revive button accepts its press.
    Play(1.4);
    ASSERT_EQ(s.canvas->ActiveViewIndex(), ViewIndex::Death);
    ASSERT_FLOAT_EQ(engine::Time::timeScale(), 1e-5f);
    Press(s.main.revive);
    EXPECT_EQ(s.services->CallsOf("ShowRewardedVideo"),
              (std::vector<QEL::ServicesCall>{{"ShowRewardedVideo", {"A", "RV_Revive"}}}));
    EXPECT_EQ(s.canvas->ActiveViewIndex(), ViewIndex::Death) << "no reward yet: the view stays";
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1e-5f);

    LogCapture log;
    ASSERT_TRUE(s.services->CompleteRewardedVideo());
    EXPECT_NE(log.Find("Resurrecting player"), nullptr);
    EXPECT_EQ(s.canvas->ActiveViewIndex(), ViewIndex::Gameplay);
    EXPECT_EQ(engine::Time::timeScale(), s.gm->globalTimescale);
}

TEST_F(CanvasManagerTest, TheConquestShowHidesAndShowsTheHudTogether) {
    Scene s = Started();
    s.canvas->ShowOrHideAllUi(true);
    // Long enough for the fade in either direction. The HUD view and the currency group beside it
    // are separate canvas groups, so both are checked for having moved together.
    Play(0.55);
    EXPECT_EQ(s.main.views[IndexOf(ViewIndex::Gameplay)]->alpha, 0.0f);
    EXPECT_EQ(s.canvas->currencyRightCg->alpha, 0.0f);
    s.canvas->ShowOrHideAllUi(false);
    Play(0.55);
    EXPECT_EQ(s.main.views[IndexOf(ViewIndex::Gameplay)]->alpha, 1.0f);
    EXPECT_EQ(s.canvas->currencyRightCg->alpha, 1.0f);
}

TEST_F(CanvasManagerTest, RefreshCurrenciesShowsTheCarriedAmounts) {
    Scene s = Started();
    s.gm->playerCarryMultiple = world().CreateGameObject("Wallet")->AddComponent<PlayerCarryMultiple>();
    // The test calls no refresh itself: adding to the wallet has to reach the panel on its own.
    // The text and the stored profile are then checked separately, because the display could be
    // right while the save is not.
    s.gm->playerCarryMultiple->AddItem(CarryableType::Cash, 75, nullptr);
    Play(0.55);  // the counter counts up
    const CurrencyPanelUi* cash = s.canvas->currencyPanelsUi[0].get();
    EXPECT_EQ(cash->amountText->text, "75");
    EXPECT_EQ(Inventory("cash"), 75);
}

}  // namespace
}  // namespace gamecore_tests
