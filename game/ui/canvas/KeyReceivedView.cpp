/*
 * Handles both answers to the boss chest's key offer. The plain button runs AfterGetKey directly;
 * the ad button goes through the services, whose reward callback reaches OnGetKeyRv by way of the
 * canvas manager. Both paths share AfterGetKey, so closing the view and opening the gate are
 * written once.
 */
#include "game/ui/canvas/KeyReceivedView.h"

#include "engine/core/Precondition.h"
#include "game/core/effects/FXManager.h"
#include "game/core/manager/QELGameManager.h"
#include "game/core/manager/SceneSpecifics.h"
#include "game/poi/GateUnlock.h"
#include "game/services/ServicesManager.h"
#include "game/ui/canvas/CanvasManager.h"
#include "game/ui/canvas/UiCalls.h"
#include "game/ui/hud/XPCanvas.h"

void KeyReceivedView::Initialize() {
    ui::Wire(canvas_.onKeyReceivedGetKeyOnlyButton, [this] { AfterGetKey(); });
    ui::Wire(canvas_.onKeyReceivedGetAllRvButton, [] {
        QEL::ServicesManager* services = QEL::ServicesManager::Instance();
        if (services == nullptr) return;
        services->ShowRewardedVideo(
            [] {
                // Goes through the current canvas manager instead of a captured this, because the
                // ad ends some time after the tap.
                if (CanvasManager* canvas = CanvasManager::Instance()) canvas->OnGetKeyRv();
            },
            "A", "RV_KeyReceived");
    });
}

void KeyReceivedView::AfterGetKey() {
    canvas_.EnableViewCanvasGroup(ViewIndex::Gameplay, false, true);
    if (XPCanvas* xp = XPCanvas::Instance()) xp->FadeGroup(1.0f, 0.2f);
    // Without a gate the rest of the view still comes back.
    const auto openGate = [] {
        // A failed check here leaves only the lambda, so the fade and the sound below still
        // follow.
        GateUnlock* gate = engine::Object::FindObjectOfType<GateUnlock>();
        ENSURE_OR_RETURN(gate, "CanvasManager: no gate to open");
        gate->OpenGate();
    };
    openGate();
    ui::Fade(canvas_.currencyRightCg, 1.0f, 0.5);
    if (FXManager* fx = FXManager::Instance()) fx->PlaySoundFX(fx->keySound, 1.0f);
}

void KeyReceivedView::OnGetKeyRv() {
    // Runs before the checks: a scene without SceneSpecifics or a wallet loses the wood and food,
    // but the view still closes and the gate still opens.
    AfterGetKey();
    const SceneSpecifics* specifics = SceneSpecifics::Instance();
    ENSURE_OR_RETURN(specifics, "CanvasManager: no SceneSpecifics for the key's wood and food");
    QELGameManager* gm = QELGameManager::Instance();
    PlayerCarryMultiple* wallet = gm != nullptr ? gm->playerCarryMultiple.get() : nullptr;
    ENSURE_OR_RETURN(wallet, "CanvasManager: no wallet for the key's wood and food");
    // Read once, so the amounts reported below are the ones added to the wallet.
    const int wood = specifics->woodAmountGivenOnKeyReceived;
    const int food = specifics->foodAmountGivenOnKeyReceived;
    wallet->AddItem(CarryableType::Wood, wood, nullptr);
    wallet->AddItem(CarryableType::Food, food, nullptr);
    // Reporting is optional: without the services the player keeps what was added.
    if (QEL::ServicesManager* services = QEL::ServicesManager::Instance()) {
        services->LogResourceAdded("Wood", wood, "RV", "KeyReceived");
        services->LogResourceAdded("Food", food, "RV", "KeyReceived");
    }
}
