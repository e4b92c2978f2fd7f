/*
 * Runs the HUD's teleport button and the one-time overlay that points at it. Initialize wires the
 * button and, at sea, starts a chain of delayed calls: Onboarding holds the player,
 * ContinueOnboarding releases them and shows the overlay over a nearly stopped world. Update sets
 * the button's state every frame from the area. What must outlast a scene, the first teleport and
 * the onboarding already run, is kept as keys in the preference store, where only a key's presence
 * is tested.
 */
#include "game/ui/canvas/TeleportFlow.h"

#include "engine/core/Precondition.h"
#include "engine/core/Services.h"
#include "engine/storage/PreferenceStore.h"
#include "game/core/manager/GameCalls.h"
#include "game/core/manager/QELGameManager.h"
#include "game/core/records/StorageKeys.h"
#include "game/services/ServicesManager.h"
#include "game/ui/canvas/CanvasManager.h"
#include "game/ui/canvas/OnboardingCanvas.h"
#include "game/ui/canvas/UiCalls.h"

namespace {

// The overlay, also while it is hidden.
OnboardingCanvas* FindOnboarding() {
    OnboardingCanvas* onboarding = OnboardingCanvas::Instance();
    // The true argument widens the search to inactive objects, which is how a switched-off overlay
    // is found and can be turned on again.
    return onboarding != nullptr ? onboarding : engine::Object::FindObjectOfType<OnboardingCanvas>(true);
}

}  // namespace

void TeleportFlow::Initialize() {
    PlaceUnmaskerOnTeleportButton();
    ui::Wire(canvas_.teleportButton, [this] { TeleportToHomePort(); });
    const Area area = ui::ActiveArea();
    if (area == Area::Area1 && !engine::Services::Store().HasKey(StorageKeys::BossKilled(Area::Area1))) {
        // This hiding lasts because Update never activates the button's object; outside the port
        // it only sets interactable and the two indicator objects.
        ui::ShowObjectOf(canvas_.teleportButton, false);
        ui::Show(canvas_.canTeleportGameObject, false);
        ui::Show(canvas_.cantTeleportGameObject, false);
    } else if (area == Area::OpenSeaWater) {
        CallLater(canvas_, 1.0, [this] { Onboarding(); });
    }
}

void TeleportFlow::TeleportToHomePort() {
    // Without a game manager there is no teleport, but the interstitial below still follows.
    const auto teleport = [] {
        // The checks sit in a lambda so that a failed one ends only the scene change.
        QELGameManager* gm = QELGameManager::Instance();
        ENSURE_OR_RETURN(gm, "CanvasManager: no QELGameManager to teleport with");
        gm->ChangeSceneToWithTransition(kHomePortScene);
    };
    teleport();
    engine::PreferenceStore& store = engine::Services::Store();
    // Tested before the key is written below: the first teleport finds no key and shows nothing,
    // the second finds it and asks for the interstitial. Writing first would give the first
    // teleport an ad too.
    if (store.HasKey(StorageKeys::kSkippedTeleportInterstitial)) {
        if (QEL::ServicesManager* services = QEL::ServicesManager::Instance()) services->ShowInterstitial();
    }
    store.SetInt(StorageKeys::kSkippedTeleportInterstitial, 1);
}

void TeleportFlow::Onboarding() {
    engine::PreferenceStore& store = engine::Services::Store();
    OnboardingCanvas* onboarding = OnboardingCanvas::Instance();
    if (store.HasKey(StorageKeys::kTeleportOnboarding)) {
        // Already run in an earlier visit, so an overlay that is active in the scene's content is
        // put away.
        if (onboarding != nullptr) onboarding->gameObject().SetActive(false);
        return;
    }
    // Leaves without writing the key, so a later start at sea tries again once the port has been
    // visited and an overlay is there.
    if (!store.HasKey(StorageKeys::Visited(Area::Port)) || onboarding == nullptr) return;
    // Keeps the overlay unseen during the 2 s hold; ContinueOnboarding raises the alpha again.
    ui::SetAlpha(onboarding->canvasGroup, 0.0f);
    PlaceUnmaskerOnTeleportButton();
    // Written before the overlay appears, so leaving the sea during the hold still counts as
    // having had the onboarding.
    store.SetInt(StorageKeys::kTeleportOnboarding, 1);
    if (PlayerControllerBase* player = ui::ActivePlayer()) player->isControllable = false;
    CallLater(canvas_, 2.0, [this] { ContinueOnboarding(); });
}

void TeleportFlow::ContinueOnboarding() {
    // The call may come after the player left the sea.
    if (ui::ActiveArea() != Area::OpenSeaWater) return;
    if (PlayerControllerBase* player = ui::ActivePlayer()) player->isControllable = true;
    OnboardingCanvas* onboarding = FindOnboarding();
    if (onboarding == nullptr) return;
    onboarding->gameObject().SetActive(true);
    // Placed again after activation, so the cut-out follows the button's current screen position
    // and not the one from 2 s earlier.
    PlaceUnmaskerOnTeleportButton();
    ui::SetAlpha(onboarding->canvasGroup, 1.0f);
    ui::SetLive(onboarding->canvasGroup, true);
    engine::Ref<engine::Button> button = onboarding->onboardingCanvasButton;
    // A tap already on its way cannot close the overlay at once; the call below opens the button
    // after 0.5 s. That delay is unscaled, so the time scale set next does not stretch it.
    if (engine::Button* b = button.get()) b->interactable = false;
    engine::Time::SetTimeScale(kOnboardingTimeScale);
    CallLater(canvas_, 0.5, [button] {
        if (engine::Button* b = button.get()) b->interactable = true;
    });
}

// Lines the cut-out up with the button although the two may have different parents, by going
// through screen space. It does nothing if a widget or either rectangle is missing, so callers
// need no checks of their own.
void TeleportFlow::PlaceUnmaskerOnTeleportButton() {
    OnboardingCanvas* onboarding = FindOnboarding();
    if (onboarding == nullptr) return;
    engine::RectTransform* unmasker = onboarding->circularUnmasker.get();
    engine::Button* button = canvas_.teleportButton.get();
    if (unmasker == nullptr || button == nullptr) return;
    const engine::RectTransform* target = button->GetComponent<engine::RectTransform>();
    const engine::Transform* parent = unmasker->transform().parent();
    const engine::RectTransform* parentRect =
        parent != nullptr ? parent->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    if (target == nullptr || parentRect == nullptr) return;
    // Anchored at the parent's lower-left corner, the pivot lands on the button's centre.
    const engine::Rect area = parentRect->screenRect();
    const glm::vec2 units = parentRect->rectSize();
    // Screen pixels per parent unit on each axis; a parent of zero size gets 1 to avoid dividing
    // by zero.
    const glm::vec2 scale = glm::vec2(units.x > 0.0f ? area.width() / units.x : 1.0f,
                                      units.y > 0.0f ? area.height() / units.y : 1.0f);
    unmasker->SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
    // If the parent starts at x = 100 on screen and is 1600 pixels wide for 800 units, the scale
    // is 2, and a button centred at 1500 gives (1500 - 100) / 2 = 700 units.
    unmasker->anchoredPosition = (target->screenRect().center() - area.min) / scale;
}

void TeleportFlow::Update() {
    PlayerControllerBase* player = ui::ActivePlayer();
    if (player == nullptr || !player->playerHealth) return;
    if (ui::ActiveArea() == Area::Port) {
        ui::ShowObjectOf(canvas_.teleportButton, false);
        ui::Show(canvas_.canTeleportGameObject, false);
        ui::Show(canvas_.cantTeleportGameObject, false);
        return;
    }
    // The player's health does not yet know its current and maximum values: full health it is.
    if (engine::Button* button = canvas_.teleportButton.get()) button->interactable = true;
    ui::Show(canvas_.canTeleportGameObject, true);
    ui::Show(canvas_.cantTeleportGameObject, false);
}
