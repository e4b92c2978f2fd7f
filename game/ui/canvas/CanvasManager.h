#pragma once
// The hub of a gameplay scene's screen, and the front through which the rest of the game reaches
// it. It holds what the scene sets on it (the full-screen views, indexed by ViewIndex, and the
// HUD widgets other subsystems read: currency groups, joystick, weapon and boost buttons), wires
// every HUD button when the scene starts, and hands each flow to the class that runs it:
//   ViewSwitcher     the cross-fades between views (on unscaled time, so views change while the
//                    world is paused), the only way the active view changes
//   UnifiedMenu      the tab bar over the inventory, gem shop and quests-and-chests views; alerts
//   TeleportFlow     the teleport home, its interstitial rule and the onboarding at sea
//   KeyReceivedView  the boss key's offer
//   DeathView        revive or go home
//   BoostButtons     the double-coins and power-mode buttons and their timers
// The developer panel, the settings panel, the level-up panel and the quest window are opened
// from here; the feedback on the HUD (floating texts, banners, popups) is drawn here.

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Engine.h"
#include "engine/ui/Ui.h"
#include "game/player/carry/CarryableType.h"
#include "game/player/control/PlayerControllerType.h"
#include "game/player/weapons/ActivateWeaponButton.h"
#include "game/ui/canvas/DeathView.h"
#include "game/ui/canvas/KeyReceivedView.h"
#include "game/ui/canvas/TeleportFlow.h"
#include "game/ui/canvas/UnifiedMenu.h"
#include "game/ui/canvas/ViewIndex.h"
#include "game/ui/canvas/ViewSwitcher.h"
#include "game/ui/hud/BoostButtons.h"
#include "game/ui/hud/CurrencyPanelUi.h"
#include "game/ui/hud/FloatingResource.h"
#include "game/ui/hud/MenuButton.h"
#include "game/ui/hud/MenuButtonType.h"
#include "game/ui/shop/SkinButton.h"

class CanvasManager : public engine::SceneSingleton<CanvasManager> {
    ENGINE_COMPONENT(CanvasManager, engine::SceneSingleton<CanvasManager>)
public:
    // The developer panel pauses the world this much while it is open.
    static constexpr float kDeveloperPanelTimeScale = 1e-5f;

    std::vector<engine::Ref<engine::CanvasGroup>> allViewsCG;  // the full-screen views, by ViewIndex
    engine::Ref<engine::CanvasGroup> activeCg;       // the view shown last by EnableViewCanvasGroup; empty before the first
    engine::Ref<engine::CanvasGroup> wholeCanvasCG;  // the whole screen; faded out before a scene change
    engine::Ref<engine::Transform> parentDungeonCanvasHere;
    engine::Ref<engine::Text> unlockNextAreaToPlayText;
    engine::TemplateRef flyingGemPrefab, flyingCoinsPrefab;
    engine::Ref<engine::CanvasGroup> currencyCg;  // set at start-up on "CurrencyUiParent"; empty when the scene has none
    std::vector<engine::Ref<CurrencyPanelUi>> currencyPanelsUi;
    engine::Ref<engine::CanvasGroup> currencyUpCg;     // the top row of counters (inside the unified menu)
    engine::Ref<engine::CanvasGroup> currencyRightCg;  // the right column (in play)
    engine::Ref<engine::Text> currencyText;
    engine::Ref<engine::CanvasGroup> circleKnobCanvasGroup;
    engine::Ref<engine::Joystick> joyStick;
    engine::Ref<engine::Button> debugViewBtn;  // the DEV button: shown only in a developer's run
    engine::Ref<engine::Button> openMapButton, openLevelUpUiButton, rvButton;
    engine::Ref<engine::GameObject> notificationLevelUpButton;
    engine::Ref<engine::Button> teleportButton;
    engine::Ref<engine::GameObject> canTeleportGameObject, cantTeleportGameObject;
    engine::Ref<engine::Button> backToGameViewButton, openQuestsBtn;
    std::vector<engine::Ref<ActivateWeaponButton>> weaponButtons;
    engine::Ref<engine::Button> onKeyReceivedGetAllRvButton, onKeyReceivedGetKeyOnlyButton;
    engine::Ref<engine::Text> foodAmountOnKeyReceivedText, woodAmountOnKeyReceivedText;
    engine::Ref<engine::Button> onDieHomePortButton, onDieReviveRvButton;
    engine::Ref<engine::CanvasGroup> killBossOnTownCg;
    engine::Ref<engine::Text> killBossOnTownText;
    engine::Ref<engine::Button> settingsButtonOnGameplayView, settingsButtonInventoryView;  // one visible at a time
    engine::Ref<engine::Button> backButtonShopView, backButtonDebugView;
    engine::Ref<engine::CanvasGroup> topPopupCG;
    engine::Ref<engine::Text> topPopupTopText, topPopupBottomText;
    std::string redSprite, blueSprite;
    engine::Ref<engine::CanvasGroup> tutorialSwerveHandCG;
    engine::Ref<engine::Image> checkImageTopBanner;
    engine::Ref<engine::Text> topBannerText;
    engine::Ref<engine::CanvasGroup> topBannerCG;
    engine::Ref<engine::Text> areaClearedText, rewardDescriptionText;
    engine::Ref<engine::Image> centerImage;
    engine::Ref<engine::Button> onClaimButton;
    engine::TemplateRef floatingTextPrefab, floatingResourcePrefab;
    std::string woodSprite, foodSprite, keySprite, cashSprite;
    engine::Ref<engine::Button> doubleCoinsRv;
    engine::Ref<engine::Text> timeLeftDoubleCoinsRv;
    engine::Ref<engine::GameObject> inactiveDoubleCoinButton, activeDoubleCoinButton;
    engine::Ref<engine::CanvasGroup> powerModeCg;
    engine::Ref<engine::Image> powerModeFill, handtapImagePowerMode;
    engine::Ref<engine::Button> powerModeRv;
    engine::Ref<engine::Image> powerModeRvIcon;
    engine::Ref<engine::Text> powerModeNonRvText, timeLeftPowerModeRv;
    engine::Ref<engine::GameObject> inactivePowerButton, activePowerButton;
    std::vector<engine::Ref<MenuButton>> menuButtons;  // the unified menu's tabs
    engine::Ref<engine::CanvasGroup> bottomMenuCg;     // the tab bar
    bool isUnifiedMenuOpen = false;                    // from opening the unified menu until it closes
    engine::Ref<engine::Button> openInventoryButton;
    engine::Ref<engine::GameObject> notificationObjectOnInventoryButton;
    engine::Ref<engine::CanvasGroup> inventoryHideGameViewCg;  // cover behind the unified menu
    PlayerControllerType currentPlayerControllerTypeSkinSelected = PlayerControllerType::Human;
    engine::Ref<engine::Button> buySkinButton, useSkinButton;
    engine::Ref<engine::Text> useSkinText;
    engine::Ref<engine::Image> playerSkinDisplayImage;
    engine::Ref<engine::Text> skinPriceText;
    engine::Ref<engine::Image> skinPriceCurrencyImage;
    std::string coinSprite, gemSprite;
    engine::Ref<engine::Text> playerLevelText, playerHealthText, playerPowerText, playerHealthAddedPercentageText,
        playerPowerAddedPercentageText;
    std::vector<engine::Ref<SkinButton>> skinButtons;
    std::string currentlySelectedHumanSkinType, currentlySelectedShipSkinType;  // skin ids on the skin screen
    std::vector<engine::Ref<FloatingResource>> floatingResources;  // resource icons waiting to rise, oldest first
    float time = 0.0f;                  // the icon queue's clock
    float interpolationPeriod = 0.1f;   // seconds between two icons
    engine::TemplateRef flyingItemPrefab;
    engine::Ref<engine::RectTransform> rectTransform;
    glm::vec2 uiOffset{0.0f};

    template <class V> void Fields(V& v);
    // The screens' own close buttons are bound to these in content.
    static void Bind(engine::ComponentBinding<CanvasManager>& b) {
        b.Method("CloseDownTheUnifiedMenuSystem", &CanvasManager::CloseDownTheUnifiedMenuSystem);
        b.Method("OpenInventoryView", &CanvasManager::OpenInventoryView);
    }

    void Start() override;
    void Update() override;

    // --- The view switcher (ViewSwitcher)
    // Shows `cgToShow` and fades every view of allViewsCG out (all but `cgToOmit`). With
    // `setPlayerToControllable` the player's control lock follows `setPlayerTo`. Showing the view
    // that is already active changes nothing, player control included.
    void EnableViewCanvasGroup(engine::CanvasGroup* cgToShow, bool setPlayerToControllable, bool setPlayerTo,
                               engine::CanvasGroup* cgToOmit = nullptr);
    // The same for the view at that index (logs and leaves when the scene has no such view).
    void EnableViewCanvasGroup(ViewIndex view, bool setPlayerToControllable, bool setPlayerTo);
    // The view at that index, or null.
    engine::CanvasGroup* View(ViewIndex view) const { return views_.View(view); }
    // The index of the active view; empty before the first switch or for a view outside allViewsCG.
    std::optional<ViewIndex> ActiveViewIndex() const { return views_.ActiveIndex(); }

    // --- The unified menu (UnifiedMenu)
    void OpenInventoryView() { menu_.OpenInventoryView(); }
    void OnOpenInventoryButton() { menu_.OnOpenInventoryButton(); }
    void CloseDownTheUnifiedMenuSystem() { menu_.Close(); }

    // --- The HUD
    // Fades view 0, the XP bar and the right column of counters to 0 (hide) or 1 over 0.5 s.
    void ShowOrHideAllUi(bool hide);
    // Every counter recounts.
    void RefreshCurrencies();
    // Nothing to do: the wallet calls it after each save.
    void RefreshUI() {}
    // Fades the currency counters (currencyCg, when the scene has them) to `alpha`.
    void FadeCurrencyCounters(float alpha, float duration);

    // --- The death view (DeathView)
    // Hides the death view's home-port button and shows it again `seconds` later (unscaled).
    void HideHomePortButtonFor(double seconds) { death_.HideHomePortButtonFor(seconds); }

    // --- The key-received view (KeyReceivedView)
    void AfterGetKey() { keyReceived_.AfterGetKey(); }
    void OnGetKeyOnly() { keyReceived_.AfterGetKey(); }
    void OnGetKeyRv() { keyReceived_.OnGetKeyRv(); }

    // --- Feedback on the HUD
    void CreateFloatingText(const std::string& text, engine::Transform* location, engine::Color colorText,
                            engine::Transform* parent, float yOffset);
    void CreateFloatingResource(const std::string& text, engine::Transform* location, engine::Color colorText,
                                engine::Transform* parent, CarryableType ct);
    void FlyingGems(const engine::TemplateRef& prefabToTween, CarryableType ct);
    void ShowTopBanner(const std::string& text, float fadeTo);
    void ShowTopPopupWithText(const std::string& topText, const std::string& bottomText, bool isRed, bool doFadeOut);
    void FadeOutTopPopup();
    // Lights the first tab of that type and the inventory button.
    void ThereIsAnAlert(MenuButtonType btnType) { menu_.ThereIsAnAlert(btnType); }
    // Clears the inventory button's alert; the tabs keep theirs.
    void NoAlert() { menu_.NoAlert(); }

    // --- The skin screen
    void SelectSkin(const std::string& _skinId, PlayerControllerType selectedSkinPlayerType);
    void OnBuySkinButtonClicked();
    void OnUseSkinButtonClicked();

private:
    void Initialize();
    void OpenDeveloperPanel();
    void CloseDeveloperPanel();

    ViewSwitcher views_{*this};
    UnifiedMenu menu_{*this};
    TeleportFlow teleport_{*this};
    KeyReceivedView keyReceived_{*this};
    DeathView death_{*this};
    BoostButtons boosts_{*this};
};

template <class V>
void CanvasManager::Fields(V& v) {
    v("allViewsCG", allViewsCG);
    v("activeCg", activeCg);
    v("wholeCanvasCG", wholeCanvasCG);
    v("parentDungeonCanvasHere", parentDungeonCanvasHere);
    v("unlockNextAreaToPlayText", unlockNextAreaToPlayText);
    v("flyingGemPrefab", flyingGemPrefab);
    v("flyingCoinsPrefab", flyingCoinsPrefab);
    v("currencyCg", currencyCg);
    v("currencyPanelsUi", currencyPanelsUi);
    v("currencyUpCg", currencyUpCg);
    v("currencyRightCg", currencyRightCg);
    v("currencyText", currencyText);
    v("circleKnobCanvasGroup", circleKnobCanvasGroup);
    v("joyStick", joyStick);
    v("debugViewBtn", debugViewBtn);
    v("openMapButton", openMapButton);
    v("openLevelUpUiButton", openLevelUpUiButton);
    v("rvButton", rvButton);
    v("notificationLevelUpButton", notificationLevelUpButton);
    v("teleportButton", teleportButton);
    v("canTeleportGameObject", canTeleportGameObject);
    v("cantTeleportGameObject", cantTeleportGameObject);
    v("backToGameViewButton", backToGameViewButton);
    v("openQuestsBtn", openQuestsBtn);
    v("weaponButtons", weaponButtons);
    v("onKeyReceivedGetAllRvButton", onKeyReceivedGetAllRvButton);
    v("onKeyReceivedGetKeyOnlyButton", onKeyReceivedGetKeyOnlyButton);
    v("foodAmountOnKeyReceivedText", foodAmountOnKeyReceivedText);
    v("woodAmountOnKeyReceivedText", woodAmountOnKeyReceivedText);
    v("onDieHomePortButton", onDieHomePortButton);
    v("onDieReviveRvButton", onDieReviveRvButton);
    v("killBossOnTownCg", killBossOnTownCg);
    v("killBossOnTownText", killBossOnTownText);
    v("settingsButtonOnGameplayView", settingsButtonOnGameplayView);
    v("settingsButtonInventoryView", settingsButtonInventoryView);
    v("backButtonShopView", backButtonShopView);
    v("backButtonDebugView", backButtonDebugView);
    v("topPopupCG", topPopupCG);
    v("topPopupTopText", topPopupTopText);
    v("topPopupBottomText", topPopupBottomText);
    v("redSprite", redSprite);
    v("blueSprite", blueSprite);
    v("tutorialSwerveHandCG", tutorialSwerveHandCG);
    v("checkImageTopBanner", checkImageTopBanner);
    v("topBannerText", topBannerText);
    v("topBannerCG", topBannerCG);
    v("areaClearedText", areaClearedText);
    v("rewardDescriptionText", rewardDescriptionText);
    v("centerImage", centerImage);
    v("onClaimButton", onClaimButton);
    v("floatingTextPrefab", floatingTextPrefab);
    v("floatingResourcePrefab", floatingResourcePrefab);
    v("woodSprite", woodSprite);
    v("foodSprite", foodSprite);
    v("keySprite", keySprite);
    v("cashSprite", cashSprite);
    v("doubleCoinsRv", doubleCoinsRv);
    v("timeLeftDoubleCoinsRv", timeLeftDoubleCoinsRv);
    v("inactiveDoubleCoinButton", inactiveDoubleCoinButton);
    v("activeDoubleCoinButton", activeDoubleCoinButton);
    v("powerModeCg", powerModeCg);
    v("powerModeFill", powerModeFill);
    v("handtapImagePowerMode", handtapImagePowerMode);
    v("powerModeRv", powerModeRv);
    v("powerModeRvIcon", powerModeRvIcon);
    v("powerModeNonRvText", powerModeNonRvText);
    v("timeLeftPowerModeRv", timeLeftPowerModeRv);
    v("inactivePowerButton", inactivePowerButton);
    v("activePowerButton", activePowerButton);
    v("menuButtons", menuButtons);
    v("bottomMenuCg", bottomMenuCg);
    v("isUnifiedMenuOpen", isUnifiedMenuOpen);
    v("openInventoryButton", openInventoryButton);
    v("notificationObjectOnInventoryButton", notificationObjectOnInventoryButton);
    v("inventoryHideGameViewCg", inventoryHideGameViewCg);
    v("currentPlayerControllerTypeSkinSelected", currentPlayerControllerTypeSkinSelected);
    v("buySkinButton", buySkinButton);
    v("useSkinButton", useSkinButton);
    v("useSkinText", useSkinText);
    v("playerSkinDisplayImage", playerSkinDisplayImage);
    v("skinPriceText", skinPriceText);
    v("skinPriceCurrencyImage", skinPriceCurrencyImage);
    v("coinSprite", coinSprite);
    v("gemSprite", gemSprite);
    v("playerLevelText", playerLevelText);
    v("playerHealthText", playerHealthText);
    v("playerPowerText", playerPowerText);
    v("playerHealthAddedPercentageText", playerHealthAddedPercentageText);
    v("playerPowerAddedPercentageText", playerPowerAddedPercentageText);
    v("skinButtons", skinButtons);
    v("currentlySelectedHumanSkinType", currentlySelectedHumanSkinType);
    v("currentlySelectedShipSkinType", currentlySelectedShipSkinType);
    v("floatingResources", floatingResources);
    v("time", time);
    v("interpolationPeriod", interpolationPeriod);
    v("flyingItemPrefab", flyingItemPrefab);
    v("rectTransform", rectTransform);
    v("uiOffset", uiOffset);
}
