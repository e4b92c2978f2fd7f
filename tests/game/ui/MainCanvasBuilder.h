/*
 * Builds the widget tree under one root object, stores each widget in the CanvasManager or
 * component field that uses it, and hands the tests plain pointers to the same widgets. UiChild is
 * the base of the small helpers: FullScreen and UiButton go through it, and Group puts a
 * CanvasGroup on an object. The root stays inactive while the fields are being filled and is
 * switched on last, so the components come to life on a complete canvas. Lists of views, tabs and
 * settings are filled in enum order, because tests index them by enum value.
 */
#pragma once
// A main canvas built in code for the game tests: a screen canvas whose CanvasManager has the
// eleven views (0 the HUD, 2, 3, 7, 9, 10 and the developer panel as view 5, the rest empty
// placeholders), the HUD buttons it wires (the boost buttons with their timers and looks), the
// currency groups, the unified menu's tabs, the XP bar, the settings panel and, on request, the
// teleport onboarding overlay and the two boosts. Every widget is a real engine widget, so tests
// press buttons and read alphas and texts as the player would see them.

#include <ostream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Ui.h"
#include "game/player/carry/CarryableType.h"
#include "game/player/carry/DoubleCoins.h"
#include "game/player/weapons/PowerMode.h"
#include "game/ui/canvas/CanvasManager.h"
#include "game/ui/canvas/OnboardingCanvas.h"
#include "game/ui/canvas/ViewIndex.h"
#include "game/ui/hud/CurrencyPanelUi.h"
#include "game/ui/hud/MenuButton.h"
#include "game/ui/hud/XPCanvas.h"
#include "game/ui/panels/DebugMode.h"
#include "game/ui/panels/SettingsMenu.h"

// How test output names a view.
inline void PrintTo(ViewIndex view, std::ostream* out) { *out << ViewIndexName(view); }

namespace ui_tests {

// Serves both as an index into the views and, cast to ViewIndex, as the view to switch to.
constexpr int kDeveloperPanelView = 5;

// Plain pointers into the current world, which owns the objects. They are of no use once that
// world is gone, so a test that starts another scene must take the new scene's canvas.
struct MainCanvas {
    engine::GameObject* root = nullptr;
    CanvasManager* canvas = nullptr;
    std::vector<engine::CanvasGroup*> views;  // by ViewIndex
    // The same group as the entry of the views list at kDeveloperPanelView; its object also
    // carries the DebugMode component.
    engine::CanvasGroup* developerPanel = nullptr;
    engine::Button* teleport = nullptr;
    engine::GameObject* canTeleport = nullptr;
    engine::GameObject* cantTeleport = nullptr;
    engine::Button* inventory = nullptr;
    engine::Button* debug = nullptr;
    engine::Button* debugBack = nullptr;
    engine::Button* keyOnly = nullptr;
    engine::Button* keyRv = nullptr;
    engine::Button* homePort = nullptr;
    engine::Button* revive = nullptr;
    engine::Button* levelUp = nullptr;
    engine::Button* quests = nullptr;
    engine::Button* settingsInGame = nullptr;
    engine::Button* settingsInMenu = nullptr;
    std::vector<MenuButton*> tabs;                    // one per MenuButtonType, in its order
    // Null unless the onboarding option is set.
    OnboardingCanvas* onboarding = nullptr;
    XPCanvas* xp = nullptr;         // its cg on the bar's root, xpSliderCg on the bar itself
    SettingsMenu* settings = nullptr;
    engine::Button* settingsClose = nullptr;
    std::vector<SettingsMenuToggle*> settingToggles;  // one per MenuSetting, in its order
    // One boost button with the text and the two looks that sit under it.
    struct Boost {
        engine::Button* button = nullptr;
        engine::Text* timeLeft = nullptr;
        engine::GameObject* activeLook = nullptr;
        engine::GameObject* inactiveLook = nullptr;
    };
    // Filled with or without the boosts option; the option decides just whether the boosts behind
    // the buttons exist.
    Boost doubleCoins, powerMode;
    DoubleCoins* doubleCoinsBoost = nullptr;  // with the boosts option
    PowerMode* powerModeBoost = nullptr;
};

struct MainCanvasOptions {
    bool onboarding = false;  // the teleport onboarding overlay
    bool boosts = false;      // the double-coins (5 min) and power-mode (30 s) boosts
};

// Places a box of fixed size at a point of its parent. The anchor is a fraction of the parent and
// the position an offset from it: anchor {1, 0} with {-60, 300} on a 540 by 960 parent gives (540
// - 60, 0 + 300) = (480, 300).
inline engine::GameObject* UiChild(engine::GameObject& parent, const std::string& name, glm::vec2 anchor,
                                   glm::vec2 position, glm::vec2 size) {
    engine::GameObject* o = engine::GameObject::Create(name);
    o->transform().SetParent(&parent.transform(), false);
    auto* rect = o->AddComponent<engine::RectTransform>();
    // With both anchors at one point the box doesn't stretch with its parent, so sizeDelta is its
    // whole size.
    rect->SetAnchors(anchor, anchor);
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return o;
}

// The zero size and centre anchor are placeholders that Stretch replaces, making the box follow
// its parent.
inline engine::GameObject* FullScreen(engine::GameObject& parent, const std::string& name) {
    engine::GameObject* o = UiChild(parent, name, {0.5f, 0.5f}, {0, 0}, {0, 0});
    o->GetComponent<engine::RectTransform>()->Stretch();
    return o;
}

inline engine::Button* UiButton(engine::GameObject& parent, const std::string& name, glm::vec2 anchor,
                                glm::vec2 position) {
    engine::GameObject* o = UiChild(parent, name, anchor, position, {80, 80});
    o->AddComponent<engine::Image>();
    return o->AddComponent<engine::Button>();
}

// Adds a new group on each call, so call it once per object and keep the result.
inline engine::CanvasGroup* Group(engine::GameObject& o) { return o.AddComponent<engine::CanvasGroup>(); }

// Built in the current world; CanvasManager's start-up runs in the next frame.
inline MainCanvas BuildMainCanvas(const MainCanvasOptions& options = {}) {
    MainCanvas m;
    m.root = engine::GameObject::Create("MainCanvas");
    // Inactive until the end of the function, so no component starts with its fields half filled.
    m.root->SetActive(false);
    auto* canvas = m.root->AddComponent<engine::Canvas>();
    // The positions and sizes below are in units of this portrait layout.
    canvas->referenceResolution = {540, 960};
    m.root->AddComponent<engine::RectTransform>();
    m.canvas = m.root->AddComponent<CanvasManager>();
    CanvasManager& c = *m.canvas;
    c.wholeCanvasCG = Group(*m.root);

    // Runs up to and including Death, so a view's place in both lists equals its ViewIndex. Adding
    // or skipping a view here would shift the ones after it.
    for (int i = 0; i <= IndexOf(ViewIndex::Death); ++i) {
        engine::GameObject* view = FullScreen(*m.root, "View" + std::to_string(i));
        m.views.push_back(Group(*view));
        c.allViewsCG.emplace_back(m.views.back());
    }
    // The HUD buttons are children of view 0, so they show and hide together with the gameplay
    // view.
    engine::GameObject& hud = m.views[0]->gameObject();
    // Added without buttons; a test that needs some fills the DebugMode fields itself before it
    // opens the panel.
    m.views[kDeveloperPanelView]->gameObject().AddComponent<DebugMode>();
    m.developerPanel = m.views[kDeveloperPanelView];

    m.teleport = UiButton(hud, "TeleportButton", {1, 0}, {-60, 300});
    m.canTeleport = UiChild(m.teleport->gameObject(), "CanTeleport", {0.5f, 0.5f}, {0, 0}, {20, 20});
    m.cantTeleport = UiChild(m.teleport->gameObject(), "CantTeleport", {0.5f, 0.5f}, {0, 0}, {20, 20});
    c.teleportButton = m.teleport;
    c.canTeleportGameObject = m.canTeleport;
    c.cantTeleportGameObject = m.cantTeleport;
    m.inventory = UiButton(hud, "InventoryButton", {0, 0}, {60, 300});
    c.openInventoryButton = m.inventory;
    c.notificationObjectOnInventoryButton = UiChild(m.inventory->gameObject(), "Alert", {1, 1}, {0, 0}, {20, 20});
    m.debug = UiButton(hud, "DebugButton", {0, 1}, {60, -60});
    c.debugViewBtn = m.debug;
    // Sits on the developer panel and not on the HUD, so it comes and goes with the view it
    // closes.
    m.debugBack = UiButton(m.developerPanel->gameObject(), "Back", {0, 1}, {60, -60});
    c.backButtonDebugView = m.debugBack;
    m.levelUp = UiButton(hud, "LevelUpButton", {0.5f, 1}, {0, -60});
    c.openLevelUpUiButton = m.levelUp;
    m.quests = UiButton(hud, "QuestsButton", {0, 0}, {60, 400});
    c.openQuestsBtn = m.quests;
    m.settingsInGame = UiButton(hud, "SettingsButton", {1, 1}, {-60, -60});
    c.settingsButtonOnGameplayView = m.settingsInGame;
    // This pair and the two buttons after it are children of the views they act on, so those views
    // must be up before a player could reach them.
    m.keyOnly = UiButton(m.views[IndexOf(ViewIndex::KeyReceived)]->gameObject(), "KeyOnly", {0.5f, 0.5f}, {0, -100});
    m.keyRv = UiButton(m.views[IndexOf(ViewIndex::KeyReceived)]->gameObject(), "KeyRv", {0.5f, 0.5f}, {0, 0});
    c.onKeyReceivedGetKeyOnlyButton = m.keyOnly;
    c.onKeyReceivedGetAllRvButton = m.keyRv;
    m.homePort = UiButton(m.views[IndexOf(ViewIndex::Death)]->gameObject(), "HomePort", {0.5f, 0.5f}, {0, -100});
    m.revive = UiButton(m.views[IndexOf(ViewIndex::Death)]->gameObject(), "Revive", {0.5f, 0.5f}, {0, 0});
    c.onDieHomePortButton = m.homePort;
    c.onDieReviveRvButton = m.revive;

    // Left without a group on purpose: CanvasManager adds one at start-up, and CurrencyGroup reads
    // it from there.
    engine::GameObject* right = UiChild(hud, "CurrencyUiParent", {1, 1}, {-60, -200}, {100, 300});
    c.currencyRightCg = Group(*UiChild(*right, "Right", {0.5f, 0.5f}, {0, 0}, {100, 300}));
    engine::GameObject* cash = UiChild(c.currencyRightCg->gameObject(), "Cash", {0.5f, 1}, {0, -30}, {100, 50});
    auto* cashPanel = cash->AddComponent<CurrencyPanelUi>();
    cashPanel->panelPosition = PanelPosition::Right;
    cashPanel->carryableType = CarryableType::Cash;
    cashPanel->amountText = cash->AddComponent<engine::Text>();
    // A count starts from the number shown, so the text has to be readable as one; other text
    // makes the counter log an error and start at zero.
    cashPanel->amountText->text = "0";
    cashPanel->image = UiChild(*cash, "Icon", {0, 0.5f}, {20, 0}, {32, 32})->AddComponent<engine::Image>();
    // The panel starts as the cash counter, but the sprites for the other currencies are set too,
    // because a test switches its type and expects the matching icon.
    cashPanel->coinSprite = "icon_cash";
    cashPanel->keySprite = "icon_skulls";
    cashPanel->gemsprite = "icon_gems";
    cashPanel->woodSprite = "icon_wood";
    cashPanel->foodsprite = "icon_food";
    cashPanel->chestSprite = "icon_chest";
    // The single counter, so tests reach it as entry 0.
    c.currencyPanelsUi.emplace_back(cashPanel);
    c.currencyUpCg = Group(*UiChild(*m.root, "CurrencyUp", {0.5f, 1}, {0, -40}, {500, 60}));
    c.inventoryHideGameViewCg = Group(*FullScreen(*m.root, "MenuCover"));
    engine::GameObject* bottom = UiChild(*m.root, "TabBar", {0.5f, 0}, {0, 50}, {540, 100});
    c.bottomMenuCg = Group(*bottom);
    // Runs up to and including Weapons, giving one tab per type. The tabs stand 100 units apart:
    // tab 0 at x 60, tab 1 at x 160.
    for (int t = 0; t <= static_cast<int>(MenuButtonType::Weapons); ++t) {
        engine::Button* b = UiButton(*bottom, "Tab" + std::to_string(t), {0, 0.5f}, {60.0f + 100.0f * t, 0});
        auto* tab = b->gameObject().AddComponent<MenuButton>();
        tab->mbType = static_cast<MenuButtonType>(t);
        tab->notifObj = UiChild(b->gameObject(), "TabAlert", {1, 1}, {0, 0}, {16, 16});
        c.menuButtons.emplace_back(tab);
        m.tabs.push_back(tab);
    }
    m.settingsInMenu = UiButton(*bottom, "SettingsInMenu", {1, 0.5f}, {-40, 0});
    c.settingsButtonInventoryView = m.settingsInMenu;
    c.topBannerCG = Group(*UiChild(*m.root, "TopBanner", {0.5f, 1}, {0, -120}, {400, 60}));

    // Builds one boost button and stores its parts in the given Boost; the CanvasManager fields
    // are set from there once both are built.
    auto boostButton = [&](const std::string& name, glm::vec2 at, MainCanvas::Boost& boost) {
        boost.button = UiButton(hud, name, {0, 0}, at);
        engine::GameObject& b = boost.button->gameObject();
        boost.timeLeft = UiChild(b, "TimeLeft", {0.5f, 0}, {0, 10}, {80, 20})->AddComponent<engine::Text>();
        // A placeholder that is no valid time, so a test can tell a timer that was never written
        // from one that reads zero.
        boost.timeLeft->text = "--:--";
        // Both looks start switched on, and the canvas picks one when there is a boost to follow.
        boost.activeLook = UiChild(b, "Active", {0, 1}, {0, 0}, {1, 1});
        boost.inactiveLook = UiChild(b, "Inactive", {0, 1}, {0, 0}, {1, 1});
    };
    boostButton("DoubleCoinsRV", {60, 160}, m.doubleCoins);
    boostButton("PowerModeRV", {60, 60}, m.powerMode);
    c.doubleCoinsRv = m.doubleCoins.button;
    c.timeLeftDoubleCoinsRv = m.doubleCoins.timeLeft;
    c.activeDoubleCoinButton = m.doubleCoins.activeLook;
    c.inactiveDoubleCoinButton = m.doubleCoins.inactiveLook;
    c.powerModeRv = m.powerMode.button;
    c.timeLeftPowerModeRv = m.powerMode.timeLeft;
    c.activePowerButton = m.powerMode.activeLook;
    c.inactivePowerButton = m.powerMode.inactiveLook;
    // Without this option both boost pointers stay null, and a press on the power-mode button logs
    // that there is no PowerMode.
    if (options.boosts) {
        engine::GameObject* boosts = engine::GameObject::Create("Boosts");
        m.doubleCoinsBoost = boosts->AddComponent<DoubleCoins>();
        // In seconds: 300 reads as 05:00 on the button and the 30 below as 00:30.
        m.doubleCoinsBoost->templateGameTask.timeToComplete = 300;
        m.powerModeBoost = boosts->AddComponent<PowerMode>();
        m.powerModeBoost->templateGameTask.timeToComplete = 30;
    }

    // The XP bar: the canvas's group on its root, the bar's group below it.
    engine::GameObject* xpRoot = UiChild(*m.root, "XPBar", {0.5f, 1}, {0, -30}, {260, 44});
    m.xp = xpRoot->AddComponent<XPCanvas>();
    m.xp->cg = Group(*xpRoot);
    engine::GameObject* bar = UiChild(*xpRoot, "Bar", {0.5f, 0.5f}, {0, 0}, {260, 44});
    // A group of its own lets the full-screen views hide the bar while the group on the root stays
    // at full alpha.
    m.xp->xpSliderCg = Group(*bar);
    engine::GameObject* slider = UiChild(*bar, "Slider", {0.5f, 0.5f}, {0, 0}, {220, 30});
    auto* xpSlider = slider->AddComponent<engine::Slider>();
    // The bar is for display, so the player can't drag it.
    xpSlider->interactable = false;
    engine::GameObject* fill = FullScreen(*slider, "Fill");
    fill->AddComponent<engine::Image>();
    // The slider moves this box's right anchor with its value: at a quarter full, anchorMax.x is
    // 0.25.
    xpSlider->fillRect = fill->GetComponent<engine::RectTransform>();
    m.xp->xpSlider = xpSlider;
    // This text and the level text hang under the bar, so they disappear along with it.
    m.xp->expText = UiChild(*bar, "ExpText", {0.5f, 0.5f}, {0, 0}, {200, 30})->AddComponent<engine::Text>();
    m.xp->levelText = UiChild(*bar, "Level", {0, 0.5f}, {0, 0}, {40, 40})->AddComponent<engine::Text>();

    // The settings panel with its close button and one toggle per setting.
    engine::GameObject* settings = FullScreen(*m.root, "SettingsPanel");
    m.settings = settings->AddComponent<SettingsMenu>();
    m.settings->cg = Group(*settings);
    m.settingsClose = UiButton(*settings, "Close", {1, 1}, {-60, -60});
    m.settings->button = m.settingsClose;
    // Runs up to and including Vibration, one row per setting, each 100 units below the last: y is
    // 100 for the first and 0 for the second.
    for (int k = 0; k <= static_cast<int>(MenuSetting::Vibration); ++k) {
        engine::GameObject* row = UiChild(*settings, "Setting" + std::to_string(k), {0.5f, 0.5f},
                                          {0, 100.0f - 100.0f * k}, {300, 80});
        row->AddComponent<engine::Image>();
        auto* toggle = row->AddComponent<SettingsMenuToggle>();
        // Tells the row which setting it changes; it must agree with the row's place in
        // settingToggles, which tests index by MenuSetting.
        toggle->menuSetting = static_cast<MenuSetting>(k);
        toggle->toggle = row->AddComponent<engine::Toggle>();
        m.settings->settingsMenuToggles.emplace_back(toggle);
        m.settingToggles.push_back(toggle);
    }

    if (options.onboarding) {
        engine::GameObject* overlay = FullScreen(*m.root, "OnboardingCanvas");
        // Kept inactive while its own fields are filled, as the root is.
        overlay->SetActive(false);
        m.onboarding = overlay->AddComponent<OnboardingCanvas>();
        m.onboarding->canvasGroup = Group(*overlay);
        m.onboarding->circularUnmasker =
            UiChild(*overlay, "Unmasker", {0.5f, 0.5f}, {0, 0}, {120, 120})->GetComponent<engine::RectTransform>();
        m.onboarding->onboardingCanvasButton = UiButton(*overlay, "Ok", {0.5f, 0.5f}, {0, 0});
        // Has to be switched back on here, since activating the root doesn't activate a child that
        // is itself off.
        overlay->SetActive(true);
    }
    // From here the whole tree is live, so anything that must be in place at start-up belongs
    // above this line.
    m.root->SetActive(true);
    return m;
}

// The group CanvasManager added to "CurrencyUiParent" at start-up (null before).
inline engine::CanvasGroup* CurrencyGroup(const MainCanvas& m) { return m.canvas->currencyCg.get(); }

}  // namespace ui_tests
