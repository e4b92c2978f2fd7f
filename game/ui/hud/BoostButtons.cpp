#include "game/ui/hud/BoostButtons.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Precondition.h"
#include "game/player/carry/DoubleCoins.h"
#include "game/player/weapons/PowerMode.h"
#include "game/ui/canvas/CanvasManager.h"
#include "game/ui/canvas/UiCalls.h"

namespace {

// What a boost's button shows: the running task's time left while active, else the template's
// duration; `active` says which of the two looks is shown.
template <class Boost>
void ShowBoost(const Boost& boost, const engine::Ref<engine::Text>& timeLeft,
               const engine::Ref<engine::GameObject>& activeLook, const engine::Ref<engine::GameObject>& inactiveLook) {
    const bool active = boost.isActive && boost.activeGameTask != nullptr;
    const double seconds = active ? boost.activeGameTask->timeToComplete - boost.activeGameTask->currentTaskTime
                                  : boost.templateGameTask.timeToComplete;
    ui::SetText(timeLeft, BoostButtons::MinutesAndSeconds(seconds));
    ui::Show(activeLook, active);
    ui::Show(inactiveLook, !active);
}

}  // namespace

void BoostButtons::Initialize() {
    ui::Wire(canvas_.doubleCoinsRv, [] {
        DoubleCoins* boost = DoubleCoins::Instance();
        ENSURE_OR_RETURN(boost, "CanvasManager: no DoubleCoins in the scene");
        boost->TurnOn();
    });
    ui::Wire(canvas_.powerModeRv, [] {
        PowerMode* boost = PowerMode::Instance();
        ENSURE_OR_RETURN(boost, "CanvasManager: no PowerMode in the scene");
        boost->TurnOn();
    });
}

void BoostButtons::Update() {
    if (const DoubleCoins* coins = DoubleCoins::Instance())
        ShowBoost(*coins, canvas_.timeLeftDoubleCoinsRv, canvas_.activeDoubleCoinButton, canvas_.inactiveDoubleCoinButton);
    // The player's power-mode effect follows isActive once the controllers carry it.
    if (const PowerMode* power = PowerMode::Instance())
        ShowBoost(*power, canvas_.timeLeftPowerModeRv, canvas_.activePowerButton, canvas_.inactivePowerButton);
}

std::string BoostButtons::MinutesAndSeconds(double seconds) {
    // Rounded to the millisecond first, so a clock's sum of ticks (289.99999…) reads 04:50.
    const double ms = std::round(seconds * 1000.0);
    const long whole = ms > 0.0 ? static_cast<long>(ms / 1000.0) : 0;
    char text[8];
    std::snprintf(text, sizeof text, "%02ld:%02ld", (whole / 60) % 60, whole % 60);
    return text;
}
