/*
 * Wires the death view's two ways out and holds one of them back for a while. The button handlers
 * capture nothing and look their managers up when they run, so they depend on neither this object
 * nor the canvas.
 */
#include "game/ui/canvas/DeathView.h"

#include "engine/core/Precondition.h"
#include "game/core/manager/GameCalls.h"
#include "game/core/manager/QELGameManager.h"
#include "game/services/ServicesManager.h"
#include "game/ui/canvas/CanvasManager.h"
#include "game/ui/canvas/TeleportFlow.h"
#include "game/ui/canvas/UiCalls.h"

void DeathView::Initialize() {
    ui::Wire(canvas_.onDieHomePortButton, [] {
        QELGameManager* gm = QELGameManager::Instance();
        ENSURE_OR_RETURN(gm, "CanvasManager: no QELGameManager to go home with");
        gm->DeletAllAllies();
        // Puts the global pace back before the port loads, since the view is shown while the world
        // is paused.
        engine::Time::SetTimeScale(gm->globalTimescale);
        gm->LoadSceneCleanly(TeleportFlow::kHomePortScene);
    });
    ui::Wire(canvas_.onDieReviveRvButton, [] {
        QEL::ServicesManager* services = QEL::ServicesManager::Instance();
        if (services == nullptr) return;
        services->ShowRewardedVideo(
            [] {
                // Looked up again because the reward arrives later than the tap.
                if (QELGameManager* gm = QELGameManager::Instance()) gm->ResurrectPlayer();
            },
            "A", "RV_Revive");
    });
}

void DeathView::HideHomePortButtonFor(double seconds) {
    ui::ShowObjectOf(canvas_.onDieHomePortButton, false);
    // The delayed call holds its own copy of the reference, and ShowObjectOf skips it if it is
    // empty by then.
    engine::Ref<engine::Button> button = canvas_.onDieHomePortButton;
    CallLater(canvas_, seconds, [button] { ui::ShowObjectOf(button, true); });
}
