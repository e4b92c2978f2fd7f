// The shipped first area's main canvas, played headless on a portrait 540 × 960 screen with taps
// where the player would tap: every full-screen view is reachable from the HUD or its flow, each
// closes back to the HUD, and the screens pause the world as they should.

#include "tests/game/core/GameSceneFixture.h"

#include "engine/input/InputSystem.h"
#include "game/ui/DebugMode.h"

namespace gamecore_tests {
namespace {

class FirstAreaCanvasTest : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        world_ = std::make_unique<engine::World>();
        input_ = std::make_unique<engine::InputSystem>(*world_);
        engine::Input::SetScreenSize({540, 960});
        engine::SceneManager::LoadScene("QvGame_LVL1");
        world_->Step(kFrame);
        ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "QvGame_LVL1");
        Run(1.2);
        canvas_ = CanvasManager::Instance();
        ASSERT_NE(canvas_, nullptr);
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        input_.reset();
        world_.reset();
        engine::Input::Reset();
        GameSceneFixture::TearDown();
    }
    void Run(double seconds) {
        for (long i = 0; i < std::lround(seconds / kFrame); ++i) world_->Step(kFrame);
    }
    // A tap on the centre of the widget as it is on screen now, then the fades' time.
    void Tap(const engine::Component* widget) {
        ASSERT_NE(widget, nullptr);
        const engine::RectTransform* rect = widget->GetComponent<engine::RectTransform>();
        ASSERT_NE(rect, nullptr);
        const glm::vec2 at = rect->screenRect().center();
        engine::Input::PressFinger(0, at);
        world_->Step(kFrame);
        engine::Input::ReleaseFinger(0);
        world_->Step(kFrame);
        Run(0.6);
    }
    engine::Button* Tab(MenuButtonType type) const {
        for (const engine::Ref<MenuButton>& tab : canvas_->menuButtons)
            if (tab && tab->mbType == type) return tab->GetComponent<engine::Button>();
        return nullptr;
    }
    engine::Button* CloseButtonOf(ViewIndex view) const {
        engine::Transform* close = canvas_->View(view)->transform().Find("Close");
        return close != nullptr ? close->gameObject().GetComponent<engine::Button>() : nullptr;
    }
    void ExpectShown(ViewIndex view) const {
        EXPECT_EQ(canvas_->ActiveViewIndex(), view);
        for (int i = 0; i < static_cast<int>(canvas_->allViewsCG.size()); ++i)
            EXPECT_EQ(canvas_->allViewsCG[static_cast<size_t>(i)]->alpha, i == IndexOf(view) ? 1.0f : 0.0f) << "view " << i;
    }

    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::InputSystem> input_;
    CanvasManager* canvas_ = nullptr;
};

TEST_F(FirstAreaCanvasTest, TheSceneHoldsEveryViewAndTheHudWidgetsOthersRead) {
    ASSERT_EQ(canvas_->allViewsCG.size(), 11u);
    for (int i = 0; i < 11; ++i) EXPECT_NE(canvas_->View(static_cast<ViewIndex>(i)), nullptr) << "view " << i;
    const DebugMode* panel = engine::Object::FindObjectOfType<DebugMode>(true);
    ASSERT_NE(panel, nullptr);
    bool panelIsAView = false;
    for (const auto& v : canvas_->allViewsCG) panelIsAView = panelIsAView || &v->gameObject() == &panel->gameObject();
    EXPECT_TRUE(panelIsAView) << "else going back to the HUD would leave the developer panel up";
    EXPECT_TRUE(canvas_->joyStick && canvas_->circleKnobCanvasGroup && canvas_->currencyRightCg && canvas_->currencyUpCg);
    EXPECT_TRUE(canvas_->wholeCanvasCG && canvas_->currencyCg) << "CurrencyUiParent got its group";
    EXPECT_EQ(canvas_->currencyPanelsUi.size(), 10u);
    EXPECT_EQ(canvas_->weaponButtons.size(), 2u);
    EXPECT_EQ(canvas_->menuButtons.size(), 5u);
    ExpectShown(ViewIndex::Gameplay);
    EXPECT_FALSE(canvas_->teleportButton->gameObject().activeInHierarchy()) << "the boss of Area1 is not beaten yet";
}

TEST_F(FirstAreaCanvasTest, TheUnifiedMenuReachesItsThreeViewsAndClosesBackToTheHud) {
    Tap(canvas_->openInventoryButton.get());
    ExpectShown(ViewIndex::Inventory);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1e-7f);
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

    for (MenuButtonType tab : {MenuButtonType::Gems, MenuButtonType::Chests}) {
        Tap(canvas_->openInventoryButton.get());
        Tap(Tab(tab));
        const ViewIndex view = tab == MenuButtonType::Gems ? ViewIndex::GemShop : ViewIndex::QuestsAndChests;
        ExpectShown(view);
        Tap(CloseButtonOf(view));
        ExpectShown(ViewIndex::Gameplay);
    }
}

TEST_F(FirstAreaCanvasTest, TheDeveloperPanelOpensFromTheHudAndGoesBack) {
    Tap(canvas_->debugViewBtn.get());
    const DebugMode* panel = engine::Object::FindObjectOfType<DebugMode>(true);
    EXPECT_EQ(canvas_->activeCg.get(), panel->GetComponent<engine::CanvasGroup>());
    EXPECT_EQ(panel->GetComponent<engine::CanvasGroup>()->alpha, 1.0f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1e-5f);
    Tap(canvas_->backButtonDebugView.get());
    ExpectShown(ViewIndex::Gameplay);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(FirstAreaCanvasTest, TheKeyAndDeathViewsCloseThroughTheirOwnButtons) {
    canvas_->EnableViewCanvasGroup(ViewIndex::KeyReceived, false, true);  // as the boss chest does
    Run(0.4);
    ExpectShown(ViewIndex::KeyReceived);
    Tap(canvas_->onKeyReceivedGetKeyOnlyButton.get());
    ExpectShown(ViewIndex::Gameplay);

    QELGameManager::Instance()->OnPlayerDied();
    Run(1.4);
    ExpectShown(ViewIndex::Death);
    EXPECT_FALSE(canvas_->onDieHomePortButton->gameObject().activeInHierarchy());
    Run(2.5);  // the home-port button comes back
    EXPECT_TRUE(canvas_->onDieHomePortButton->gameObject().activeInHierarchy());
    Tap(canvas_->onDieReviveRvButton.get());
    EXPECT_EQ(QEL::ServicesManager::Instance(), nullptr) << "the first area alone has no services facade";
    ExpectShown(ViewIndex::Death);
}

}  // namespace
}  // namespace gamecore_tests
