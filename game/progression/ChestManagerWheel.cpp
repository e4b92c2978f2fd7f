// The chest manager's side of the reward wheel: the visit, the spin, the reward panel, the
// payment and the ways the visit ends.
#include "game/progression/ChestManager.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/Precondition.h"
#include "engine/core/Services.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/tween/Scheduler.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/manager/QELGameManager.h"
#include "game/core/profile/PlayerProfile.h"
#include "game/core/records/StorageKeys.h"
#include "game/player/carry/PlayerCarryMultiple.h"
#include "game/progression/SimpleRoulette.h"
#include "game/services/ServicesManager.h"
#include "game/ui/canvas/UiCalls.h"

namespace {

// The turn lasts longer than kChestFxDelay, so the burst and confetti start before the reward
// panel appears: at normal time scale, 4 s into a 6 s spin.
constexpr double kSpinSeconds = 6.0;
constexpr double kNoThanksDelay = 2.0;
constexpr float kChestFxDelay = 4.0f;

void SetInteractable(const engine::Ref<engine::Button>& button, bool interactable) {
    if (engine::Button* b = button.get()) b->interactable = interactable;
}

}  // namespace

// Resets the visit's two state fields, then prepares the wheel. The amounts are filled in before
// the winner is drawn, and that chosen slot is what OnSpinComplete shows and ClaimChest pays.
void ChestManager::StartWheelVisit() {
    spinCount = 0;
    spinCompleted = false;
    if (engine::GameObject* model = ModelOf(activeChest.inventoryId))
        if (engine::Animator* animator = model->GetComponent<engine::Animator>()) animator->SetBool("Reset", false);
    if (SimpleRoulette* wheel = rouletteSpinner.get()) {
        wheel->PopulateSlotInfo();
        wheel->PreCalculateSlot();
    } else {
        engine::LogError("ChestManager: no wheel for the visit");
    }
    SetInteractable(spinWheelBtn, true);
    SetInteractable(spinWheelAgainRvBtn, true);
    // This chest's free reward was paid in an earlier visit: the visit goes on from there, with
    // the ad spin and, after 2 s, the decline.
    if (activeChest.IsActive() && activeChest.firstRewardClaimed) {
        // Puts the visit in the state that follows a free spin: the next spin to end makes the
        // count 2, so its claim consumes the chest. With spinCompleted set, CancelView consumes
        // the chest even if no spin is made in this visit.
        spinCount = 1;
        spinCompleted = true;
        SetInteractable(spinWheelBtn, false);
        ui::Show(claimRewardView, false);
        // Replaces a wait still pending from before, so the decline button gets its full delay
        // counted from now.
        if (noThanksRoutine_) StopCoroutine(noThanksRoutine_);
        noThanksRoutine_ = StartCoroutine(ShowNoThanks());
    }
}

// Turns the wheel to the drawn slot and leaves the rest to OnSpinComplete. Clearing spinCompleted
// first means that CancelView during the turn does not consume the chest.
void ChestManager::SpinWheel(int slotSteps) {
    spinCompleted = false;
    engine::Log("SpinWheel.slotSteps = " + std::to_string(slotSteps));
    engine::Transform* wheel = spinningTransform.get();
    ui::Show(closeViewButton, false);
    if (wheel != nullptr) {
        engine::Scheduler& scheduler = engine::Scheduler::Main();
        scheduler.KillTarget(wheel);
        // The angle below is counted from the resting rotation. Without this, a second spin would
        // start at the first winner's angle and stop at the wrong slot.
        wheel->SetLocalRotation(cacheRot);
        // 1080 degrees are three full turns for show and each step adds an eighth of a turn. With
        // slotSteps = 3 the wheel turns 1080 + 135 = 1215 degrees and stands 135 degrees from
        // rest.
        engine::tween::RotateAxis(scheduler, *wheel, glm::vec3(0, 0, 1), 1080.0f + 45.0f * static_cast<float>(slotSteps),
                                  kSpinSeconds)
            .OnComplete([this] { OnSpinComplete(); });
    } else {
        engine::LogError("ChestManager: no spinning transform; the spin ends at once");
        OnSpinComplete();
    }
    StartCoroutine(ChestOpenFX());
}

// Counts the ended spin and shows what it won. The count decides what the claim button does next:
// after 1 the chest stays, after 2 it is consumed.
void ChestManager::OnSpinComplete() {
    engine::Log("Spin done...");
    spinCount += 1;
    SimpleRoulette* wheel = rouletteSpinner.get();
    const RouletteSlot* slot = wheel != nullptr ? wheel->ChosenSlot() : nullptr;
    if (spinCount <= 2 && slot != nullptr) {
        ui::SetText(rewardAmountLabel, "+ " + SimpleRoulette::KMBMaker(slot->rewardAmount));
        using Type = RouletteSlot::SlotRewardType;
        // The five icons share one panel, so each is set on every spin; otherwise the first spin's
        // icon could remain beside the second's.
        ui::Show(rewardXpIcon, slot->type == Type::XP);
        ui::Show(rewardCashIcon, slot->type == Type::Cash);
        ui::Show(rewardGemIcon, slot->type == Type::Gem);
        ui::Show(rewardWoodIcon, slot->type == Type::Wood);
        ui::Show(rewardFoodIcon, slot->type == Type::Food);
        ui::Show(claimRewardView, true);
    }
    spinCompleted = true;
    // The page can be left again once the wheel stands: a page opened from the pickup dialog has
    // no tab bar, and without its close button the world would stay paused under it.
    ui::Show(closeViewButton, true);
}

// Pays according to the spins ended so far. With a count of 0 it does nothing, so a claim before
// any spin has ended pays nothing.
void ChestManager::OnClaimRewardFromButton() {
    if (spinCount == 1) {
        ClaimChest(1, false, false);
        ui::Show(claimRewardView, false);
        if (noThanksRoutine_) StopCoroutine(noThanksRoutine_);
        noThanksRoutine_ = StartCoroutine(ShowNoThanks());
    } else if (spinCount >= 2) {
        ClaimChest(1, true, false);
        ui::Show(claimRewardView, false);
        ui::Show(spinwheelView, false);
        spinCount = 0;
        spinCompleted = false;
        BackToStartingView();
    }
}

// Pays the chosen slot unless removeOnly is set, then either marks the free reward as paid or
// clears the active chest if removeChestFromInv is set. The callers use (1, false, false) for the
// first reward, (1, true, false) for the second and (1, true, true) to drop the chest unpaid.
void ChestManager::ClaimChest(int rewardFactor, bool removeChestFromInv, bool removeOnly) {
    if (!removeOnly) {
        SimpleRoulette* wheel = rouletteSpinner.get();
        const RouletteSlot* slot = wheel != nullptr ? wheel->ChosenSlot() : nullptr;
        // Pays once: a consumed chest pays nothing, and a chest whose free reward was paid pays
        // only its second spin's (the one that consumes it).
        ENSURE_OR_RETURN(activeChest.IsActive(), "ChestManager: no chest to pay the wheel's reward for");
        ENSURE_OR_RETURN(removeChestFromInv || !activeChest.firstRewardClaimed,
                         "ChestManager: this chest's free reward was paid already");
        ENSURE_OR_RETURN(slot, "ChestManager: the wheel has no winning slot to pay");
        QELGameManager* gm = QELGameManager::Instance();
        PlayerCarryMultiple* wallet = gm != nullptr ? gm->playerCarryMultiple.get() : nullptr;
        QEL::ServicesManager* services = QEL::ServicesManager::Instance();
        const int amount = slot->rewardAmount;
        using Type = RouletteSlot::SlotRewardType;
        if (slot->type == Type::XP) {
            if (PlayerProfile* profile = PlayerProfile::Instance()) profile->AddExp(amount);
            else engine::LogError("ChestManager: no profile for the XP reward");
        } else if (wallet == nullptr) {
            engine::LogError("ChestManager: no wallet for the wheel's reward");
        } else {
            CarryableType ct = CarryableType::Cash;
            std::string currency = "Cash";
            int paid = amount;
            switch (slot->type) {
                // The factor applies to cash alone: with rewardFactor 2, a cash slot of 200 pays
                // 400 while a gem slot of 5 still pays 5.
                case Type::Cash: paid = rewardFactor * amount; break;
                case Type::Gem: ct = CarryableType::Gems; currency = "Gem"; break;
                case Type::Wood: ct = CarryableType::Wood; currency = "Wood"; break;
                case Type::Food: ct = CarryableType::Food; currency = "Food"; break;
                case Type::XP: break;
            }
            if (services != nullptr) services->LogLootingChestClaim(paid, "LootChest", "Looting", currency);
            wallet->AddItem(ct, paid, nullptr);
        }
        if (!removeChestFromInv) {
            // Saved at once, so a restart before the second spin finds the flag and
            // StartWheelVisit does not offer the free spin again.
            activeChest.firstRewardClaimed = true;
            SaveProgressData(activeChest);
            return;
        }
    } else if (!removeChestFromInv) {
        return;
    }
    activeChest = PersistentChest{};
    // SaveProgressData skips a record with this id, so a later periodic save cannot bring back the
    // key deleted below.
    activeChest.chestId = kNoChest;
    activeChest.isCompleted = false;
    engine::Services::Store().DeleteKey(ChestKey());
}

void ChestManager::SpinTheWheelAgainRv() {
    QEL::ServicesManager* services = QEL::ServicesManager::Instance();
    if (services == nullptr) return;
    services->ShowRewardedVideo(
        {*this,
         [this] {
             // Looked up when the reward arrives rather than when the ad is requested, because the
             // wheel may have gone in between.
             SimpleRoulette* wheel = rouletteSpinner.get();
             ENSURE_OR_RETURN(wheel, "ChestManager: no wheel for the second spin");
             wheel->SpinTheWheelRv();
         }},
        "C", "RV_LootBoxSpin");
}

void ChestManager::NoThanksOnClick() { ConsumeWithoutPayment(); }

void ChestManager::CancelView() {
    if (spinCompleted) ConsumeWithoutPayment();
}

void ChestManager::ConsumeWithoutPayment() {
    // Has to come before ClaimChest, which blanks the ids used for this lookup. Activation copies
    // the catalogue variant, so a completed flag left there would make the next such chest start
    // out completed.
    if (PersistentChestData* entry = GetChestDataByInventoryId(activeChest.inventoryId))
        if (PersistentChest* variant = entry->Variant(activeChest.chestId)) variant->isCompleted = false;
    ClaimChest(1, true, true);
    ui::Show(spinwheelView, false);
    ui::Show(claimRewardView, false);
    spinCount = 0;
    BackToStartingView();
    ui::ShowObjectOf(noThanksButton, false);
    // A wait still running would show the decline button again after the visit has ended.
    if (noThanksRoutine_) StopCoroutine(noThanksRoutine_);
    noThanksRoutine_ = {};
    engine::Services::Store().SetInt(StorageKeys::kFirstChestQuickOpen, 1);
    spinCompleted = false;
}

void ChestManager::BackToStartingView() {
    // Written before the slots are refreshed below, because their Init reads this key to choose
    // between "chest_T0" and "chest_T1".
    engine::Services::Store().SetInt(StorageKeys::kFirstChestQuickOpen, 1);
    ui::Show(chestInvView, true);
    ui::SetText(chestTierLabel, "");
    ui::SetText(chestUnlockTimeLeftLabel, "");
    ui::SetText(chestSubTitle, "");
    ui::ShowObjectOf(claimButton, false);
    ui::Show(closeViewButton, true);
    ResetAndHideModels();
    ui::Show(noChestsTextLabel, inventoryCount == 0);
    ui::Show(ChestsHintTextLabel, inventoryCount != 0);
    // Passing false keeps the slots from adding their counts to inventoryCount again; a total of 3
    // would otherwise become 6.
    for (const engine::Ref<ChestUiElement>& slot : chestElements)
        if (ChestUiElement* s = slot.get()) s->Init(false);
}

engine::Coroutine ChestManager::ShowNoThanks() {
    // Real time, so the button also appears while the time scale is 0.
    co_await engine::WaitForSecondsRealtime{static_cast<float>(kNoThanksDelay)};
    ui::ShowObjectOf(noThanksButton, true);
    noThanksRoutine_ = {};
}

engine::Coroutine ChestManager::ChestOpenFX() {
    co_await engine::WaitForSeconds{kChestFxDelay};
    if (engine::ParticleSystem* burst = chestFX.get()) burst->Play();
    if (engine::ParticleSystem* confetti = confettiFX.get()) confetti->Play();
}
