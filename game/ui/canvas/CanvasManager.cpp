/*
 * Brings a gameplay scene's screen to its starting state, wires its buttons and passes later
 * requests to helper members or straight to HUD widgets. Start hides the views, shows the gameplay
 * one, runs Initialize, then selects the skin in use and recounts the currencies. After that,
 * control arrives through button callbacks, the per-frame Update and public calls. Both
 * EnableViewCanvasGroup overloads end in views_.Show, so one switcher handles the view changes
 * requested here. Singletons are looked up at the moment of use, and their absence is handled
 * there.
 */
#include "game/ui/canvas/CanvasManager.h"

#include "engine/core/Precondition.h"
#include "game/core/manager/DeveloperSwitch.h"
#include "game/core/manager/GameCalls.h"
#include "game/core/manager/QELGameManager.h"
#include "game/core/profile/PlayerProfile.h"
#include "game/progression/MissionManager.h"
#include "game/progression/QuestWindow.h"
#include "game/ui/canvas/UiCalls.h"
#include "game/ui/hud/XPCanvas.h"
#include "game/ui/panels/DebugMode.h"
#include "game/ui/panels/SettingsMenu.h"

// ---------------------------------------------------------------- start-up

void CanvasManager::Start() {
    views_.HideAll();
    EnableViewCanvasGroup(ViewIndex::Gameplay, false, true);
    Initialize();
    ui::SetAlpha(topBannerCG, 0.0f);
    if (const PlayerProfile* profile = PlayerProfile::Instance()) {
        // The skin screen starts on the skin being worn: the ship's in open sea, the human's in
        // any other area. Without a profile the selection keeps the values set in the scene.
        if (ui::ActiveArea() == Area::OpenSeaWater) SelectSkin(profile->player.activeShipSkin, PlayerControllerType::Boat);
        else SelectSkin(profile->player.activeHumanSkin, PlayerControllerType::Human);
    }
    // The counters count up to what the player carries from the first frame, not from the next
    // wallet change.
    RefreshCurrencies();
}

void CanvasManager::Initialize() {
    // The HUD starts in its in-play arrangement: right column of counters visible, top row and
    // menu cover transparent, and only the gameplay settings button shown.
    ui::SetAlpha(inventoryHideGameViewCg, 0.0f);
    ui::SetAlpha(currencyUpCg, 0.0f);
    ui::SetAlpha(currencyRightCg, 1.0f);
    ui::ShowObjectOf(settingsButtonInventoryView, false);
    ui::ShowObjectOf(settingsButtonOnGameplayView, true);

    teleport_.Initialize();

    // Shared by both settings buttons. The menu is looked up on each click, so it needn't exist
    // yet when the buttons are wired.
    auto openSettings = [] {
        SettingsMenu* settings = SettingsMenu::Instance();
        ENSURE_OR_RETURN(settings, "CanvasManager: no SettingsMenu in the scene");
        settings->OpenSettingsMenu();
    };
    ui::Wire(settingsButtonOnGameplayView, openSettings);
    ui::Wire(settingsButtonInventoryView, openSettings);

    ui::Show(notificationObjectOnInventoryButton, false);
    ui::SetAlpha(killBossOnTownCg, 0.0f);
    ui::SetAlpha(bottomMenuCg, 0.0f);
    ui::SetLive(bottomMenuCg, false);

    ui::Wire(buySkinButton, [this] { OnBuySkinButtonClicked(); });
    ui::Wire(useSkinButton, [this] { OnUseSkinButtonClicked(); });

    menu_.ScanAlertsAtStart();

    if (openInventoryButton) ui::Wire(openInventoryButton, [this] { OnOpenInventoryButton(); });

    // A group already on the object is reused and one is added only when missing, so
    // FadeCurrencyCounters has something to fade. If the object isn't found, currencyCg keeps the
    // value it had.
    if (engine::GameObject* parent = engine::GameObject::Find("CurrencyUiParent")) {
        engine::CanvasGroup* group = parent->GetComponent<engine::CanvasGroup>();
        currencyCg = group != nullptr ? group : parent->AddComponent<engine::CanvasGroup>();
    }

    death_.Initialize();
    boosts_.Initialize();
    keyReceived_.Initialize();

    ui::Wire(openLevelUpUiButton, [] {
        XPCanvas* xp = XPCanvas::Instance();
        ENSURE_OR_RETURN(xp, "CanvasManager: no XPCanvas for the level-up panel");
        xp->LevelUpPanel();
    });

    ui::Wire(debugViewBtn, [this] { OpenDeveloperPanel(); });
    // The button is wired in every run but visible only in a developer's; OpenDeveloperPanel
    // checks the same condition again.
    ui::ShowObjectOf(debugViewBtn, IsDeveloperRun());
    ui::Wire(backButtonDebugView, [this] { CloseDeveloperPanel(); });

    ui::Wire(openQuestsBtn, [] {
        MissionManager* missions = MissionManager::Instance();
        if (missions == nullptr) return;
        if (QuestWindow* window = missions->qw.get()) window->Init();
    });
}

// ---------------------------------------------------------------- every frame

void CanvasManager::Update() {
    teleport_.Update();
    // The resource-icon queue runs before the boosts once the icons exist.
    boosts_.Update();
}

// ---------------------------------------------------------------- the view switcher

void CanvasManager::EnableViewCanvasGroup(engine::CanvasGroup* cgToShow, bool setPlayerToControllable,
                                          bool setPlayerTo, engine::CanvasGroup* cgToOmit) {
    // Takes the group itself, so it can also show one found outside the indexed views, as the
    // developer panel does.
    views_.Show(cgToShow, setPlayerToControllable, setPlayerTo, cgToOmit);
}

void CanvasManager::EnableViewCanvasGroup(ViewIndex view, bool setPlayerToControllable, bool setPlayerTo) {
    // Resolved before anything changes, so a missing view leaves the current one on screen.
    engine::CanvasGroup* group = View(view);
    ENSURE_OR_RETURN(group, "CanvasManager: the scene has no view " + std::to_string(IndexOf(view)));
    views_.Show(group, setPlayerToControllable, setPlayerTo, nullptr);
}

// ---------------------------------------------------------------- the developer panel

void CanvasManager::OpenDeveloperPanel() {
    ENSURE_OR_RETURN(IsDeveloperRun(), "CanvasManager: the developer panel opens only in a developer's run");
    // Found before pausing: a scene without the panel must not be left paused with nothing shown.
    DebugMode* panel = FindObjectOfType<DebugMode>(true);
    ENSURE_OR_RETURN(panel, "CanvasManager: no DebugMode in the scene");
    engine::CanvasGroup* group = panel->GetComponent<engine::CanvasGroup>();
    ENSURE_OR_RETURN(group, "CanvasManager: the DebugMode object has no canvas group");
    // At 1e-5, one real second advances scaled time by 0.00001 s, so the world all but stops. The
    // view change still completes because its fades use unscaled time.
    engine::Time::SetTimeScale(kDeveloperPanelTimeScale);
    EnableViewCanvasGroup(group, true, true);
}

void CanvasManager::CloseDeveloperPanel() {
    EnableViewCanvasGroup(ViewIndex::Gameplay, false, true);
    ui::RestoreGlobalTimeScale();
}

// ---------------------------------------------------------------- the HUD

void CanvasManager::ShowOrHideAllUi(bool hide) {
    // The XP canvas and the gameplay view may each be missing; the remaining parts still fade.
    const float alpha = hide ? 0.0f : 1.0f;
    if (engine::CanvasGroup* hud = View(ViewIndex::Gameplay)) engine::FadeCanvasGroup(*hud, alpha, 0.5);
    if (XPCanvas* xp = XPCanvas::Instance()) ui::Fade(xp->cg, alpha, 0.5);
    ui::Fade(currencyRightCg, alpha, 0.5);
}

void CanvasManager::RefreshCurrencies() {
    for (const engine::Ref<CurrencyPanelUi>& panel : currencyPanelsUi) {
        if (CurrencyPanelUi* p = panel.get()) p->UpdateData();
    }
}

void CanvasManager::FadeCurrencyCounters(float alpha, float duration) { ui::Fade(currencyCg, alpha, duration); }

// ---------------------------------------------------------------- feedback

void CanvasManager::CreateFloatingText(const std::string& text, engine::Transform*, engine::Color,
                                       engine::Transform*, float) {
    engine::Log("CanvasManager: CreateFloatingText " + text);
}

void CanvasManager::CreateFloatingResource(const std::string& text, engine::Transform*, engine::Color,
                                           engine::Transform*, CarryableType) {
    engine::Log("CanvasManager: CreateFloatingResource " + text);
}

void CanvasManager::FlyingGems(const engine::TemplateRef& prefabToTween, CarryableType) {
    engine::Log("CanvasManager: FlyingGems " + prefabToTween.name);
}

// Serves for showing and hiding alike: a fadeTo of 1 brings the banner in and 0 takes it out. The
// text is replaced in both cases.
void CanvasManager::ShowTopBanner(const std::string& text, float fadeTo) {
    ui::SetText(topBannerText, text);
    ui::Fade(topBannerCG, fadeTo, 0.5);
}

void CanvasManager::ShowTopPopupWithText(const std::string& topText, const std::string& bottomText, bool isRed,
                                         bool doFadeOut) {
    ui::SetText(topPopupBottomText, bottomText);
    ui::SetText(topPopupTopText, topText);
    engine::CanvasGroup* popup = topPopupCG.get();
    if (popup == nullptr) return;
    // A popup without an image keeps its look; only the texts and the fade apply.
    if (engine::Image* image = popup->GetComponent<engine::Image>()) image->sprite = isRed ? redSprite : blueSprite;
    engine::FadeCanvasGroup(*popup, 1.0f, 0.2);
    // The three seconds run from this call and include the 0.2 s fade-in, which leaves about 2.8 s
    // at full opacity. Without doFadeOut the popup stays until FadeOutTopPopup is called.
    if (doFadeOut) CallLater(*this, 3.0, [this] { FadeOutTopPopup(); });
}

void CanvasManager::FadeOutTopPopup() { ui::Fade(topPopupCG, 0.0f, 0.2); }

// ---------------------------------------------------------------- the skin screen

void CanvasManager::SelectSkin(const std::string& _skinId, PlayerControllerType selectedSkinPlayerType) {
    // Ship and human choices are stored apart, so selecting one keeps the other. Any type but Boat
    // counts as human.
    currentPlayerControllerTypeSkinSelected = selectedSkinPlayerType;
    if (selectedSkinPlayerType == PlayerControllerType::Boat) currentlySelectedShipSkinType = _skinId;
    else currentlySelectedHumanSkinType = _skinId;
}

void CanvasManager::OnBuySkinButtonClicked() { engine::Log("CanvasManager: OnBuySkinButtonClicked"); }

void CanvasManager::OnUseSkinButtonClicked() { engine::Log("CanvasManager: OnUseSkinButtonClicked"); }
