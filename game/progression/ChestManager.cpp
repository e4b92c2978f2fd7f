/*
 * Runs the chest page around one record, activeChest, which is loaded at scene start, counted down
 * by UpdateChestUnlock and replaced by ActivateChestUnlock. Clicks on slots lead to an activation,
 * or to a popup when another chest is still counting. Update redraws the page from that record
 * every frame, so other methods mostly change the data and let the labels and buttons follow. Once
 * the chest is claimed, or paid for with an ad, OpenChestViaClaim swaps the slots for the wheel
 * view.
 */
#include "game/progression/ChestManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "engine/animation/Animator.h"
#include "engine/core/Precondition.h"
#include "engine/core/Services.h"
#include "engine/input/Input.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/time/Random.h"
#include "engine/time/WallClock.h"
#include "engine/tween/Scheduler.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/UiTweens.h"
#include "game/core/clock/TaskManager.h"
#include "game/core/clock/TimeManager.h"
#include "game/core/profile/PlayerProfile.h"
#include "game/core/records/DataManager.h"
#include "game/core/records/StorageKeys.h"
#include "game/progression/SimpleRoulette.h"
#include "game/services/ServicesManager.h"
#include "game/ui/canvas/CanvasManager.h"
#include "game/ui/canvas/UiCalls.h"

namespace {

// Catalogue entry from whose variants ApplyFirstChestQuickOpen draws the reward amounts.
constexpr const char* kFirstChestInventoryId = "chest_T0";

constexpr double kPageFade = 0.5;
constexpr float kQuickOpenSeconds = 0.05f;
// Time left on a chest whose wheel is opened at once; the wheel does not wait for it to run out.
constexpr float kOpenedByAdSeconds = 0.1f;

engine::PreferenceStore& Store() { return engine::Services::Store(); }

// The cast to unsigned char is needed because std::toupper is undefined for negative char values
// other than EOF.
std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Whole minutes and the seconds after them of a countdown, from its whole seconds.
void MinutesAndSeconds(float timeToUnlock, long long& m, long long& s) {
    // Fractions are dropped before the split: 125.7 becomes 125, which gives m = 2 and s = 125 -
    // 120 = 5.
    const long long whole = static_cast<long long>(std::trunc(timeToUnlock));
    m = static_cast<long long>(std::floor(static_cast<double>(whole) / 60.0));
    s = whole - 60 * m;
}

void SetAnimatorBool(engine::GameObject* model, const char* name, bool value) {
    if (model == nullptr) return;
    if (engine::Animator* animator = model->GetComponent<engine::Animator>()) animator->SetBool(name, value);
}

}  // namespace

// ---------------------------------------------------------------- scene start

void ChestManager::Start() {
    // The order matters: the catch-up deducts time from the chest loaded here, and without that
    // load it would find none to shorten.
    activeChest = LoadProgressData();
    OfflineCatchUp();
    EnsureChestTimerRuns();

    ui::Wire(yesCancel, [this] { OnConfirmChestChange(); });
    ui::Wire(noCancel, [this] { OnCancelChestChange(); });
    ui::Wire(rvButton, [this] { OpenChestNow(); });
    ui::Wire(spinWheelBtn, [this] {
        SimpleRoulette* wheel = rouletteSpinner.get();
        ENSURE_OR_RETURN(wheel, "ChestManager: no wheel to spin");
        wheel->SpinTheWheel();
    });
    ui::Wire(spinWheelAgainRvBtn, [this] { SpinTheWheelAgainRv(); });
    ui::Wire(claimButton, [this] { OpenChestViaClaim(); });
    ui::ShowObjectOf(claimButton, false);
    ui::Wire(claimSpinRewardButton, [this] { OnClaimRewardFromButton(); });
    ui::Wire(noThanksButton, [this] { NoThanksOnClick(); });

    // The page starts closed, without a fade, and with both of its views hidden; OpenChestCanvas
    // brings it up.
    ui::SetAlpha(chestOpenCanvas, 0.0f);
    ui::SetLive(chestOpenCanvas, false);
    ui::Show(chestInvView, false);
    ui::Show(chestSpinView, false);
    ui::Show(doYouWantToCancelCurrentUnlockPopup, false);
    ui::SetText(chestTierLabel, "");
    ui::SetText(chestUnlockTimeLeftLabel, "");
    ui::SetText(chestSubTitle, "");
    for (const engine::Ref<engine::GameObject>& model : chest3dParents) {
        SetAnimatorBool(model.get(), "Reset", true);
        ui::Show(model, false);
    }
    for (const engine::Ref<ChestUiElement>& slot : chestElements)
        if (ChestUiElement* s = slot.get()) s->Init(false);
    // Starts in the look of a page without a chest; Update switches these three on its first run
    // if the loaded chest is active.
    ui::Show(chestShadow, true);
    ui::Show(noChestsTextLabel, true);
    ui::Show(ChestsHintTextLabel, false);
    ui::ShowObjectOf(rvButton, false);
    // Keeps the wheel's rotation as it stands at scene start, before any spin has turned it.
    if (engine::Transform* wheel = spinningTransform.get()) cacheRot = wheel->localRotation();
    ui::Show(handTutObject, false);
    ui::Show(handTutObjectClaim, false);
}

// A chest timer already among the active tasks ends the call, so it is not activated again.
// Otherwise the first template of that type is started and later ones are ignored. Without this, a
// save that lacks the task would leave the chest with no timer task to count it down.
void ChestManager::EnsureChestTimerRuns() {
    TaskManager* tasks = TaskManager::Instance();
    if (tasks == nullptr) return;
    for (const auto& task : tasks->gameTasks.activePersistent)
        if (task && task->type == GameTaskType::ChestTimer) return;
    for (const PeristentGameTask& tpl : tasks->gameTasks.persistent) {
        if (tpl.type != GameTaskType::ChestTimer) continue;
        engine::Log("ChestManager: the saved tasks lack the chest timer; " + tpl.taskId + " starts");
        tasks->ActivateTask(tpl.taskId);
        return;
    }
}

// Loading, saving and deleting the chest record all take their key from here, so they meet on the
// same record as long as the profile's presence and key do not change between them.
std::string ChestManager::ChestKey() const {
    if (PlayerProfile* profile = PlayerProfile::Instance()) return profile->chestUnlockKey;
    return StorageKeys::kPersistentChest;
}

// Deducts the time away, divided by the clock's ratio: 3600 away at a ratio of 4 takes 900 off the
// countdown. A ratio of zero or less is refused before the division, and results under 3 are
// ignored. A chest that reaches 0 here is not yet marked completed; the next UpdateChestUnlock
// does that and raises the alert.
void ChestManager::OfflineCatchUp() {
    const TimeManager* clock = TimeManager::Instance();
    if (!clock || clock->offlineTimeRatio <= 0) return;
    const double q = clock->timeSinceLastAppRun / clock->offlineTimeRatio;
    if (q < 3 || !activeChest.IsActive()) return;
    activeChest.timeToUnlock -= static_cast<float>(q);
    if (activeChest.timeToUnlock <= 0) activeChest.timeToUnlock = 0;
    SaveProgressData(activeChest);
    // The time away is paid once: the clock's last-save time moves to now with the record, so a
    // scene change before the clock's first 3-second save does not measure the same hours again.
    Store().SetString(clock->lastCacheTimestampKey, engine::Services::Clock().UtcNow().ToIsoString());
}

// ---------------------------------------------------------------- every frame

void ChestManager::Update() {
    if (engine::Input::GetKeyDown("n")) {
        static constexpr const char* kDeveloperIds[] = {"chest_T1", "chest_T2", "chest_T3"};
        AddChestToInventory(kDeveloperIds[engine::Services::RandomSource().Range(0, 3)], false);
    }
    // With no active chest the rest of the frame is skipped, so the countdown label and the
    // buttons keep whatever state they had.
    if (!activeChest.IsActive()) {
        ui::Show(chestShadow, true);
        ui::Show(noChestsTextLabel, true);
        ui::Show(ChestsHintTextLabel, false);
        return;
    }
    if (!activeChest.isCompleted) {
        long long m = 0, s = 0;
        MinutesAndSeconds(activeChest.timeToUnlock, m, s);
        char text[48];
        // Minutes are not wrapped into hours: 3725 seconds shows as "62:05", and 59.9 shows as
        // "00:59".
        std::snprintf(text, sizeof text, "%02lld:%02lld", m, s);
        ui::SetText(chestUnlockTimeLeftLabel, text);
        ui::ShowObjectOf(rvButton, true);
        ui::ShowObjectOf(claimButton, false);
    } else {
        ui::SetText(chestSubTitle, "");
        ui::SetText(chestUnlockTimeLeftLabel, "COMPLETED");
        ui::ShowObjectOf(rvButton, false);
        ui::ShowObjectOf(claimButton, true);
    }
    ui::Show(chestShadow, false);
    ui::Show(noChestsTextLabel, false);
    ui::Show(ChestsHintTextLabel, true);
    // No spin yet offers the plain spin button, one spin offers the ad button. At any other count
    // both buttons stay as they were.
    if (spinCount == 0) {
        ui::ShowObjectOf(spinWheelBtn, true);
        ui::ShowObjectOf(spinWheelAgainRvBtn, false);
    } else if (spinCount == 1) {
        ui::ShowObjectOf(spinWheelBtn, false);
        ui::ShowObjectOf(spinWheelAgainRvBtn, true);
    }
}

// ---------------------------------------------------------------- the inventory

void ChestManager::AddChestToInventory(const std::string& chestInventoryId, bool openChestInventoryCanvas) {
    PlayerProfile* profile = PlayerProfile::Instance();
    ENSURE_OR_RETURN(profile, "ChestManager: no profile to add a chest to");
    AttributeData& entry = profile->GetInventoryAttributeDataByKey(chestInventoryId);
    // The count is stored as text. Empty or non-numeric text reads as 0 and a negative number is
    // raised to 0, so "" and "-2" both become "1", while "3" becomes "4".
    const int count = std::max(0, std::atoi(entry.value.c_str())) + 1;
    entry.value = std::to_string(count);
    engine::Log("AddChestToInventory: " + std::to_string(count) + ", " + chestInventoryId);
    profile->UpdatePlayerInventory(entry, false);
    RaiseChestsAlert();
    if (openChestInventoryCanvas) OpenChestCanvas(false);
}

// Adds up the counts of the items whose key is a known chest id, so entries of "2" and "1" give 3.
// Negative or unreadable counts add nothing, and a missing profile or inventory gives 0.
int ChestManager::HeldChestCount() const {
    const PlayerProfile* profile = PlayerProfile::Instance();
    if (profile == nullptr || !profile->player.inventory) return 0;
    int held = 0;
    for (const AttributeData& item : profile->player.inventory->items)
        for (const char* id : kChestInventoryIds)
            if (item.key == id) held += std::max(0, std::atoi(item.value.c_str()));
    return held;
}

// Goes by the input flags and not by alpha, so the 0.5 s fades do not blur the answer.
bool ChestManager::IsPageOpen() const {
    const engine::CanvasGroup* page = chestOpenCanvas.get();
    return page != nullptr && page->interactable && page->blocksRaycasts;
}

void ChestManager::RaiseChestsAlert() {
    if (CanvasManager* canvas = CanvasManager::Instance()) canvas->ThereIsAnAlert(MenuButtonType::Chests);
}

// Clears the mark on the first live Chests tab and stops there.
void ChestManager::ClearChestsTabAlert() {
    CanvasManager* canvas = CanvasManager::Instance();
    if (canvas == nullptr) return;
    for (const engine::Ref<MenuButton>& ref : canvas->menuButtons) {
        if (MenuButton* tab = ref.get(); tab != nullptr && tab->mbType == MenuButtonType::Chests) {
            tab->Alert(false);
            return;
        }
    }
}

// Puts the page back on its slots whatever it showed before: the wheel view and popup are hidden,
// the labels are emptied and then filled from the active chest, and the counters start again. The
// ad and test paths call this before they pick a slot.
void ChestManager::OpenChestCanvas(bool) {
    ui::Show(handTutObject, false);
    ui::Show(handTutObjectClaim, false);
    ui::Show(spinwheelView, false);
    ui::Show(doYouWantToCancelCurrentUnlockPopup, false);
    ui::Show(chestInvView, true);
    ui::SetText(chestTierLabel, "");
    ui::SetText(chestUnlockTimeLeftLabel, "");
    if (activeChest.IsActive()) {
        ui::SetText(chestTierLabel, Upper(activeChest.chestId) + " CHEST");
        ui::Show(ModelOf(activeChest.inventoryId), true);
    }
    if (engine::CanvasGroup* page = chestOpenCanvas.get()) {
        engine::Scheduler& scheduler = engine::Scheduler::Main();
        // A closing fade may still be running; left alive, it would pull alpha down while the new
        // fade raises it.
        scheduler.KillTarget(page);
        engine::FadeCanvasGroup(*page, 1.0f, kPageFade);
        engine::Transform& t = page->transform();
        scheduler.KillTarget(&t);
        // Killing a punch halfway can leave the page at an odd scale. Setting it back to 1 first
        // keeps repeated openings from adding up.
        t.SetLocalScale(glm::vec3(1.0f));
        engine::tween::PunchScale(scheduler, t, glm::vec3(0.1f), 0.3, 1, 1.0f).SetDelay(0.1);
    }
    ui::SetLive(chestOpenCanvas, true);
    ui::ShowObjectOf(rvButton, false);
    // Reset ahead of the slot set-up below; ApplyFirstChestQuickOpen tests this count for exactly
    // 1.
    inventoryCount = 0;
    for (const engine::Ref<ChestUiElement>& slot : chestElements)
        if (ChestUiElement* s = slot.get()) s->Init(true);
    // Each opening of the page offers the plain spin again.
    spinCount = 0;
    ui::Show(closeViewButton, true);
    // The key's presence is what counts, not its value, so the hint hand comes up on the first
    // opening and stays away while the key is stored.
    if (!Store().HasKey(StorageKeys::kClickedFirstChestOnce)) {
        ui::Show(handTutObject, true);
        Store().SetInt(StorageKeys::kClickedFirstChestOnce, 1);
    }
}

// Closes the surrounding menu as well as the page; CloseV2 does the page alone.
void ChestManager::CloseChestCanvas() {
    if (CanvasManager* canvas = CanvasManager::Instance()) canvas->CloseDownTheUnifiedMenuSystem();
    CloseV2();
}

void ChestManager::CloseV2() {
    if (engine::CanvasGroup* page = chestOpenCanvas.get()) {
        engine::Scheduler::Main().KillTarget(page);
        engine::FadeCanvasGroup(*page, 0.0f, kPageFade);
    }
    if (CanvasManager* canvas = CanvasManager::Instance()) canvas->NoAlert();
    ClearChestsTabAlert();
    // Switched at once, without waiting for the fade, so the page need not be fully transparent
    // before its live state ends.
    ui::SetLive(chestOpenCanvas, false);
}

void ChestManager::OpenSpinWheelFromRv(const std::string& chestInventoryId) {
    // Opened first because this sets the slots up again; the search below must see the ids they
    // hold afterwards.
    OpenChestCanvas(false);
    ChestUiElement* slot = nullptr;
    for (const engine::Ref<ChestUiElement>& ref : chestElements) {
        if (ChestUiElement* s = ref.get(); s != nullptr && s->chestInventoryId == chestInventoryId) {
            slot = s;
            break;
        }
    }
    // A slot switched to another id (the first-chest rules) leaves this id without a slot: the
    // chest stays in the inventory and the page stays on the slots.
    ENSURE_OR_RETURN(slot, "ChestManager: no chest slot holds " + chestInventoryId +
                               "; the chest stays in the inventory and the wheel is not opened");
    slot->ActivateChestUnlock(chestInventoryId);
    // The activation reports no result, so success is read from activeChest. Without the id check,
    // a refused activation would send another chest that was already running to the wheel.
    if (!activeChest.IsActive() || activeChest.inventoryId != chestInventoryId) return;  // logged by the activation
    activeChest.timeToUnlock = kOpenedByAdSeconds;
    OpenChestViaClaim();
}

void ChestManager::OpenSpinwheelFromRvTest() {
    OpenChestCanvas(false);
    std::vector<ChestUiElement*> slots;
    for (const engine::Ref<ChestUiElement>& ref : chestElements)
        if (ChestUiElement* s = ref.get()) slots.push_back(s);
    ENSURE_OR_RETURN(!slots.empty(), "ChestManager: no chest slot for the test spin");
    // The upper bound is exclusive: with four slots the index runs from 0 to 3. An empty list has
    // to be turned away first, as it has no valid index.
    ChestUiElement* slot = slots[static_cast<std::size_t>(engine::Services::RandomSource().Range(0, static_cast<int>(slots.size())))];
    const std::string id = slot->chestInventoryId;
    // The chest is put into the inventory before it is activated, so the test goes through the
    // same slot activation as a chest the player holds.
    AddChestToInventory(id, false);
    slot->ActivateChestUnlock(id);
    if (!activeChest.IsActive() || activeChest.inventoryId != id) return;
    activeChest.timeToUnlock = kOpenedByAdSeconds;
    OpenChestViaClaim();
}

// ---------------------------------------------------------------- the countdown

void ChestManager::UpdateChestUnlock(float timeToDeduct) {
    // A completed chest returns here, so the alert below is raised once per countdown and not on
    // each later call. A deduction larger than the rest is cut off: 2 left minus 3 ends at 0 and
    // completed.
    if (!activeChest.IsActive() || activeChest.isCompleted) return;
    activeChest.timeToUnlock -= timeToDeduct;
    if (activeChest.timeToUnlock <= 0) {
        activeChest.timeToUnlock = 0;
        activeChest.isCompleted = true;
        RaiseChestsAlert();
    }
}

// UpdateChestUnlock changes memory only. The countdown's progress reaches storage through this
// call, and whatever ran since the last save is lost if the game stops.
void ChestManager::UpdateChestUnlockData() {
    if (activeChest.IsActive()) SaveProgressData(activeChest);
}

// An inactive chest is not written, so saving cannot clear an old record; OnConfirmChestChange
// deletes the key for that.
void ChestManager::SaveProgressData(const PersistentChest& ac) {
    if (!ac.IsActive()) return;
    DataManager::SaveData(ac, ChestKey());
}

// A missing or inactive record yields a chest with the id kNoChest, so callers can test IsActive
// without handling an absent value.
PersistentChest ChestManager::LoadProgressData() const {
    if (auto stored = DataManager::LoadData<PersistentChest>(ChestKey())) {
        if (stored->IsActive()) return *stored;
    }
    PersistentChest none;
    none.chestId = kNoChest;
    none.isCompleted = false;
    return none;
}

// Returns a pointer into chestData, valid as long as that list is not resized; null for an unknown
// id. With duplicate ids the first entry wins.
PersistentChestData* ChestManager::GetChestDataByInventoryId(const std::string& chestId) {
    for (PersistentChestData& entry : chestData)
        if (entry.inventoryId == chestId) return &entry;
    return nullptr;
}

// ---------------------------------------------------------------- slots and the switch

void ChestManager::OnChestClicked(ChestUiElement* chestUi) {
    // A click ends in one of three ways. The chest already active changes nothing further, a
    // different chest during a running countdown asks through the popup, and with no chest or a
    // completed one the clicked chest is activated at once.
    if (chestUi == nullptr) return;
    ui::Show(handTutObject, false);
    if (!Store().HasKey(StorageKeys::kClaimedFirstChestOnce)) {
        ui::Show(handTutObjectClaim, true);
        Store().SetInt(StorageKeys::kClaimedFirstChestOnce, 1);
    }
    // Remembered for OnConfirmChestChange, which runs later, when the player answers the popup. It
    // is a checked reference there, since the slot may be gone by then.
    tempChestUi = chestUi;
    if (chestUi->chestInventoryId == activeChest.inventoryId && activeChest.IsActive()) return;
    if (activeChest.IsActive() && !activeChest.isCompleted) {
        ui::Show(doYouWantToCancelCurrentUnlockPopup, true);
        return;
    }
    chestUi->ActivateChestUnlock(chestUi->chestInventoryId);
    UpdateUnlockChestUi(activeChest);
}

void ChestManager::OnConfirmChestChange() {
    engine::Log("OnConfirmChestChange");
    ui::Show(doYouWantToCancelCurrentUnlockPopup, false);
    if (ChestUiElement* slot = tempChestUi.get()) {
        if (activeChest.IsActive()) AddChestToInventory(activeChest.inventoryId, false);
        // The running chest has just gone back to the inventory. ActivateChestUnlock also returns
        // an active chest, so the record must be emptied first or the same chest would be added
        // twice.
        activeChest = PersistentChest{};
        activeChest.chestId = kNoChest;
        // Removes the saved record by hand, because saving skips inactive chests; otherwise a
        // failed activation would bring the old chest back at the next load.
        Store().DeleteKey(ChestKey());
        slot->ActivateChestUnlock(slot->chestInventoryId);
    }
    UpdateUnlockChestUi(activeChest);
}

void ChestManager::OnCancelChestChange() {
    engine::Log("OnCancelChestChange");
    ui::Show(doYouWantToCancelCurrentUnlockPopup, false);
}

// Replaces the active chest with a copy of one catalogue variant, then shows its model, updates
// the labels and saves. Both lookups must succeed before anything changes.
void ChestManager::ActivateChestUnlock(const std::string& chestToActivate, const std::string& chestTierId) {
    // Looked up first: a chest that cannot start leaves the running one where it is.
    const PersistentChestData* entry = GetChestDataByInventoryId(chestToActivate);
    ENSURE_OR_RETURN(entry, "ChestManager: the chest catalogue has no entry " + chestToActivate + "; no chest activated");
    const PersistentChest* variant = entry->Variant(chestTierId);
    ENSURE_OR_RETURN(variant, "ChestManager: the chest catalogue entry " + chestToActivate + " has no variant \"" +
                                  chestTierId + "\"; no chest activated");
    // Only the id goes back to the inventory, not the time left: a chest swapped out with 10
    // seconds to go starts again from its catalogue time.
    if (activeChest.IsActive()) AddChestToInventory(activeChest.inventoryId, false);
    PersistentChest fresh;
    fresh.chestId = variant->chestId;
    // A variant without its own id takes the one it was looked up by, so later comparisons with
    // slot ids and model lookups still match.
    fresh.inventoryId = variant->inventoryId.empty() ? chestToActivate : variant->inventoryId;
    fresh.isCompleted = variant->isCompleted;
    fresh.timeToUnlock = variant->timeToUnlock;
    fresh.xpReward = variant->xpReward;
    fresh.cashReward = variant->cashReward;
    fresh.gemReward = variant->gemReward;
    fresh.woodReward = variant->woodReward;
    fresh.foodReward = variant->foodReward;
    activeChest = fresh;
    engine::GameObject* model = entry->chestRend.get();
    if (activeChest.IsActive()) ShowOnlyModel(model);
    // Must follow ShowOnlyModel, which clears Reset on the listed models and would undo this.
    SetAnimatorBool(model, "Reset", true);
    UpdateUnlockChestUi(activeChest);
    // Saved at once, so a restart right after the switch resumes this chest.
    SaveProgressData(activeChest);
}

void ChestManager::UpdateUnlockChestUi(const PersistentChest& pc) {
    ui::SetText(chestTierLabel, Upper(pc.chestId) + " CHEST");
    ui::SetText(chestSubTitle, "UNLOCKS IN:");
    long long m = 0, s = 0;
    MinutesAndSeconds(pc.timeToUnlock, m, s);
    // Whole minutes, rounded down: 90 seconds reads "1min" and 45 reads "0min". While the chest
    // counts down, the next Update replaces this with minutes and seconds.
    ui::SetText(chestUnlockTimeLeftLabel, std::to_string(m) + "min");
    ui::ShowObjectOf(rvButton, true);
    for (const engine::Ref<ChestUiElement>& slot : chestElements)
        if (ChestUiElement* e = slot.get()) e->Init(false);
}

// Cuts the countdown to 0.05 s and swaps in the cash, XP and gems of a random variant; wood and
// food stay as they are. True means the time was shortened, even when the catalogue offers no
// variant and the chest keeps its own amounts.
bool ChestManager::ApplyFirstChestQuickOpen() {
    if (inventoryCount != 1 || Store().HasKey(StorageKeys::kFirstChestQuickOpen) || !activeChest.IsActive()) return false;
    activeChest.timeToUnlock = kQuickOpenSeconds;
    const PersistentChestData* first = GetChestDataByInventoryId(kFirstChestInventoryId);
    ENSURE_OR_RETURN_VALUE(first != nullptr && !first->chests.empty(), true,
                           "ChestManager: the chest catalogue has no chest_T0 variants for the first chest's amounts");
    const PersistentChest& pick =
        first->chests[static_cast<std::size_t>(engine::Services::RandomSource().Range(0, static_cast<int>(first->chests.size())))];
    activeChest.cashReward = pick.cashReward;
    activeChest.xpReward = pick.xpReward;
    activeChest.gemReward = pick.gemReward;
    return true;
}

void ChestManager::OpenChestNow() {
    QEL::ServicesManager* services = QEL::ServicesManager::Instance();
    if (services == nullptr) return;
    // The countdown is left alone here and ends in the callback, so until that runs the chest
    // keeps counting.
    services->ShowRewardedVideo({*this, [this] { OpenActualChestViaRv(); }}, "B", "RV_LootBoxTimer");
}

void ChestManager::OpenActualChestViaRv() {
    ENSURE_OR_RETURN(activeChest.IsActive(), "ChestManager: the countdown ad paid with no chest unlocking");
    // Sets the finished state directly and not through UpdateChestUnlock, so no new alert is
    // raised. Update then swaps the ad button for the claim button.
    activeChest.timeToUnlock = 0;
    activeChest.isCompleted = true;
    ClearChestsTabAlert();
}

void ChestManager::OpenChestViaClaim() {
    // Asks for an active chest but not a completed one, because the ad and test paths arrive with
    // 0.1 s still on the countdown.
    ENSURE_OR_RETURN(activeChest.IsActive(), "ChestManager: no chest to open on the wheel");
    ui::Show(handTutObject, false);
    ui::Show(handTutObjectClaim, false);
    ui::Show(chestInvView, false);
    ClearChestsTabAlert();
    ui::Show(doYouWantToCancelCurrentUnlockPopup, false);
    // Shown anew, so a view still up from an earlier visit starts this visit too.
    ui::Show(spinwheelView, false);
    ui::Show(spinwheelView, true);
}

// ---------------------------------------------------------------- the models

engine::GameObject* ChestManager::ModelOf(const std::string& inventoryId) {
    // Null both for an id the catalogue lacks and for an entry whose model is gone.
    const PersistentChestData* entry = GetChestDataByInventoryId(inventoryId);
    return entry != nullptr ? entry->chestRend.get() : nullptr;
}

// Clears the Reset flag that Start and ActivateChestUnlock set, so a caller that wants it on must
// set it after this.
void ChestManager::ResetAndHideModels() {
    for (const engine::Ref<engine::GameObject>& model : chest3dParents) {
        SetAnimatorBool(model.get(), "Reset", false);
        ui::Show(model, false);
    }
}

// Hides the listed models before showing the wanted one, so two chests do not stand together; a
// null model leaves them all hidden.
void ChestManager::ShowOnlyModel(engine::GameObject* model) {
    ResetAndHideModels();
    if (model != nullptr) model->SetActive(true);
}
