// The shipped scenes' main canvases (the first area, the port, the open sea), played headless on a
// portrait 540 × 960 screen with taps where the player would tap: every full-screen view is
// reachable from the HUD or its flow, each closes back to the HUD, the screens pause the world as
// they should, the HUD reads the profile, and every scene has a way on to another.

#include "tests/game/core/GameSceneFixture.h"

#include "engine/input/InputSystem.h"
#include "game/core/records/StorageKeys.h"
#include "game/minigames/GameManager.h"
#include "game/minigames/PoliceCarBase.h"
#include "game/player/carry/PlayerCarryMultiple.h"
#include "game/ui/panels/DebugMode.h"
#include "tests/support/DeveloperRun.h"

namespace gamecore_tests {
namespace {

// Drives whole game scenes frame by frame and checks what the player would see after each tap. The
// fixture owns a world and an input system: Open loads a scene and refreshes canvas_, Tap turns a
// widget's current rectangle into a finger press and release, and Run steps the frames that fades
// and delays need. ExpectShown then compares the canvas manager's idea of the active view with the
// alpha of every view. The parameterised tests get their scene opened in SetUp, while the
// SceneWaysTest cases call Open themselves and must do so before using canvas_.
struct SceneCase {
    const char* scene;
    Area area;
    bool heroWeapons;  // the HUD's weapon buttons (the hero's; none at sea)
};
// GoogleTest finds this by argument-dependent lookup and prints the scene's name for a failing
// case, in place of the struct's raw bytes.
void PrintTo(const SceneCase& c, std::ostream* out) { *out << c.scene; }

class SceneCanvasFixture : public GameSceneFixture {
protected:
    // The base fixture comes first, and the world before the input system, which is built on a
    // reference to it. The screen size is set before any scene opens, because taps are aimed in
    // screen coordinates.
    void SetUp() override {
        GameSceneFixture::SetUp();
        world_ = std::make_unique<engine::World>();
        input_ = std::make_unique<engine::InputSystem>(*world_);
        engine::Input::SetScreenSize({540, 960});
    }
    // Time scale and input state are static, so a test that ends with a menu open would otherwise
    // slow down the next one. The input system goes before the world it refers to.
    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        input_.reset();
        world_.reset();
        engine::Input::Reset();
        GameSceneFixture::TearDown();
    }
    // Loads the scene and plays until the player has control (1 s) and the HUD has faded in.
    void Open(const std::string& scene) {
        engine::SceneManager::LoadScene(scene);
        world_->Step(kFrame);
        ASSERT_EQ(engine::SceneManager::GetActiveScene().name, scene);
        Run(1.2);
        canvas_ = CanvasManager::Instance();
        ASSERT_NE(canvas_, nullptr);
    }
    // Rounds to the nearest whole number of frames, so a quotient that lands a hair under an
    // integer doesn't lose a frame. The count ignores the time scale: a paused world is stepped
    // just as many times.
    void Run(double seconds) {
        for (long i = 0; i < std::lround(seconds / kFrame); ++i) world_->Step(kFrame);
    }
    // A tap on the centre of the widget as it is on screen now, then the fades' time.
    void Tap(const engine::Component* widget) {
        // Tab and CloseButtonOf return null when they find nothing, and this is where such a miss
        // is reported.
        ASSERT_NE(widget, nullptr);
        const engine::RectTransform* rect = widget->GetComponent<engine::RectTransform>();
        ASSERT_NE(rect, nullptr);
        const glm::vec2 at = rect->screenRect().center();
        // Press and release each get a frame of their own, so the input system sees the finger
        // down in one step and up in a later one.
        engine::Input::PressFinger(0, at);
        world_->Step(kFrame);
        engine::Input::ReleaseFinger(0);
        world_->Step(kFrame);
        Run(0.6);
    }
    // Skips empty references and gives the Button sitting on the same object as the first tab of
    // this type, or null if there is none.
    engine::Button* Tab(MenuButtonType type) const {
        for (const engine::Ref<MenuButton>& tab : canvas_->menuButtons)
            if (tab && tab->mbType == type) return tab->GetComponent<engine::Button>();
        return nullptr;
    }
    // Looks for a child named "Close" under the view itself, so each view tested this way needs
    // its own; null if it has none.
    engine::Button* CloseButtonOf(ViewIndex view) const {
        engine::Transform* close = canvas_->View(view)->transform().Find("Close");
        return close != nullptr ? close->gameObject().GetComponent<engine::Button>() : nullptr;
    }
    // The true argument includes inactive objects, so the panel is found while it is hidden as
    // well.
    DebugMode* DeveloperPanel() const { return engine::Object::FindObjectOfType<DebugMode>(true); }
    // The alphas are compared exactly: the wanted view must be at 1 and every other at 0, so a
    // fade still under way fails here. Run long enough before calling it.
    void ExpectShown(ViewIndex view) const {
        EXPECT_EQ(canvas_->ActiveViewIndex(), view);
        for (int i = 0; i < static_cast<int>(canvas_->allViewsCG.size()); ++i)
            EXPECT_EQ(canvas_->allViewsCG[static_cast<size_t>(i)]->alpha, i == IndexOf(view) ? 1.0f : 0.0f)
                << "view " << i;
    }
    std::string ActiveScene() const { return engine::SceneManager::GetActiveScene().name; }

    // As a member it is set up before SetUp runs and, being declared ahead of world_, is undone
    // after the world is gone. The developer setting therefore holds for every scene the test
    // loads.
    testing_support::DeveloperRun developer_;  // the DEV button and its panel (a player's run has neither)
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::InputSystem> input_;
    // Not owned: it belongs to the scene last opened through Open. After a button has led to
    // another scene, use CanvasManager::Instance() or call Open again.
    CanvasManager* canvas_ = nullptr;
};

// The fixture already derives from a GoogleTest class, so the parameter comes in through
// WithParamInterface. That leaves SceneCanvasFixture free for the plain TEST_F cases.
class SceneCanvasTest : public SceneCanvasFixture, public ::testing::WithParamInterface<SceneCase> {
protected:
    // The fixture's SetUp must come first, since Open steps world_. A fatal failure inside Open
    // during SetUp keeps the test body from running on a missing canvas.
    void SetUp() override {
        SceneCanvasFixture::SetUp();
        Open(GetParam().scene);
    }
};

TEST_P(SceneCanvasTest, TheSceneHoldsEveryViewAndTheHudWidgetsOthersRead) {
    ASSERT_EQ(canvas_->allViewsCG.size(), 11u);
    for (int i = 0; i < 11; ++i) EXPECT_NE(canvas_->View(static_cast<ViewIndex>(i)), nullptr) << "view " << i;
    const DebugMode* panel = DeveloperPanel();
    ASSERT_NE(panel, nullptr);
    bool panelIsAView = false;
    // The views are canvas groups and the panel is a DebugMode, so the two are matched by the game
    // object they share.
    for (const auto& v : canvas_->allViewsCG) panelIsAView = panelIsAView || &v->gameObject() == &panel->gameObject();
    EXPECT_TRUE(panelIsAView) << "else going back to the HUD would leave the developer panel up";
    EXPECT_TRUE(canvas_->joyStick && canvas_->circleKnobCanvasGroup && canvas_->currencyRightCg && canvas_->currencyUpCg);
    EXPECT_TRUE(canvas_->wholeCanvasCG && canvas_->currencyCg) << "CurrencyUiParent got its group";
    EXPECT_EQ(canvas_->currencyPanelsUi.size(), 10u);
    EXPECT_EQ(canvas_->weaponButtons.size(), GetParam().heroWeapons ? 3u : 0u);
    EXPECT_EQ(canvas_->menuButtons.size(), 5u);
    EXPECT_NE(SettingsMenu::Instance(), nullptr);
    ExpectShown(ViewIndex::Gameplay);
}

TEST_P(SceneCanvasTest, TheHudReadsTheProfileAndDrawsItsJoystickRound) {
    XPCanvas* xp = XPCanvas::Instance();
    ASSERT_NE(xp, nullptr);
    EXPECT_EQ(xp->expText->text, "0/40") << "a first run's experience within level 1";
    EXPECT_EQ(xp->levelText->text, "1");
    EXPECT_EQ(xp->xpSlider->normalizedValue(), 0.0f);
    EXPECT_EQ(xp->xpSliderCg->alpha, 1.0f);

    // The gems go in through the player's carry, not through the counters, so the check below
    // covers the path from a pickup to the HUD's text.
    QELGameManager::Instance()->playerCarryMultiple->AddItem(CarryableType::Gems, 25, nullptr);
    Run(0.55);
    const std::map<CarryableType, std::string> icons = {{CarryableType::Cash, "icon_cash"},
                                                        {CarryableType::Keys, "icon_skulls"},
                                                        {CarryableType::Gems, "icon_gems"},
                                                        {CarryableType::Wood, "icon_wood"},
                                                        {CarryableType::Food, "icon_food"}};
    for (const engine::Ref<CurrencyPanelUi>& counter : canvas_->currencyPanelsUi) {
        SCOPED_TRACE(counter->gameObject().name());
        // at() throws for a type that isn't in the map, so a counter of an unlisted type fails the
        // test. Ten counters over five types means some types are shown more than once.
        EXPECT_EQ(counter->image->sprite, icons.at(counter->carryableType));
        EXPECT_EQ(counter->amountText->text, counter->carryableType == CarryableType::Gems ? "25" : "0");
    }

    // The joystick takes presses over the whole screen; its pad (the knob the controllers show)
    // is round.
    const engine::Joystick* stick = canvas_->joyStick.get();
    const engine::CanvasGroup* pad = canvas_->circleKnobCanvasGroup.get();
    ASSERT_TRUE(stick != nullptr && pad != nullptr);
    EXPECT_EQ(stick->GetComponent<engine::Image>(), nullptr) << "the area draws nothing";
    const engine::Image* padImage = pad->GetComponent<engine::Image>();
    ASSERT_NE(padImage, nullptr);
    EXPECT_EQ(padImage->sprite, "circle");
    EXPECT_EQ(pad->transform().Find("Ring")->gameObject().GetComponent<engine::Image>()->sprite, "ring");
    ASSERT_TRUE(stick->handle);
    EXPECT_EQ(stick->handle->GetComponent<engine::Image>()->sprite, "circle");
    EXPECT_TRUE(stick->handle->transform().IsChildOf(pad->transform())) << "the knob rides on the pad";
}

TEST_P(SceneCanvasTest, TheUnifiedMenuReachesItsThreeViewsAndClosesBackToTheHud) {
    Tap(canvas_->openInventoryButton.get());
    ExpectShown(ViewIndex::Inventory);
    // The menu slows the world to 1e-7 and doesn't stop it. At that pace Tap's 0.6 s amounts to
    // 6e-8 s of scaled time, so the tab changes below complete only if their fades run on unscaled
    // time.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1e-7f);
    // The lit tab depends on the scene, but the view is the same: the Player tab tapped further
    // down leads to Inventory at sea too.
    const MenuButtonType ownTab = GetParam().area == Area::OpenSeaWater ? MenuButtonType::Weapons : MenuButtonType::Player;
    EXPECT_TRUE(Tab(ownTab)->transform().Find("On")->gameObject().activeSelf()) << "the skins of the player in use";
    EXPECT_EQ(XPCanvas::Instance()->xpSliderCg->alpha, 0.0f) << "no XP bar over the menu";
    Tap(Tab(MenuButtonType::Gems));
    ExpectShown(ViewIndex::GemShop);
    Tap(Tab(MenuButtonType::Quests));
    ExpectShown(ViewIndex::QuestsAndChests);
    Tap(Tab(MenuButtonType::Player));
    ExpectShown(ViewIndex::Inventory);
    Tap(CloseButtonOf(ViewIndex::Inventory));
    ExpectShown(ViewIndex::Gameplay);
    EXPECT_FALSE(canvas_->isUnifiedMenuOpen);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(XPCanvas::Instance()->xpSliderCg->alpha, 1.0f);

    // Closes the menu from the other two views as well, reopening it each time. Quests and Chests
    // are separate tabs that lead to the same QuestsAndChests view.
    for (MenuButtonType tab : {MenuButtonType::Gems, MenuButtonType::Chests}) {
        Tap(canvas_->openInventoryButton.get());
        Tap(Tab(tab));
        const ViewIndex view = tab == MenuButtonType::Gems ? ViewIndex::GemShop : ViewIndex::QuestsAndChests;
        ExpectShown(view);
        Tap(CloseButtonOf(view));
        ExpectShown(ViewIndex::Gameplay);
    }
}

TEST_P(SceneCanvasTest, TheDeveloperPanelOpensFromTheHudAndGoesBack) {
    Tap(canvas_->debugViewBtn.get());
    const DebugMode* panel = DeveloperPanel();
    // The panel is found by its type and matched against the active group, so this check doesn't
    // depend on its place among the views.
    EXPECT_EQ(canvas_->activeCg.get(), panel->GetComponent<engine::CanvasGroup>());
    EXPECT_EQ(panel->GetComponent<engine::CanvasGroup>()->alpha, 1.0f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1e-5f);
    Tap(canvas_->backButtonDebugView.get());
    ExpectShown(ViewIndex::Gameplay);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_P(SceneCanvasTest, TheSettingsPanelOpensFromTheHudAndFromTheMenuAndCloses) {
    SettingsMenu* settings = SettingsMenu::Instance();
    Tap(canvas_->settingsButtonOnGameplayView.get());
    // The settings have a canvas group of their own, so their alpha is checked here and not the
    // active view.
    EXPECT_EQ(settings->cg->alpha, 1.0f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1e-7f);
    for (const engine::Ref<SettingsMenuToggle>& toggle : settings->settingsMenuToggles)
        EXPECT_TRUE(toggle->toggle->isOn()) << "a first run has every setting on";
    Tap(settings->button.get());
    EXPECT_EQ(settings->cg->alpha, 0.0f);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    Tap(canvas_->openInventoryButton.get());
    Tap(canvas_->settingsButtonInventoryView.get());
    EXPECT_EQ(settings->cg->alpha, 1.0f);
    Tap(settings->button.get());
    EXPECT_EQ(settings->cg->alpha, 0.0f);
    ExpectShown(ViewIndex::Inventory);  // the menu is still there behind it
}

TEST_P(SceneCanvasTest, TheKeyAndDeathViewsCloseThroughTheirOwnButtons) {
    canvas_->EnableViewCanvasGroup(ViewIndex::KeyReceived, false, true);  // as the boss chest does
    Run(0.4);
    ExpectShown(ViewIndex::KeyReceived);
    Tap(canvas_->onKeyReceivedGetKeyOnlyButton.get());
    ExpectShown(ViewIndex::Gameplay);

    QELGameManager::Instance()->OnPlayerDied();
    // 1.4 s after the death the view is up with its home-port button still hidden. The further 2.5
    // s below, 3.9 s in all, bring the button back so that it can be tapped.
    Run(1.4);
    ExpectShown(ViewIndex::Death);
    EXPECT_FALSE(canvas_->onDieHomePortButton->gameObject().activeInHierarchy());
    Run(2.5);  // the home-port button comes back
    Tap(canvas_->onDieReviveRvButton.get());
    EXPECT_EQ(QEL::ServicesManager::Instance(), nullptr) << "the scene alone has no services facade";
    // With no services to answer, the revive button changes nothing: the death view stays up and
    // the home port is still the way out.
    ExpectShown(ViewIndex::Death);
    Tap(canvas_->onDieHomePortButton.get());
    EXPECT_EQ(ActiveScene(), "QvGame_Port");
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// The name generator drops the seven characters of "QvGame_", which leaves LVL1, Port and OpenSea
// as test names. A scene name shorter than that would make substr throw.
INSTANTIATE_TEST_SUITE_P(Scenes, SceneCanvasTest,
                         ::testing::Values(SceneCase{"QvGame_LVL1", Area::Area1, true},
                                           SceneCase{"QvGame_Port", Area::Port, true},
                                           SceneCase{"QvGame_OpenSea", Area::OpenSeaWater, false}),
                         [](const auto& info) { return std::string(info.param.scene).substr(7); });

using SceneWaysTest = SceneCanvasFixture;

TEST_F(SceneWaysTest, TheTeleportButtonShowsWhereItLeadsSomewhere) {
    const std::pair<const char*, bool> cases[] = {{"QvGame_LVL1", false}, {"QvGame_Port", false}, {"QvGame_OpenSea", true}};
    for (const auto& [scene, shown] : cases) {
        SCOPED_TRACE(scene);
        Open(scene);
        EXPECT_EQ(canvas_->teleportButton->gameObject().activeInHierarchy(), shown);
    }
    // The flag must be in the store before the scene is loaded again. The same scene opened
    // without it in the loop above, where the button was hidden.
    store().SetInt(StorageKeys::BossKilled(Area::Area1), 1);
    Open("QvGame_LVL1");
    EXPECT_TRUE(canvas_->teleportButton->gameObject().activeInHierarchy()) << "once the first boss is beaten";
}

TEST_F(SceneWaysTest, EveryScenePlayedHasAWayOnThroughItsHud) {
    // Each scene leads on: the teleport home from the sea, the developer panel's jumps everywhere.
    struct Way {
        const char* from;
        engine::Ref<engine::Button> DebugMode::*jump;  // null: the teleport button
        const char* to;
    };
    // Three scenes give six ordered pairs, and each pair has its row, so no scene is a dead end
    // and none is out of reach.
    const Way ways[] = {{"QvGame_LVL1", &DebugMode::loadScenePortButton, "QvGame_Port"},
                        {"QvGame_LVL1", &DebugMode::loadSceneOpenSeaButton, "QvGame_OpenSea"},
                        {"QvGame_Port", &DebugMode::loadSceneOpenSeaButton, "QvGame_OpenSea"},
                        {"QvGame_Port", &DebugMode::loadScene1Button, "QvGame_LVL1"},
                        {"QvGame_OpenSea", nullptr, "QvGame_Port"},
                        {"QvGame_OpenSea", &DebugMode::loadScene1Button, "QvGame_LVL1"}};
    for (const Way& way : ways) {
        SCOPED_TRACE(std::string(way.from) + " to " + way.to);
        Open(way.from);
        if (way.jump == nullptr) {
            Tap(canvas_->teleportButton.get());
        } else {
            Tap(canvas_->debugViewBtn.get());
            // The member pointer is applied to the panel of the scene now loaded. A button's
            // address kept in the table would belong to a single load of a single scene.
            Tap((DeveloperPanel()->*way.jump).get());
        }
        Run(0.1);
        EXPECT_EQ(ActiveScene(), way.to);
        // Read afresh because canvas_ still refers to the scene just left.
        ASSERT_NE(CanvasManager::Instance(), nullptr);
        Run(1.2);
        // Five of the six ways leave from the developer panel, which had slowed time to 1e-5, so
        // the next scene has to start with that undone.
        EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "the next scene plays at its normal pace";
        EXPECT_EQ(CanvasManager::Instance()->ActiveViewIndex(), ViewIndex::Gameplay);
    }
}

TEST_F(SceneWaysTest, TheDeveloperPanelEntersEachMinigameWhichThenPlaysAtItsNormalPace) {
    struct Jump {
        const char* from;
        engine::Ref<engine::Button> DebugMode::*jump;
        const char* to;
    };
    const Jump jumps[] = {{"QvGame_LVL1", &DebugMode::loadScene2Button, "QvGame_PoliceChase"},
                          {"QvGame_Port", &DebugMode::loadScene3Button, "QvGame_PoliceDodge"},
                          {"QvGame_OpenSea", &DebugMode::loadScene2Button, "QvGame_PoliceChase"}};
    for (const Jump& jump : jumps) {
        SCOPED_TRACE(std::string(jump.from) + " to " + jump.to);
        Open(jump.from);
        Tap(canvas_->debugViewBtn.get());
        Tap((DeveloperPanel()->*jump.jump).get());
        Run(0.1);
        ASSERT_EQ(ActiveScene(), jump.to);
        const PoliceCarBase* car = GameManager::PlayerCar();
        ASSERT_NE(car, nullptr);
        const float startZ = car->transform().position().z;
        Run(1.0);
        EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "the panel's pause does not follow into the minigame";
        // Up the road is towards smaller z: a car starting at 0 must be past -10 after one second
        // of frames.
        EXPECT_LT(car->transform().position().z, startZ - 10.0f) << "the police car drives up the road";
        const GameManager* gm = GameManager::Find("test");
        ASSERT_NE(gm, nullptr);
        EXPECT_FALSE(gm->_lose);
        EXPECT_FALSE(gm->_win);
    }
}

TEST_F(SceneWaysTest, AtSeaAfterThePortTheOnboardingPointsAtTheTeleportButtonOnce) {
    // The port is opened first because the hint belongs to the first arrival at sea after it; the
    // same pair of loads is repeated below to show that it doesn't return.
    Open("QvGame_Port");
    Open("QvGame_OpenSea");
    OnboardingCanvas* overlay = engine::Object::FindObjectOfType<OnboardingCanvas>(true);
    ASSERT_NE(overlay, nullptr);
    // Open has already played 1.2 s, so this makes 3.6 s, past the 3 s at which the overlay shows.
    Run(2.4);  // 1 s after the start it holds the player, 2 s later it shows
    EXPECT_EQ(overlay->canvasGroup->alpha, 1.0f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1e-6f);
    // The hole in the overlay must sit over the teleport button, centre on centre, to within half
    // a pixel on each axis.
    const glm::vec2 hole = overlay->circularUnmasker->screenRect().center();
    const glm::vec2 button = canvas_->teleportButton->GetComponent<engine::RectTransform>()->screenRect().center();
    EXPECT_NEAR(hole.x, button.x, 0.5f);
    EXPECT_NEAR(hole.y, button.y, 0.5f);
    Tap(overlay->onboardingCanvasButton.get());
    EXPECT_FALSE(overlay->gameObject().activeInHierarchy());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    Open("QvGame_Port");
    Open("QvGame_OpenSea");
    // 4.2 s with Open's share, again past the 3 s mark, so a hint that was due would be up by now.
    Run(3.0);
    // The overlay is looked up again since the earlier pointer belongs to a scene that has been
    // replaced, and inactive objects are included because hidden is the expected state.
    EXPECT_FALSE(engine::Object::FindObjectOfType<OnboardingCanvas>(true)->gameObject().activeInHierarchy());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace gamecore_tests
