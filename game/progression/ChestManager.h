#pragma once
// The chest inventory of a gameplay scene and its page. Chests are held as counts in the
// profile's inventory ("chest_T0" .. "chest_T3"); one chest at a time unlocks: the active chest,
// saved under "persistentChestData". Its countdown runs on the game clock (the ChestTimer task
// passes every ClockTick, so it runs on real time also while the world is paused), catches up
// part of the offline time when the scene starts, and survives restarts. A completed chest pays
// out on the reward wheel (SimpleRoulette); a rewarded ad skips the countdown.
//
// The page (chestOpenCanvas, over the unified menu's quests-and-chests view) shows one slot per
// chest inventory id (ChestUiElement) with its count, the active chest's title, model and
// countdown, the skip button, the claim button once completed, and the wheel.
//
// A wheel visit: showing the wheel view fills the slots' amounts and draws the winner; the free
// spin turns the wheel 6 s onto it; taking that reward keeps the chest and offers a second spin
// for an ad, or (after 2 s) to decline. The chest is consumed when the second reward is taken,
// when the player declines, or when the page is left by the Quests, Gems or Weapons tab after a
// spin. A chest's free reward is paid once: a later visit of the same chest (after leaving by
// the Player tab, or after a restart) offers only the ad spin.

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Ui.h"
#include "game/progression/ChestUiElement.h"
#include "game/progression/PersistentChest.h"
#include "game/progression/PersistentChestData.h"
#include "game/progression/SimpleRoulette.h"

class ChestManager : public engine::SceneSingleton<ChestManager> {
    ENGINE_COMPONENT(ChestManager, engine::SceneSingleton<ChestManager>)
public:
    static constexpr const char* kNoChest = "null";
    // The chest inventory ids, one profile inventory count each.
    static constexpr const char* kChestInventoryIds[] = {"chest_T0", "chest_T1", "chest_T2", "chest_T3"};
    // The countdown label: minutes (more than 99 when it takes that long) and seconds, two digits each.
    static constexpr const char* format = "{0:00}:{1:00}";

    int inventoryCount = 0;   // total of the slot counts, recounted each time the page opens
    PersistentChest activeChest;  // replaced by the saved record when the scene starts
    engine::Ref<engine::CanvasGroup> chestOpenCanvas;  // the page
    engine::Ref<engine::GameObject> chestInvView;      // the slots
    engine::Ref<engine::GameObject> chestSpinView;     // a wheel container hidden at start
    engine::Ref<engine::GameObject> claimRewardView;   // shows the amount won
    engine::Ref<engine::GameObject> doYouWantToCancelCurrentUnlockPopup;  // the switch confirmation
    engine::Ref<SimpleRoulette> rouletteSpinner;
    engine::Ref<engine::GameObject> noChestsTextLabel;  // shown while no chest is active
    engine::Ref<engine::GameObject> ChestsHintTextLabel;
    engine::Ref<engine::Text> chestTierLabel;            // the active chest's title
    engine::Ref<engine::Text> chestSubTitle;             // "UNLOCKS IN:"
    engine::Ref<engine::Text> chestUnlockTimeLeftLabel;  // countdown or "COMPLETED"
    engine::Ref<engine::Text> rewardAmountLabel;         // "+ " and the amount won
    engine::Ref<engine::GameObject> rewardXpIcon, rewardCashIcon, rewardGemIcon, rewardWoodIcon, rewardFoodIcon;
    engine::Ref<engine::ParticleSystem> chestFX, confettiFX;
    engine::Ref<engine::Button> claimButton;  // opens the wheel for a completed chest
    engine::Ref<engine::Button> rvButton;     // skips the countdown for an ad
    engine::Ref<engine::GameObject> chestShadow;
    engine::Ref<engine::Button> spinWheelBtn;          // the free spin
    engine::Ref<engine::Button> spinWheelAgainRvBtn;   // the second spin, for an ad
    engine::Ref<engine::Button> claimSpinRewardButton;
    engine::Ref<engine::GameObject> closeViewButton;
    engine::Ref<engine::Button> noThanksButton;        // declines the second spin
    engine::Ref<engine::Button> yesCancel, noCancel;   // the switch popup's confirm and cancel
    engine::Ref<ChestUiElement> tempChestUi;           // the slot clicked last; empty before the first click
    std::vector<engine::Ref<ChestUiElement>> chestElements;
    std::vector<engine::Ref<engine::GameObject>> chest3dParents;  // every chest model on the page
    std::vector<PersistentChestData> chestData;        // the catalogue
    engine::Ref<engine::GameObject> spinwheelView;     // showing it starts a wheel visit
    engine::Ref<engine::Transform> spinningTransform;  // the turning part of the wheel
    glm::quat cacheRot{1, 0, 0, 0};  // the wheel's resting rotation, remembered at start
    int spinCount = 0;               // spins ended in this wheel visit: 0, 1 (free), 2 (ad)
    bool spinCompleted = false;      // a spin has ended and the chest is not consumed yet
    engine::Ref<engine::GameObject> handTutObject;       // hand pointer over the slots (first page visit)
    engine::Ref<engine::GameObject> handTutObjectClaim;  // hand pointer at the claim (first slot click)

    template <class V> void Fields(V& v);
    static void Bind(engine::ComponentBinding<ChestManager>& b) {
        b.Method("CloseChestCanvas", &ChestManager::CloseChestCanvas);
        b.Method("OpenSpinwheelFromRvTest", &ChestManager::OpenSpinwheelFromRvTest);
    }

    // Scene start: the saved active chest with its offline catch-up, the buttons, the page hidden.
    void Start() override;
    // Every frame: the page's countdown, buttons and texts; the developer key N adds a chest.
    void Update() override;

    // ---- the inventory ----
    // One more chest of that id in the profile (saved), the Chests alert, and with
    // `openChestInventoryCanvas` the page.
    void AddChestToInventory(const std::string& chestInventoryId, bool openChestInventoryCanvas);
    // Opens the page (the argument is ignored).
    void OpenChestCanvas(bool skipToSpin);
    // The page's close button: closes the unified menu, then the page.
    void CloseChestCanvas();
    // Fades the page out and clears the inventory button's and the Chests tab's alerts.
    void CloseV2();
    // Opens the page straight on the wheel for one chest of that id (the pickup dialog's ad).
    void OpenSpinWheelFromRv(const std::string& chestInventoryId);
    void OpenSpinwheelFromRvTest();
    // Chests held in the profile, all ids together (what a scene start reads for the alerts).
    int HeldChestCount() const;
    // True while the page is open (shown and taking touches).
    bool IsPageOpen() const;

    // ---- the countdown ----
    // One countdown step of the active chest (the ChestTimer task passes the clock's tick).
    void UpdateChestUnlock(float timeToDeduct);
    // Saves the active chest unless none is active (the ChestTimer task's period end).
    void UpdateChestUnlockData();
    // Writes ac under the profile's chest key unless its chestId is "null" (also the clock's
    // 3-second save).
    void SaveProgressData(const PersistentChest& ac);
    // The saved active chest, or a record with chestId "null" when none is saved.
    PersistentChest LoadProgressData() const;
    // At least 3 catch-up units away: the active chest's countdown drops by that many seconds.
    void OfflineCatchUp();
    // The catalogue entry of that inventory id, or null.
    PersistentChestData* GetChestDataByInventoryId(const std::string& chestId);

    // ---- slots and the switch ----
    void OnChestClicked(ChestUiElement* chestUi);
    void OnConfirmChestChange();
    void OnCancelChestChange();
    // The active chest becomes a fresh copy of the catalogue variant (the running one goes back
    // to the inventory). A missing entry or variant is logged and changes nothing.
    void ActivateChestUnlock(const std::string& chestToActivate, const std::string& chestTierId);
    void UpdateUnlockChestUi(const PersistentChest& pc);
    // The skip button: a rewarded ad whose reward completes the active chest.
    void OpenChestNow();
    void OpenActualChestViaRv();
    // The claim button: the wheel view, which starts a wheel visit.
    void OpenChestViaClaim();

    // ---- the wheel ----
    // A wheel visit starts (the wheel view became visible).
    void StartWheelVisit();
    void SpinWheel(int slotSteps);
    void OnSpinComplete();
    void OnClaimRewardFromButton();
    void ClaimChest(int rewardFactor, bool removeChestFromInv, bool removeOnly);
    void SpinTheWheelAgainRv();
    void NoThanksOnClick();
    // The Quests, Gems and Weapons tabs leave the page: after a spin the chest is consumed.
    void CancelView();
    void BackToStartingView();
    engine::Coroutine ShowNoThanks();
    engine::Coroutine ChestOpenFX();

    // The chest's catalogue model shown alone (others reset and hidden); nothing for null.
    void ShowOnlyModel(engine::GameObject* model);
    // The model of the catalogue entry of that inventory id, or null.
    engine::GameObject* ModelOf(const std::string& inventoryId);
    // First-chest quick open: with exactly one chest counted on the page and no wheel visit ever
    // ended, the active chest opens in 0.05 s with the cash, XP and gems of a random "chest_T0"
    // variant. True when it applied.
    bool ApplyFirstChestQuickOpen();

private:
    std::string ChestKey() const;
    void RaiseChestsAlert();
    void ClearChestsTabAlert();
    void ResetAndHideModels();
    void ConsumeWithoutPayment();
    // Makes sure the ChestTimer task runs (a save from before its template existed lacks it).
    void EnsureChestTimerRuns();

    engine::CoroutineId noThanksRoutine_{};
};

template <class V>
void ChestManager::Fields(V& v) {
    v("inventoryCount", inventoryCount);
    v("activeChest", activeChest);
    v("chestOpenCanvas", chestOpenCanvas);
    v("chestInvView", chestInvView);
    v("chestSpinView", chestSpinView);
    v("claimRewardView", claimRewardView);
    v("doYouWantToCancelCurrentUnlockPopup", doYouWantToCancelCurrentUnlockPopup);
    v("rouletteSpinner", rouletteSpinner);
    v("noChestsTextLabel", noChestsTextLabel);
    v("ChestsHintTextLabel", ChestsHintTextLabel);
    v("chestTierLabel", chestTierLabel);
    v("chestSubTitle", chestSubTitle);
    v("chestUnlockTimeLeftLabel", chestUnlockTimeLeftLabel);
    v("rewardAmountLabel", rewardAmountLabel);
    v("rewardXpIcon", rewardXpIcon);
    v("rewardCashIcon", rewardCashIcon);
    v("rewardGemIcon", rewardGemIcon);
    v("rewardWoodIcon", rewardWoodIcon);
    v("rewardFoodIcon", rewardFoodIcon);
    v("chestFX", chestFX);
    v("confettiFX", confettiFX);
    v("claimButton", claimButton);
    v("rvButton", rvButton);
    v("chestShadow", chestShadow);
    v("spinWheelBtn", spinWheelBtn);
    v("spinWheelAgainRvBtn", spinWheelAgainRvBtn);
    v("claimSpinRewardButton", claimSpinRewardButton);
    v("closeViewButton", closeViewButton);
    v("noThanksButton", noThanksButton);
    v("yesCancel", yesCancel);
    v("noCancel", noCancel);
    v("tempChestUi", tempChestUi);
    v("chestElements", chestElements);
    v("chest3dParents", chest3dParents);
    v("chestData", chestData);
    v("spinwheelView", spinwheelView);
    v("spinningTransform", spinningTransform);
    v("cacheRot", cacheRot);
    v("spinCount", spinCount);
    v("spinCompleted", spinCompleted);
    v("handTutObject", handTutObject);
    v("handTutObjectClaim", handTutObjectClaim);
}
