/*
 * Takes one picked-up chest from offer to decision. OnChestOpenView stores the pair in cp,
 * UpdateUI picks the button group and slows time almost to a stop, and a button handler passes
 * cp.chestId to ChestManager and closes the dialog through HideCanvas. The handlers read cp, so
 * the pair has to be filled in before a button is pressed. UpdateUI freezes time and HideCanvas
 * restores it, so the order in which a handler calls them decides whether the world runs
 * afterwards.
 */
#include "game/progression/OnPickedUpChestCanvas.h"

#include "engine/core/Services.h"
#include "engine/storage/PreferenceStore.h"
#include "game/core/manager/QELGameManager.h"
#include "game/core/profile/PlayerProfile.h"
#include "game/core/records/StorageKeys.h"
#include "game/player/carry/PlayerCarryMultiple.h"
#include "game/progression/ChestManager.h"
#include "game/services/ServicesManager.h"
#include "game/ui/canvas/UiCalls.h"

namespace {

engine::PreferenceStore& Store() { return engine::Services::Store(); }

}  // namespace

void OnPickedUpChestCanvas::Start() {
    ui::Wire(onConfirmButton, [this] { OnConfirmButtonClicked(); });
    ui::Wire(onDeclineButton, [this] { OnDeclineButtonClicked(); });
    ui::Wire(onFirstOkButton, [this] { OnFirstButtonClicked(); });
    UpdateUI();
}

void OnPickedUpChestCanvas::OnChestOpenView(const ChestPair& find) {
    if (!Store().HasKey(StorageKeys::kOnboardingChestPickedUp)) {
        if (QEL::ServicesManager* services = QEL::ServicesManager::Instance()) {
            const PlayerProfile* profile = PlayerProfile::Instance();
            services->LogOnboardingDesignEvent("LootBox", profile != nullptr ? profile->player.playerLevel : 0);
        }
        // Set even when no services object took the event, so the event is tried once and not
        // repeated at a later chest.
        Store().SetInt(StorageKeys::kOnboardingChestPickedUp, 1);
    }
    cp = find;
    if (engine::Image* image = chestImage.get()) image->sprite = find.chestImg;
    ui::SetText(chestNameText, ChestTierName(find.ct) + " Chest");
}

void OnPickedUpChestCanvas::UpdateUI() {
    ui::ShowObjectOf(onDeclineButton, false);
    engine::Time::SetTimeScale(kTimeScale);
    if (QELGameManager* gm = QELGameManager::Instance(); gm != nullptr && gm->pcBase)
        if (PlayerCarryMultiple* wallet = gm->playerCarryMultiple.get()) wallet->UpdateCarryableAmount();
    // All three groups go dark first, so whichever branch follows leaves no button of the other
    // one showing.
    ui::Show(firstTimeButtons, false);
    ui::Show(anyTimeButtons, false);
    ui::Show(firstTimeHandTut, false);
    if (Store().HasKey(StorageKeys::kOpenedFirstLootChest)) {
        ui::Show(anyTimeButtons, true);
        // OnFirstButtonClicked and OnConfirmRvDone get here after HideCanvas has deactivated the
        // object, so no decline timer starts on a closed dialog.
        if (gameObject().activeInHierarchy()) {
            if (noThanksRoutine_) StopCoroutine(noThanksRoutine_);
            noThanksRoutine_ = StartCoroutine(EnableNoThanks());
        }
    } else {
        ui::Show(firstTimeButtons, true);
        ui::Show(firstTimeHandTut, true);
    }
}

engine::Coroutine OnPickedUpChestCanvas::EnableNoThanks() {
    // Must be real time: at a scale of 1e-7, two scaled seconds would last 2 / 1e-7 = 20 million
    // real ones.
    co_await engine::WaitForSecondsRealtime{static_cast<float>(kNoThanksDelay)};
    ui::ShowObjectOf(onDeclineButton, true);
    noThanksRoutine_ = {};
}

void OnPickedUpChestCanvas::OnFirstButtonClicked() {
    // The first chest's button needs no ad, so it works with or without the services facade.
    ChestManager* chests = ChestManager::Instance();
    if (chests != nullptr) chests->AddChestToInventory(cp.chestId, true);
    else engine::LogError("OnPickedUpChestCanvas: no ChestManager in the scene; the chest " + cp.chestId + " cannot be kept");
    // Written before UpdateUI, which reads this key and so already lays the dialog out for the
    // later chests.
    Store().SetInt(StorageKeys::kOpenedFirstLootChest, 1);
    HideCanvas();
    UpdateUI();
    PauseUnderChestPageOrRun();
}

void OnPickedUpChestCanvas::OnConfirmButtonClicked() {
    QEL::ServicesManager* services = QEL::ServicesManager::Instance();
    // Without services there is no ad to show; the dialog stays open and the chest is not stored
    // yet.
    if (services == nullptr) return;
    services->ShowRewardedVideo({*this, [this] { OnConfirmRvDone(); }}, "C", "RV_OpenChestOnPickup");
}

void OnPickedUpChestCanvas::OnConfirmRvDone() {
    if (ChestManager* chests = ChestManager::Instance()) {
        chests->AddChestToInventory(cp.chestId, false);
        chests->OpenSpinWheelFromRv(cp.chestId);
    } else {
        engine::LogError("OnPickedUpChestCanvas: no ChestManager for the chest");
    }
    HideCanvas();
    UpdateUI();
    PauseUnderChestPageOrRun();
}

void OnPickedUpChestCanvas::OnDeclineButtonClicked() {
    if (ChestManager* chests = ChestManager::Instance()) chests->AddChestToInventory(cp.chestId, false);
    else engine::LogError("OnPickedUpChestCanvas: no ChestManager for the chest");
    // The reverse order of the other two handlers: HideCanvas comes last, stopping the decline
    // timer UpdateUI has just started and leaving the game's time scale in force.
    UpdateUI();
    HideCanvas();
}

void OnPickedUpChestCanvas::HideCanvas() {
    if (noThanksRoutine_) StopCoroutine(noThanksRoutine_);
    noThanksRoutine_ = {};
    gameObject().SetActive(false);
    ui::RestoreGlobalTimeScale();
    SetEnabled(false);
}

void OnPickedUpChestCanvas::PauseUnderChestPageOrRun() {
    // The dialog's roads that open the chest page leave the world paused under it (the page's
    // close restores the game's time scale); without the page nothing would ever restore it.
    const ChestManager* chests = ChestManager::Instance();
    // Needed after UpdateUI, which has set 1e-7 again whether or not a page is open.
    if (chests != nullptr && chests->IsPageOpen()) engine::Time::SetTimeScale(kTimeScale);
    else ui::RestoreGlobalTimeScale();
}
