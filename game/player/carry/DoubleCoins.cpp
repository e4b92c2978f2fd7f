/*
 * Carries the boost from the ad request to its expiry. TurnOn only asks for the ad; the reward
 * callback runs Activate, which starts a copied task, sets the multiplier and swaps the HUD
 * buttons. The task's completion comes back through OnCompleteTask to Deactivate, which resets the
 * multiplier, the flag and the buttons. While isActive is set, TurnOn returns at once.
 */
#include "game/player/carry/DoubleCoins.h"

#include "engine/core/Precondition.h"
#include "engine/core/Ref.h"
#include "game/core/clock/TaskManager.h"
#include "game/core/manager/Area.h"
#include "game/core/manager/QELGameManager.h"
#include "game/core/profile/PlayerProfile.h"
#include "game/services/ServicesManager.h"
#include "game/ui/canvas/CanvasManager.h"

namespace {

void ShowBoostButtons(bool active) {
    CanvasManager* canvas = CanvasManager::Instance();
    if (canvas == nullptr) return;
    if (engine::GameObject* inactive = canvas->inactiveDoubleCoinButton.get()) inactive->SetActive(!active);
    if (engine::GameObject* shown = canvas->activeDoubleCoinButton.get()) shown->SetActive(active);
}

}  // namespace

void DoubleCoins::TurnOn() {
    if (isActive) return;
    QEL::ServicesManager* services = QEL::ServicesManager::Instance();
    ENSURE_OR_RETURN(services != nullptr, "DoubleCoins: no ServicesManager to ask for the rewarded ad");
    services->canShowAd = true;
    // The callback holds a Ref instead of a bare pointer because the reward may arrive after this
    // object is gone; get() then gives null and the reward is dropped.
    engine::Ref<DoubleCoins> self = this;
    services->ShowRewardedVideo(
        [self] {
            if (DoubleCoins* boost = self.get()) boost->Activate();
        },
        "B", "RV_DoubleCoins");
    const QELGameManager* gm = QELGameManager::Instance();
    const PlayerProfile* profile = PlayerProfile::Instance();
    const std::string area = gm != nullptr ? AreaName(gm->activeArea) : std::string();
    services->LogRvInitiatedDesignEvent("DoubleCoins", area, profile != nullptr ? profile->player.playerLevel : 0);
}

void DoubleCoins::Activate() {
    TaskManager* tasks = TaskManager::Instance();
    // Checked before any state changes: with no task to complete, nothing here would end the
    // boost.
    ENSURE_OR_RETURN(tasks, "DoubleCoins: no TaskManager to run the boost on");
    isActive = true;
    // Each activation runs its own copy, which leaves the template as authored for the next one.
    activeGameTask = GameTask::FromTemplate(templateGameTask);
    tasks->StartNewTask(activeGameTask);
    coinsMultiplier = 2.0f;
    ShowBoostButtons(true);
}

void DoubleCoins::Deactivate() {
    coinsMultiplier = 1.0f;
    isActive = false;
    ShowBoostButtons(false);
}

void DoubleCoins::OnCompleteTask() { Deactivate(); }
