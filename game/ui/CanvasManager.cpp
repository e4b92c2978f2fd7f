/*
 * Runs the game's on-screen interface: it decides which view is shown, wires the buttons and
 * reacts to the player's area. Start makes the views transparent, switches to gameplay, then has
 * Initialize set the HUD and attach the button handlers, and from then on button presses and
 * delayed calls drive most changes. EnableViewCanvasGroup is the common path for changing view,
 * with activeCg recording the current one and pendingViewFadeIn_ the fade-in still waiting. The
 * unified menu and the developer panel build on it and also change the global time scale, which
 * their closing methods restore. Scene references are tested before use, so a scene lacking an
 * element skips that part.
 */
#include "game/ui/CanvasManager.h"

#include "engine/storage/PreferenceStore.h"
#include "engine/tween/Scheduler.h"
#include "game/core/FXManager.h"
#include "game/core/GameCalls.h"
#include "game/core/PlayerProfile.h"
#include "game/core/QELGameManager.h"
#include "game/core/Require.h"
#include "game/core/SceneSpecifics.h"
#include "game/poi/GateUnlock.h"
#include "game/progression/ChestManager.h"
#include "game/progression/MissionManager.h"
#include "game/progression/QuestWindow.h"
#include "game/services/ServicesManager.h"
#include "game/ui/DebugMode.h"
#include "game/ui/OnboardingCanvas.h"
#include "game/ui/SettingsMenu.h"
#include "game/ui/XPCanvas.h"

namespace {

constexpr const char* kHomePortScene = "QvGame_Port";
// This key and the next are tested with HasKey alone, so it is their presence that counts and not
// the 1 stored under them.
constexpr const char* kTeleportOnboardingKey = "Teleport_Onboarding";
constexpr const char* kSkippedTeleportInterstitialKey = "skippedTeleportInterstitialOnce";

// An empty reference is skipped quietly, which lets callers fade groups that a given scene does
// not have.
void Fade(const engine::Ref<engine::CanvasGroup>& group, float alpha, double duration) {
    if (engine::CanvasGroup* g = group.get()) engine::FadeCanvasGroup(*g, alpha, duration);
}

void SetAlpha(const engine::Ref<engine::CanvasGroup>& group, float alpha) {
    if (engine::CanvasGroup* g = group.get()) g->SetAlpha(alpha);
}

// Interactable and touch-blocking together, as every screen here switches them.
void SetLive(const engine::Ref<engine::CanvasGroup>& group, bool live) {
    if (engine::CanvasGroup* g = group.get()) {
        g->interactable = live;
        g->blocksRaycasts = live;
    }
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

// Switches the whole game object that carries the component, so a button disappears along with its
// children instead of merely refusing presses.
template <class T>
void ShowObjectOf(const engine::Ref<T>& component, bool shown) {
    if (T* c = component.get()) c->gameObject().SetActive(shown);
}

// Replaces every listener of `button` by `call`; a scene without that button skips it.
void Wire(const engine::Ref<engine::Button>& button, std::function<void()> call) {
    engine::Button* b = button.get();
    if (b == nullptr) return;
    // Clearing first means that running Initialize again does not leave two handlers on a button,
    // which would make one press act twice.
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener(std::move(call));
}

// Null both without a game manager and when the manager has no player, so callers test the result
// each time and do not keep it.
PlayerControllerBase* ActivePlayer() {
    QELGameManager* gm = QELGameManager::Instance();
    return gm != nullptr ? gm->pcBase.get() : nullptr;
}

// Without a game manager the area counts as Area1, so code that branches on the area takes its
// Area1 path.
Area ActiveArea() {
    const QELGameManager* gm = QELGameManager::Instance();
    return gm != nullptr ? gm->activeArea : Area::Area1;
}

// Goes back to the manager's own globalTimescale, which need not be 1; plain 1 is used only when
// there is no manager.
void RestoreGlobalTimeScale() {
    const QELGameManager* gm = QELGameManager::Instance();
    engine::Time::SetTimeScale(gm != nullptr ? gm->globalTimescale : 1.0f);
}

}  // namespace

// ---------------------------------------------------------------- start-up

void CanvasManager::Start() {
    // The views start out transparent so that one left visible in the scene is not seen fading
    // away during the first switch.
    for (const engine::Ref<engine::CanvasGroup>& view : allViewsCG) {
        if (engine::CanvasGroup* g = view.get()) {
            g->SetAlpha(0.0f);
            g->interactable = false;
        }
    }
    // The first flag is false, so the second is ignored and the player's control stays as it was.
    EnableViewCanvasGroup(kViewGameplay, false, true);
    Initialize();
    SetAlpha(topBannerCG, 0.0f);
    if (const PlayerProfile* profile = PlayerProfile::Instance()) {
        // The selection starts from the skin the profile marks as active: the ship's on open
        // water, the human's elsewhere.
        if (ActiveArea() == Area::OpenSeaWater) SelectSkin(profile->player.activeShipSkin, PlayerControllerType::Boat);
        else SelectSkin(profile->player.activeHumanSkin, PlayerControllerType::Human);
    }
}

void CanvasManager::Initialize() {
    // From here to the settings buttons this sets the closed-menu state, the same one that
    // CloseDownTheUnifiedMenuSystem fades back to. A change to one belongs in the other too.
    SetAlpha(inventoryHideGameViewCg, 0.0f);
    SetAlpha(currencyUpCg, 0.0f);
    SetAlpha(currencyRightCg, 1.0f);
    ShowObjectOf(settingsButtonInventoryView, false);
    ShowObjectOf(settingsButtonOnGameplayView, true);

    PlaceUnmaskerOnTeleportButton();

    Wire(teleportButton, [this] { TeleportToHomePort(); });
    engine::PreferenceStore& store = engine::PreferenceStore::Main();
    const Area area = ActiveArea();
    if (area == Area::Area1 && !store.HasKey("boss_Area1_killed")) {
        ShowObjectOf(teleportButton, false);
        Show(canTeleportGameObject, false);
        Show(cantTeleportGameObject, false);
    } else if (area == Area::OpenSeaWater) {
        // The delays add up: one second here and two more inside TeleportOnboarding, so the
        // overlay appears about three seconds after Initialize.
        CallLater(*this, 1.0, [this] { TeleportOnboarding(); });
    }

    auto openSettings = [] {
        // Require hands back its first argument, so the pointer can be tested in the same
        // expression that supplies the message for a missing object.
        if (SettingsMenu* settings = Require(SettingsMenu::Instance(), "CanvasManager: no SettingsMenu in the scene"))
            settings->OpenSettingsMenu();
    };
    Wire(settingsButtonOnGameplayView, openSettings);
    Wire(settingsButtonInventoryView, openSettings);

    // Must come before ScanAlertsAtStart, which may switch this mark on; in the other order an
    // alert found at start would be hidden again.
    Show(notificationObjectOnInventoryButton, false);
    SetAlpha(killBossOnTownCg, 0.0f);
    SetAlpha(bottomMenuCg, 0.0f);
    SetLive(bottomMenuCg, false);

    Wire(buySkinButton, [this] { OnBuySkinButtonClicked(); });
    Wire(useSkinButton, [this] { OnUseSkinButtonClicked(); });

    ScanAlertsAtStart();

    if (openInventoryButton) Wire(openInventoryButton, [this] { OnOpenInventoryButton(); });

    // FadeCurrencyCounters needs a canvas group on this object. One already there is reused, and
    // one is added only when there is none.
    if (engine::GameObject* parent = engine::GameObject::Find("CurrencyUiParent")) {
        engine::CanvasGroup* group = parent->GetComponent<engine::CanvasGroup>();
        currencyCg = group != nullptr ? group : parent->AddComponent<engine::CanvasGroup>();
    }

    Wire(onDieHomePortButton, [] {
        QELGameManager* gm = Require(QELGameManager::Instance(), "CanvasManager: no QELGameManager to go home with");
        if (gm == nullptr) return;
        gm->DeletAllAllies();
        // Restored before the scene load, so a time scale changed during play is not carried into
        // it.
        engine::Time::SetTimeScale(gm->globalTimescale);
        gm->LoadSceneCleanly(kHomePortScene);
    });
    Wire(onDieReviveRvButton, [] {
        QEL::ServicesManager* services = QEL::ServicesManager::Instance();
        if (services == nullptr) return;
        services->ShowRewardedVideo(
            [] {
                // The manager is looked up when the video's callback runs and not captured
                // beforehand, since the scene may have changed while the video played.
                if (QELGameManager* gm = QELGameManager::Instance()) gm->ResurrectPlayer();
            },
            "A", "RV_Revive");
    });

    // The double-coins and power-mode buttons are wired by their boosts when those exist.

    Wire(onKeyReceivedGetKeyOnlyButton, [this] { AfterGetKey(); });
    Wire(onKeyReceivedGetAllRvButton, [] {
        QEL::ServicesManager* services = QEL::ServicesManager::Instance();
        if (services == nullptr) return;
        services->ShowRewardedVideo(
            [] {
                // Uses the current instance instead of capturing this, so a canvas that went away
                // during the video is not called.
                if (CanvasManager* canvas = CanvasManager::Instance()) canvas->OnGetKeyRv();
            },
            "A", "RV_KeyReceived");
    });

    Wire(openLevelUpUiButton, [] {
        if (XPCanvas* xp = Require(XPCanvas::Instance(), "CanvasManager: no XPCanvas for the level-up panel"))
            xp->LevelUpPanel();
    });

    Wire(debugViewBtn, [this] { OpenDeveloperPanel(); });
    ShowObjectOf(debugViewBtn, true);
    Wire(backButtonDebugView, [this] { CloseDeveloperPanel(); });

    Wire(openQuestsBtn, [] {
        MissionManager* missions = MissionManager::Instance();
        if (missions == nullptr) return;
        if (QuestWindow* window = missions->qw.get()) window->Init();
    });
}

// ---------------------------------------------------------------- the view switcher

engine::CanvasGroup* CanvasManager::View(int viewIndex) const {
    // Valid indices run from 0 to size minus 1: with three views, 2 is the last and 3 gives null.
    // A valid index can still give null when its entry is empty.
    if (viewIndex < 0 || viewIndex >= static_cast<int>(allViewsCG.size())) return nullptr;
    return allViewsCG[static_cast<size_t>(viewIndex)].get();
}

int CanvasManager::ActiveViewIndex() const {
    // The result is -1 when nothing is active, and also when the active group was passed in by
    // pointer and is not in allViewsCG.
    const engine::CanvasGroup* active = activeCg.get();
    if (active == nullptr) return -1;
    for (size_t i = 0; i < allViewsCG.size(); ++i) {
        if (allViewsCG[i].get() == active) return static_cast<int>(i);
    }
    return -1;
}

void CanvasManager::EnableViewCanvasGroup(int viewIndex, bool setPlayerToControllable, bool setPlayerTo) {
    // An index without a view is reported and the present view stays, so a wrong number does not
    // blank the screen.
    engine::CanvasGroup* view =
        Require(View(viewIndex), "CanvasManager: the scene has no view " + std::to_string(viewIndex));
    if (view == nullptr) return;
    EnableViewCanvasGroup(view, setPlayerToControllable, setPlayerTo);
}

void CanvasManager::EnableViewCanvasGroup(engine::CanvasGroup* cgToShow, bool setPlayerToControllable,
                                          bool setPlayerTo, engine::CanvasGroup* cgToOmit) {
    if (!Require(cgToShow != nullptr, "CanvasManager: EnableViewCanvasGroup with no view")) return;
    engine::Log("Switch to view:" + cgToShow->gameObject().name());
    // Asking for the view already active ends here, before the player flags are applied. Callers
    // that need control changed in any case set isControllable themselves, as the unified menu
    // does.
    if (cgToShow == activeCg.get()) return;
    activeCg = cgToShow;

    // The first flag says whether to touch the player's control at all, the second gives the
    // value. False with true changes nothing, while true with true hands control over.
    if (setPlayerToControllable) {
        if (PlayerControllerBase* player = ActivePlayer()) {
            player->isControllable = setPlayerTo;
            if (!setPlayerTo) player->isFingerUp = false;
        }
    }

    // Input is cut at once on all listed views, the new one included, and the deferred call below
    // gives it back. cgToOmit is spared only the fade, not the loss of input. A group outside
    // allViewsCG is not reached by this loop.
    for (const engine::Ref<engine::CanvasGroup>& ref : allViewsCG) {
        engine::CanvasGroup* view = ref.get();
        if (view == nullptr) continue;
        view->interactable = false;
        view->blocksRaycasts = false;
        if (view != cgToOmit) engine::FadeCanvasGroup(*view, 0.0f, kViewFadeTime);
    }

    if (MissionManager* missions = MissionManager::Instance()) {
        // The mission group is visible only alongside the gameplay view; a switch to anything else
        // fades it out.
        Fade(missions->missionCanvasGroup, cgToShow == View(kViewGameplay) ? 1.0f : 0.0f, kViewFadeTime);
    }

    // A switch made before the last one's fade-in began replaces it, so two views never end up
    // shown together.
    engine::Scheduler& scheduler = engine::Scheduler::Main();
    scheduler.Kill(pendingViewFadeIn_);
    // Captured as a reference and tested again in the callback, because the view may be destroyed
    // before the delay is over.
    engine::Ref<engine::CanvasGroup> shown = cgToShow;
    // The fade-in starts halfway through the fade-out, so the two overlap and a full switch takes
    // one and a half times kViewFadeTime. The new view accepts touches as soon as its fade-in
    // starts, not when it ends.
    pendingViewFadeIn_ = Defer(kViewFadeTime / 2.0, [shown] {
                             engine::CanvasGroup* view = shown.get();
                             if (view == nullptr) return;
                             engine::FadeCanvasGroup(*view, 1.0f, kViewFadeTime);
                             view->interactable = true;
                             view->blocksRaycasts = true;
                         }).handle();
}

// ---------------------------------------------------------------- teleport home

void CanvasManager::TeleportToHomePort() {
    if (QELGameManager* gm = Require(QELGameManager::Instance(), "CanvasManager: no QELGameManager to teleport with"))
        gm->ChangeSceneToWithTransition(kHomePortScene);
    engine::PreferenceStore& store = engine::PreferenceStore::Main();
    // Tested before the key is written below, so the first teleport shows no interstitial and only
    // sets the key. The second finds the key and shows one, as do later ones while the key
    // remains.
    if (store.HasKey(kSkippedTeleportInterstitialKey)) {
        if (QEL::ServicesManager* services = QEL::ServicesManager::Instance()) services->ShowInterstitial();
    }
    store.SetInt(kSkippedTeleportInterstitialKey, 1);
}

void CanvasManager::TeleportOnboarding() {
    engine::PreferenceStore& store = engine::PreferenceStore::Main();
    OnboardingCanvas* onboarding = OnboardingCanvas::Instance();
    // The lesson is given once. When its key is already stored, the overlay object is switched
    // off, which is why other methods search for it among inactive objects.
    if (store.HasKey(kTeleportOnboardingKey)) {
        if (onboarding != nullptr) onboarding->gameObject().SetActive(false);
        return;
    }
    // Leaving here does not store the key, so the lesson stays due and a later start on open water
    // tries again.
    if (!store.HasKey("Port_VISITED") || onboarding == nullptr) return;
    SetAlpha(onboarding->canvasGroup, 0.0f);
    PlaceUnmaskerOnTeleportButton();
    // Stored before the overlay is shown, so the lesson counts as given even if the player leaves
    // the area during the two-second wait.
    store.SetInt(kTeleportOnboardingKey, 1);
    // Control is withheld during the wait, and ContinueTeleportOnboarding gives it back.
    if (PlayerControllerBase* player = ActivePlayer()) player->isControllable = false;
    CallLater(*this, 2.0, [this] { ContinueTeleportOnboarding(); });
}

void CanvasManager::ContinueTeleportOnboarding() {
    // Two seconds have passed since the area was first checked, so it is checked again; elsewhere
    // the overlay stays hidden and time keeps its pace.
    if (ActiveArea() != Area::OpenSeaWater) return;
    if (PlayerControllerBase* player = ActivePlayer()) player->isControllable = true;
    // The overlay may have been hidden since; it is found again among inactive objects.
    OnboardingCanvas* onboarding = OnboardingCanvas::Instance();
    if (onboarding == nullptr) onboarding = FindObjectOfType<OnboardingCanvas>(true);
    if (onboarding == nullptr) return;
    onboarding->gameObject().SetActive(true);
    PlaceUnmaskerOnTeleportButton();
    SetAlpha(onboarding->canvasGroup, 1.0f);
    SetLive(onboarding->canvasGroup, true);
    engine::Ref<engine::Button> button = onboarding->onboardingCanvasButton;
    // The button refuses presses until the delayed call below enables it again. That call holds
    // the button by reference, so it copes with an overlay destroyed in between.
    if (engine::Button* b = button.get()) b->interactable = false;
    engine::Time::SetTimeScale(kOnboardingTimeScale);
    CallLater(*this, 0.5, [button] {
        if (engine::Button* b = button.get()) b->interactable = true;
    });
}

// Moves the overlay's circular opening over the teleport button. The two may sit under different
// parents, so the position goes through screen coordinates. If any piece is missing, the opening
// stays where it was.
void CanvasManager::PlaceUnmaskerOnTeleportButton() {
    OnboardingCanvas* onboarding = OnboardingCanvas::Instance();
    if (onboarding == nullptr) onboarding = FindObjectOfType<OnboardingCanvas>(true);
    if (onboarding == nullptr) return;
    engine::RectTransform* unmasker = onboarding->circularUnmasker.get();
    engine::Button* button = teleportButton.get();
    if (unmasker == nullptr || button == nullptr) return;
    const engine::RectTransform* target = button->GetComponent<engine::RectTransform>();
    const engine::Transform* parent = unmasker->transform().parent();
    const engine::RectTransform* parentRect =
        parent != nullptr ? parent->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    if (target == nullptr || parentRect == nullptr) return;
    // Anchored at the parent's lower-left corner, the pivot lands on the button's centre.
    const engine::Rect area = parentRect->screenRect();
    const glm::vec2 units = parentRect->rectSize();
    // Screen pixels per layout unit on each axis; a parent with no size uses 1, which avoids
    // dividing by zero.
    const glm::vec2 scale = glm::vec2(units.x > 0.0f ? area.width() / units.x : 1.0f,
                                      units.y > 0.0f ? area.height() / units.y : 1.0f);
    unmasker->SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
    // Take a parent 1080 units wide drawn across 2160 pixels from x = 0: the scale is 2, and a
    // button centred at pixel 1800 puts the opening at 900 units. Subtracting area.min matters
    // when the parent does not start at the screen's corner.
    unmasker->anchoredPosition = (target->screenRect().center() - area.min) / scale;
}

// ---------------------------------------------------------------- every frame

void CanvasManager::Update() {
    UpdateTeleportButton();
    // The resource-icon queue and the boost buttons' timers run here once the icons and the
    // boosts exist.
}

void CanvasManager::UpdateTeleportButton() {
    PlayerControllerBase* player = ActivePlayer();
    // Until there is a player with health, the teleport objects keep the state Initialize gave
    // them.
    if (player == nullptr || !player->playerHealth) return;
    if (ActiveArea() == Area::Port) {
        ShowObjectOf(teleportButton, false);
        Show(canTeleportGameObject, false);
        Show(cantTeleportGameObject, false);
        return;
    }
    // The player's health does not yet know its current and maximum values: full health it is.
    if (engine::Button* button = teleportButton.get()) button->interactable = true;
    Show(canTeleportGameObject, true);
    Show(cantTeleportGameObject, false);
}

// ---------------------------------------------------------------- the developer panel

void CanvasManager::OpenDeveloperPanel() {
    // Found before pausing: a scene without the panel must not be left paused with nothing shown.
    DebugMode* panel = Require(FindObjectOfType<DebugMode>(true), "CanvasManager: no DebugMode in the scene");
    if (panel == nullptr) return;
    engine::CanvasGroup* group =
        Require(panel->GetComponent<engine::CanvasGroup>(), "CanvasManager: the DebugMode object has no canvas group");
    if (group == nullptr) return;
    engine::Time::SetTimeScale(kDeveloperPanelTimeScale);
    // Passed by pointer because the panel is found by its type and not by a view index. Both flags
    // are true, so the player can be controlled while it is open.
    EnableViewCanvasGroup(group, true, true);
}

void CanvasManager::CloseDeveloperPanel() {
    // Leaves the player's control alone, as opening the panel had already switched it on.
    EnableViewCanvasGroup(kViewGameplay, false, true);
    RestoreGlobalTimeScale();
}

// ---------------------------------------------------------------- the unified menu

void CanvasManager::OnOpenInventoryButton() {
    // A waiting level-up reward brings up its panel first, but the menu still opens after it.
    if (XPCanvas* xp = XPCanvas::Instance()) {
        if (xp->thereIsLevelUpRewardToBeRedeemed) xp->LevelUpPanel();
    }
    // Opening is split in two so that the tab and the skin are chosen in between, before the time
    // scale changes and isUnifiedMenuOpen turns true. OpenInventoryView runs the same halves
    // without choosing either.
    OpenMenuShowViews();
    const bool atSea = ActiveArea() == Area::OpenSeaWater;
    if (MenuButton* tab = FirstTab(atSea ? MenuButtonType::Weapons : MenuButtonType::Player)) tab->OnButtonClicked();
    // The selection goes back to the active skin on each opening by this button, dropping a skin
    // that was picked earlier without being put to use.
    if (const PlayerProfile* profile = PlayerProfile::Instance()) {
        if (atSea) SelectSkin(profile->player.activeShipSkin, PlayerControllerType::Boat);
        else SelectSkin(profile->player.activeHumanSkin, PlayerControllerType::Human);
    }
    OpenMenuStartTabBar();
}

void CanvasManager::OpenInventoryView() {
    OpenMenuShowViews();
    OpenMenuStartTabBar();
}

void CanvasManager::OpenMenuShowViews() {
    EnableViewCanvasGroup(kViewInventory, false, true);
    // Set directly because the switch above was told not to touch the player, and it returns early
    // if the inventory view is already active.
    if (PlayerControllerBase* player = ActivePlayer()) player->isControllable = false;
    Fade(inventoryHideGameViewCg, 1.0f, 0.2);
    ShowObjectOf(settingsButtonInventoryView, true);
    ShowObjectOf(settingsButtonOnGameplayView, false);
    Fade(currencyUpCg, 1.0f, 0.2);
    Fade(currencyRightCg, 0.0f, 0.2);
    if (XPCanvas* xp = XPCanvas::Instance()) Fade(xp->xpSliderCg, 0.0f, 0.2);
    // Input is enabled at once, while the bar itself only fades in from OpenMenuStartTabBar.
    SetLive(bottomMenuCg, true);
}

void CanvasManager::OpenMenuStartTabBar() {
    ScanAlertsOnMenuOpen();
    Fade(bottomMenuCg, 1.0f, 0.2);
    engine::Time::SetTimeScale(kMenuTimeScale);
    isUnifiedMenuOpen = true;
}

// Undoes both halves of the opening: time scale, open flag, input, HUD fades, settings buttons and
// player control, then returns to the gameplay view.
void CanvasManager::CloseDownTheUnifiedMenuSystem() {
    Fade(bottomMenuCg, 0.0f, 0.5);
    RestoreGlobalTimeScale();
    isUnifiedMenuOpen = false;
    if (XPCanvas* xp = XPCanvas::Instance()) Fade(xp->xpSliderCg, 1.0f, 0.2);
    // The bar takes half a second to fade out; cutting its input now keeps its tabs from being
    // pressed as it disappears.
    SetLive(bottomMenuCg, false);
    Fade(inventoryHideGameViewCg, 0.0f, 0.2);
    ShowObjectOf(settingsButtonInventoryView, false);
    ShowObjectOf(settingsButtonOnGameplayView, true);
    Fade(currencyUpCg, 0.0f, 0.5);
    Fade(currencyRightCg, 1.0f, 0.5);
    if (PlayerControllerBase* player = ActivePlayer()) player->isControllable = true;
    EnableViewCanvasGroup(kViewGameplay, false, true);
}

// ---------------------------------------------------------------- the HUD

void CanvasManager::ShowOrHideAllUi(bool hide) {
    // Only alpha changes. The gameplay view keeps its input flags and activeCg is untouched, so
    // this is no view switch, and passing false raises the gameplay view's alpha whichever view is
    // active.
    const float alpha = hide ? 0.0f : 1.0f;
    if (engine::CanvasGroup* hud = View(kViewGameplay)) engine::FadeCanvasGroup(*hud, alpha, 0.5);
    if (XPCanvas* xp = XPCanvas::Instance()) Fade(xp->cg, alpha, 0.5);
    Fade(currencyRightCg, alpha, 0.5);
}

void CanvasManager::RefreshCurrencies() {
    for (const engine::Ref<CurrencyPanelUi>& panel : currencyPanelsUi) {
        if (CurrencyPanelUi* p = panel.get()) p->UpdateData();
    }
}

void CanvasManager::FadeCurrencyCounters(float alpha, float duration) { Fade(currencyCg, alpha, duration); }

void CanvasManager::HideHomePortButtonFor(double seconds) {
    ShowObjectOf(onDieHomePortButton, false);
    // The delayed call holds its own reference to the button and tests it when it runs, so a
    // button destroyed meanwhile is skipped.
    engine::Ref<engine::Button> button = onDieHomePortButton;
    CallLater(*this, seconds, [button] { ShowObjectOf(button, true); });
}

// ---------------------------------------------------------------- the key-received view

void CanvasManager::AfterGetKey() {
    // Both ways of accepting a key come through here: the key-only button directly, and the
    // rewarded video by way of OnGetKeyRv.
    EnableViewCanvasGroup(kViewGameplay, false, true);
    if (XPCanvas* xp = XPCanvas::Instance()) xp->FadeGroup(1.0f, 0.2f);
    if (GateUnlock* gate = Require(FindObjectOfType<GateUnlock>(), "CanvasManager: no gate to open")) gate->OpenGate();
    Fade(currencyRightCg, 1.0f, 0.5);
    if (FXManager* fx = FXManager::Instance()) fx->PlaySoundFX(fx->keySound, 1.0f);
}

void CanvasManager::OnGetKeyRv() {
    // Done before the checks below, so the gate is opened even when the wood and food cannot be
    // given.
    AfterGetKey();
    const SceneSpecifics* specifics =
        Require(SceneSpecifics::Instance(), "CanvasManager: no SceneSpecifics for the key's wood and food");
    QELGameManager* gm = QELGameManager::Instance();
    PlayerCarryMultiple* wallet = gm != nullptr ? gm->playerCarryMultiple.get() : nullptr;
    // Both objects are checked before anything is added, so the player gets wood and food together
    // or neither. If the specifics are missing, the wallet check is not evaluated and adds no
    // second message.
    if (specifics == nullptr || !Require(wallet, "CanvasManager: no wallet for the key's wood and food")) return;
    const int wood = specifics->woodAmountGivenOnKeyReceived;
    const int food = specifics->foodAmountGivenOnKeyReceived;
    wallet->AddItem(CarryableType::Wood, wood, nullptr);
    wallet->AddItem(CarryableType::Food, food, nullptr);
    // The log uses the same two amounts that were added, and a missing service affects only the
    // logging, not the grant.
    if (QEL::ServicesManager* services = QEL::ServicesManager::Instance()) {
        services->LogResourceAdded("Wood", wood, "RV", "KeyReceived");
        services->LogResourceAdded("Food", food, "RV", "KeyReceived");
    }
}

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

void CanvasManager::ShowTopBanner(const std::string& text, float fadeTo) {
    // The text is replaced on each call, even when fadeTo is 0 and the call serves to hide the
    // banner.
    if (engine::Text* label = topBannerText.get()) label->SetText(text);
    Fade(topBannerCG, fadeTo, 0.5);
}

void CanvasManager::ShowTopPopupWithText(const std::string& topText, const std::string& bottomText, bool isRed,
                                         bool doFadeOut) {
    if (engine::Text* label = topPopupBottomText.get()) label->SetText(bottomText);
    if (engine::Text* label = topPopupTopText.get()) label->SetText(topText);
    engine::CanvasGroup* popup = topPopupCG.get();
    if (popup == nullptr) return;
    if (engine::Image* image = popup->GetComponent<engine::Image>()) image->sprite = isRed ? redSprite : blueSprite;
    engine::FadeCanvasGroup(*popup, 1.0f, 0.2);
    // The three seconds include the 0.2 second fade-in, so the popup is fully visible for about
    // 2.8 seconds and gone at about 3.2. Without doFadeOut it stays until FadeOutTopPopup is
    // called.
    if (doFadeOut) CallLater(*this, 3.0, [this] { FadeOutTopPopup(); });
}

void CanvasManager::FadeOutTopPopup() { Fade(topPopupCG, 0.0f, 0.2); }

MenuButton* CanvasManager::FirstTab(MenuButtonType type) const {
    // List order decides: if two tabs share a type, only the earlier one is found. Empty entries
    // are passed over, and null means no tab has that type.
    for (const engine::Ref<MenuButton>& ref : menuButtons) {
        if (MenuButton* tab = ref.get(); tab != nullptr && tab->mbType == type) return tab;
    }
    return nullptr;
}

void CanvasManager::ThereIsAnAlert(MenuButtonType btnType) {
    if (MenuButton* tab = FirstTab(btnType)) tab->Alert(true);
    // Shown even when no tab of that type exists, so the inventory button can carry a mark with no
    // tab lit.
    Show(notificationObjectOnInventoryButton, true);
}

// Clears only the mark on the inventory button; tabs that were lit stay lit.
void CanvasManager::NoAlert() { Show(notificationObjectOnInventoryButton, false); }

void CanvasManager::ScanAlertsAtStart() {
    // The tabs are cleared first, so what is lit afterwards comes from this scan alone.
    for (const engine::Ref<MenuButton>& ref : menuButtons) {
        if (MenuButton* tab = ref.get()) tab->Alert(false);
    }
    // The Quests tab is lit by the achievements once they exist.
    const ChestManager* chests = ChestManager::Instance();
    if (chests == nullptr) return;
    if (chests->inventoryCount > 0) {
        if (MenuButton* tab = FirstTab(MenuButtonType::Chests)) tab->Alert(true);
        ThereIsAnAlert(MenuButtonType::Chests);
    }
    // A finished chest raises the alert by itself, even with an inventoryCount of 0. The completed
    // flag is read only when a chest is active.
    if (chests->activeChest.IsActive() && chests->activeChest.isCompleted) {
        if (MenuButton* tab = FirstTab(MenuButtonType::Chests)) tab->Alert(true);
        ThereIsAnAlert(MenuButtonType::Chests);
    }
}

void CanvasManager::ScanAlertsOnMenuOpen() {
    // Narrower than the scan at start: only a finished active chest counts, not chests held in the
    // inventory, and no existing alert is cleared.
    const ChestManager* chests = ChestManager::Instance();
    if (chests != nullptr && chests->activeChest.IsActive() && chests->activeChest.isCompleted)
        ThereIsAnAlert(MenuButtonType::Chests);
}

// ---------------------------------------------------------------- the skin screen

void CanvasManager::SelectSkin(const std::string& _skinId, PlayerControllerType selectedSkinPlayerType) {
    // The two skin ids are kept apart, so picking a ship skin leaves the chosen human skin as it
    // was, and this type tells which one was picked last. Types other than Boat go to the human
    // id. The profile is not written here.
    currentPlayerControllerTypeSkinSelected = selectedSkinPlayerType;
    if (selectedSkinPlayerType == PlayerControllerType::Boat) currentlySelectedShipSkinType = _skinId;
    else currentlySelectedHumanSkinType = _skinId;
}

void CanvasManager::OnBuySkinButtonClicked() { engine::Log("CanvasManager: OnBuySkinButtonClicked"); }

void CanvasManager::OnUseSkinButtonClicked() { engine::Log("CanvasManager: OnUseSkinButtonClicked"); }
