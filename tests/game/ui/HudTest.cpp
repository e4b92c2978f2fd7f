// What the HUD reads: the currency counters count to what the player carries and show their
// currency's icon, the XP bar shows the progress within the level, the boost buttons show their
// timers, and the XP bar is not drawn over the full-screen views.

#include "tests/game/core/GameSceneFixture.h"

#include "game/player/carry/PlayerCarryMultiple.h"

namespace gamecore_tests {
namespace {

// Checks the HUD by seeding a profile, starting a scene from it, letting time pass with Play and
// reading the texts, sprites and alphas that result. Carrying seeds an amount before the start,
// while Wallet adds the component through which a test changes that amount during play. Counters,
// the XP bar and the panels change over time, so a test stops part-way to see movement or plays
// past the end to see the final value. Press skips a button that doesn't accept presses without
// failing, so such a press shows up just as a missing effect.
void Press(engine::Button* button) {
    ASSERT_NE(button, nullptr);
    if (button->AcceptsPress()) button->OnPointerClick(engine::PointerEvent{});
}

class HudTest : public GameSceneFixture {
protected:
    // The time scale is global, and the settings test ends with it at 0.8, so it goes back to 1
    // for the next test.
    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        GameSceneFixture::TearDown();
    }
    // The profile keeps amounts as text, hence the conversion. The item is in place before the
    // scene starts, so the counter finds it there.
    static SceneSetup Carrying(const std::string& key, int amount) {
        SceneSetup setup;
        setup.firstRun.inventory->items.push_back({key, std::to_string(amount), {}});
        return setup;
    }
    // Needed before a test can call AddItem. Amounts already in the profile still count: 10
    // carried and 5 added make 15.
    static PlayerCarryMultiple* Wallet(Scene& s) {
        s.gm->playerCarryMultiple = engine::GameObject::Create("Wallet")->AddComponent<PlayerCarryMultiple>();
        return s.gm->playerCarryMultiple.get();
    }
    // std::stoi throws on text that doesn't start with a number, so call this once the counter
    // shows one.
    static int Shown(const CurrencyPanelUi& counter) { return std::stoi(counter.amountText->text); }
};

TEST_F(HudTest, CountersCountUpToTheCarriedAmountFromTheFirstFrame) {
    Scene s = StartScene(Carrying("cash", 120));
    const CurrencyPanelUi& cash = *s.canvas->currencyPanelsUi[0];
    // 0.25 s falls inside the count and the further 0.3 s passes its end, so the strict bounds
    // below see a number on its way.
    Play(0.25);
    EXPECT_GT(Shown(cash), 0);
    EXPECT_LT(Shown(cash), 120);
    Play(0.3);
    EXPECT_EQ(cash.amountText->text, "120");
    EXPECT_EQ(cash.image->sprite, "icon_cash");
}

TEST_F(HudTest, AChangeDuringACountRestartsItFromTheNumberShown) {
    Scene s = StartScene(Carrying("cash", 10));
    Play(0.6);
    const CurrencyPanelUi& cash = *s.canvas->currencyPanelsUi[0];
    ASSERT_EQ(cash.amountText->text, "10");
    PlayerCarryMultiple* wallet = Wallet(s);

    wallet->AddItem(CarryableType::Cash, 5, nullptr);
    Play(0.2);
    // The count towards 15 is still running here, which is what makes the next AddItem an
    // interruption.
    const int midway = Shown(cash);
    EXPECT_GT(midway, 10);
    EXPECT_LT(midway, 15);
    wallet->AddItem(CarryableType::Cash, 100, nullptr);
    // From here the count runs from `midway` to 115, never back down, and ends there.
    int last = midway;
    // 36 frames of 1/60 s are 0.6 s, long enough for the restarted count to finish.
    for (int frame = 0; frame < 36; ++frame) {
        Play(1.0 / 60);
        // Equal is allowed because the text holds whole numbers and stays at 115 once the count is
        // done.
        ASSERT_GE(Shown(cash), last);
        last = Shown(cash);
    }
    EXPECT_EQ(cash.amountText->text, "115");
    std::optional<Player> saved = StoredProfile();
    ASSERT_TRUE(saved && saved->inventory);
    // The cash item seeded by Carrying is raised in place: 10 + 5 + 100 = 115.
    EXPECT_EQ(saved->inventory->items[0].value, "115");
}

TEST_F(HudTest, EachCounterShowsItsCurrencysIconAndAmount) {
    struct Case {
        CarryableType type;
        const char* key;
        const char* icon;  // null: the icon stays as the scene has it
        const char* shown;
    };
    // The chest row has no key, so nothing is seeded for it and its counter has to run down from 5
    // to 0.
    const Case cases[] = {{CarryableType::Cash, "cash", "icon_cash", "7"},  {CarryableType::Keys, "skulls", "icon_skulls", "3"},
                          {CarryableType::Gems, "gems", "icon_gems", "12"}, {CarryableType::Wood, "wood", "icon_wood", "40"},
                          {CarryableType::Food, "food", "icon_food", "9"},  {CarryableType::Chest, nullptr, nullptr, "0"}};
    SceneSetup setup;
    for (const Case& c : cases)
        if (c.key) setup.firstRun.inventory->items.push_back({c.key, c.shown, {}});
    Scene s = StartScene(setup);
    // One counter serves all the rows by changing its type, which is why UpdateData is called by
    // hand each time.
    CurrencyPanelUi& counter = *s.canvas->currencyPanelsUi[0];
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        counter.carryableType = c.type;
        // A marker sprite shows whether UpdateData replaced the icon or left it. The starting 5
        // makes some rows count up, as cash to 7, and others down, as skulls to 3.
        counter.image->sprite = "placed";
        counter.amountText->text = "5";
        counter.UpdateData();
        Play(0.55);
        EXPECT_EQ(counter.amountText->text, c.shown);
        EXPECT_EQ(counter.image->sprite, c.icon ? c.icon : "placed");
    }
}

TEST_F(HudTest, ACounterShowingNoNumberCountsFromZeroAndSaysSo) {
    Scene s = StartScene(Carrying("cash", 30));
    Play(0.6);
    CurrencyPanelUi& cash = *s.canvas->currencyPanelsUi[0];
    cash.amountText->text = "lots";
    LogCapture log;
    cash.UpdateData();
    EXPECT_EQ(log.Errors().size(), 1u);
    Play(0.05);
    // Reading the number also proves that "lots" is gone, since std::stoi would throw on it.
    EXPECT_LT(Shown(cash), 30);
    Play(0.5);
    EXPECT_EQ(cash.amountText->text, "30");
}

// The shipped level table: level 1 covers 0..40, level 3 covers 90..150.
struct XpCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    int level;
    int exp;
    // Experience gained within the level over the level's span: at level 3 with 105 it is 105 - 90
    // = 15 over 150 - 90 = 60, a fill of 0.25.
    const char* expText;
    const char* levelText;
    float fill;  // the slider's fill, 0..1
};
// GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const XpCase& c, std::ostream* out) { *out << c.name; }

class XpBarTest : public HudTest, public ::testing::WithParamInterface<XpCase> {};

TEST_P(XpBarTest, ShowsTheExperienceWithinTheLevel) {
    const XpCase& c = GetParam();
    SceneSetup setup;
    setup.firstRun.playerLevel = c.level;
    setup.firstRun.playerExp = c.exp;
    Scene s = StartScene(setup);
    Play(0.6);  // the slider moves over 0.5 s
    EXPECT_EQ(s.xp->expText->text, c.expText);
    EXPECT_EQ(s.xp->levelText->text, c.levelText);
    EXPECT_NEAR(s.xp->xpSlider->normalizedValue(), c.fill, 1e-4f);
    EXPECT_NEAR(s.xp->xpSlider->fillRect->anchorMax.x, c.fill, 1e-4f) << "the drawn fill follows the value";
}

// The last two rows pin the top of the table: levels 20 and 25 both read "MAX LEVEL" at level 20
// with a full bar.
INSTANTIATE_TEST_SUITE_P(Levels, XpBarTest,
                         ::testing::Values(XpCase{"NewPlayer", 1, 0, "0/40", "1", 0.0f},
                                           XpCase{"MidLevel3", 3, 105, "15/60", "3", 0.25f},
                                           XpCase{"Level20", 20, 6500, "MAX LEVEL", "20", 1.0f},
                                           XpCase{"TopRow", 25, 16000, "MAX LEVEL", "20", 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudTest, TheXpBarFollowsALevelUp) {
    Scene s = StartScene();
    Play(0.6);
    // 50 - 40 leaves 10 in level 2, which spans 40 to 90, so the bar reads 10/50 and fills to 0.2.
    s.profile->AddExp(50);  // past level 1's 40
    Play(0.6);
    EXPECT_EQ(s.profile->player.playerLevel, 2);
    EXPECT_EQ(s.xp->levelText->text, "2");
    EXPECT_EQ(s.xp->expText->text, "10/50");
    EXPECT_NEAR(s.xp->xpSlider->normalizedValue(), 0.2f, 1e-4f);
}

TEST_F(HudTest, TheXpBarIsHiddenWhileAFullScreenViewIsUpAndComesBackWithTheHud) {
    Scene s = StartScene();
    Play(1.2);
    engine::CanvasGroup* bar = s.xp->xpSliderCg.get();
    ASSERT_EQ(bar->alpha, 1.0f);
    // The developer panel is known by a plain index, hence the cast. The loop returns to the
    // gameplay view after each entry, so every view starts from a visible bar.
    const ViewIndex views[] = {ViewIndex::KeyReceived, ViewIndex::Death, ViewIndex::QuestsAndChests,
                               static_cast<ViewIndex>(ui_tests::kDeveloperPanelView)};
    for (ViewIndex view : views) {
        SCOPED_TRACE(ViewIndexName(view));
        s.canvas->EnableViewCanvasGroup(view, false, true);
        Play(0.35);
        EXPECT_EQ(bar->alpha, 0.0f);
        s.canvas->EnableViewCanvasGroup(ViewIndex::Gameplay, false, true);
        Play(0.35);
        EXPECT_EQ(bar->alpha, 1.0f);
    }

    // Through the unified menu, opened and closed by the player.
    Press(s.main.inventory);
    Play(0.35);
    EXPECT_EQ(bar->alpha, 0.0f);
    EXPECT_EQ(s.xp->cg->alpha, 1.0f) << "only the bar goes: the canvas keeps room for the reward panel";
    s.canvas->CloseDownTheUnifiedMenuSystem();
    Play(0.6);
    EXPECT_EQ(bar->alpha, 1.0f);
}

TEST_F(HudTest, TheBoostButtonsShowTheirTimersAndPressTheirBoosts) {
    SceneSetup setup;
    setup.canvas.boosts = true;
    Scene s = StartScene(setup);
    Play(0.1);
    const ui_tests::MainCanvas& m = s.main;
    EXPECT_EQ(m.doubleCoins.timeLeft->text, "05:00") << "the template's duration while inactive";
    EXPECT_TRUE(m.doubleCoins.inactiveLook->activeSelf());
    EXPECT_FALSE(m.doubleCoins.activeLook->activeSelf());
    EXPECT_EQ(m.powerMode.timeLeft->text, "00:30");

    // A running boost shows the time its task has left.
    m.doubleCoinsBoost->isActive = true;
    m.doubleCoinsBoost->activeGameTask = GameTask::FromTemplate(m.doubleCoinsBoost->templateGameTask);
    // 300 - 12.5 leaves 287.5 s, shown as 04:47. The half second keeps the text the same even if
    // the frame played next is counted too.
    m.doubleCoinsBoost->activeGameTask->currentTaskTime = 12.5;
    Play(1.0 / 60);
    EXPECT_EQ(m.doubleCoins.timeLeft->text, "04:47");
    EXPECT_TRUE(m.doubleCoins.activeLook->activeSelf());
    EXPECT_FALSE(m.doubleCoins.inactiveLook->activeSelf());
    EXPECT_EQ(m.powerMode.timeLeft->text, "00:30") << "the other boost is not running";

    // The running double-coins boost asks for no second ad.
    LogCapture log;
    Press(m.doubleCoins.button);
    Press(m.powerMode.button);
    // Covers both presses: neither the running boost nor the power mode asked for an ad.
    EXPECT_TRUE(s.services->CallsOf("ShowRewardedVideo").empty());
    EXPECT_EQ(log.Count("PowerMode:TurnOn"), 1);
    EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
}

TEST_F(HudTest, WithoutTheBoostsTheirButtonsStayAsPlacedAndSayWhatIsMissing) {
    Scene s = StartScene();
    Play(0.1);
    // The text the canvas builder placed, and below it a look that nothing has switched off.
    EXPECT_EQ(s.main.doubleCoins.timeLeft->text, "--:--");
    EXPECT_TRUE(s.main.doubleCoins.activeLook->activeSelf());
    LogCapture log;
    Press(s.main.powerMode.button);
    // Fatal, because the next line indexes the list.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("no PowerMode"), std::string::npos);
}

TEST(BoostTimerText, ReadsMinutesAndSecondsOfTheHour) {
    // Fractions are cut, so 299.9 gives 04:59, but a value a hair under a whole second counts as
    // that second. 3725 s is 1 h 2 min 5 s and the hour is dropped, giving 02:05. Negative time
    // reads as zero.
    const std::pair<double, const char*> cases[] = {
        {300.0, "05:00"}, {299.9, "04:59"}, {290.0 - 1e-9, "04:50"}, {59.0, "00:59"},
        {3725.0, "02:05"}, {0.0, "00:00"},  {-3.0, "00:00"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(BoostButtons::MinutesAndSeconds(seconds), text) << seconds;
}

TEST_F(HudTest, TheSettingsPanelOpensOverThePausedWorldAndItsCloseButtonRestoresThePace) {
    Scene s = StartScene();
    Play(1.2);
    // A pace other than 1 tells restoring the game's own scale from resetting it to the default.
    s.gm->globalTimescale = 0.8f;
    engine::CanvasGroup* panel = s.main.settings->cg.get();
    EXPECT_EQ(panel->alpha, 0.0f);
    EXPECT_FALSE(panel->blocksRaycasts);
    Press(s.main.settingsInGame);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1e-7f);
    // The world is all but stopped here, yet the panel reaches full alpha, so its change must not
    // depend on the scaled time.
    Play(0.55);
    EXPECT_EQ(panel->alpha, 1.0f);
    EXPECT_TRUE(panel->interactable);
    Press(s.main.settingsClose);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.8f);
    Play(0.55);
    EXPECT_EQ(panel->alpha, 0.0f);
    EXPECT_FALSE(panel->interactable);
}

TEST_F(HudTest, ASettingFlippedIsAppliedSavedAndShownOnTheNextStart) {
    SceneSetup setup;
    Scene s = StartScene(setup);
    auto* haptics = engine::GameObject::Create("Haptics")->AddComponent<HapticsManager>();
    Play(0.1);
    SettingsMenuToggle* sfx = s.main.settingToggles[static_cast<int>(MenuSetting::SFX)];
    SettingsMenuToggle* vibration = s.main.settingToggles[static_cast<int>(MenuSetting::Vibration)];
    ASSERT_TRUE(sfx->toggle->isOn());
    LogCapture log;
    // The change goes through the toggle itself, so what follows comes from its change handling
    // and no extra save call.
    sfx->toggle->SetIsOn(false);
    vibration->toggle->SetIsOn(false);
    EXPECT_NE(log.Find("Set to false <color=green>SFX</color>"), nullptr);
    EXPECT_FALSE(haptics->isHapticOn);
    std::optional<Player> saved = StoredProfile();
    ASSERT_TRUE(saved && saved->gameSettings);
    EXPECT_FALSE(saved->gameSettings->isSFX);
    EXPECT_FALSE(saved->gameSettings->isHapticOn);
    // Music was not touched, so saving the other two settings must leave it on.
    EXPECT_TRUE(saved->gameSettings->isMusicOn);

    // The toggles fetched above belong to the earlier scene; from here on they are looked up
    // again.
    s = StartScene(setup);  // the next launch reads the saved profile
    Play(0.1);
    EXPECT_FALSE(s.main.settingToggles[static_cast<int>(MenuSetting::SFX)]->toggle->isOn());
    EXPECT_TRUE(s.main.settingToggles[static_cast<int>(MenuSetting::Music)]->toggle->isOn());
}

}  // namespace
}  // namespace gamecore_tests
