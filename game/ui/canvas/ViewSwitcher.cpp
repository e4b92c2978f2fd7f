/*
 * Switches the main canvas between its views. Show records the new view in canvas_.activeCg at
 * once, closes and fades out the listed views, and leaves the fade-in to a deferred callback. View
 * and ActiveIndex translate between ViewIndex values and positions in allViewsCG, so the order of
 * that list must match the enum. pendingFadeIn_ carries state from one Show to the next.
 */
#include "game/ui/canvas/ViewSwitcher.h"

#include "engine/core/Precondition.h"
#include "engine/tween/Scheduler.h"
#include "game/player/control/PlayerControllerBase.h"
#include "game/progression/MissionManager.h"
#include "game/ui/canvas/CanvasManager.h"
#include "game/ui/canvas/UiCalls.h"
#include "game/ui/hud/XPCanvas.h"

// Sets alpha directly instead of tweening it, and leaves activeCg as it is.
void ViewSwitcher::HideAll() {
    for (const engine::Ref<engine::CanvasGroup>& view : canvas_.allViewsCG) {
        if (engine::CanvasGroup* g = view.get()) {
            g->SetAlpha(0.0f);
            g->interactable = false;
        }
    }
}

engine::CanvasGroup* ViewSwitcher::View(ViewIndex view) const {
    const int index = IndexOf(view);
    // A list shorter than the enum gives null instead of a read past its end: with three entries,
    // index 3 is refused.
    if (index < 0 || index >= static_cast<int>(canvas_.allViewsCG.size())) return nullptr;
    return canvas_.allViewsCG[static_cast<size_t>(index)].get();
}

std::optional<ViewIndex> ViewSwitcher::ActiveIndex() const {
    const engine::CanvasGroup* active = canvas_.activeCg.get();
    if (active == nullptr) return std::nullopt;
    // The position found is the index, so a view listed twice reports its first place.
    for (size_t i = 0; i < canvas_.allViewsCG.size(); ++i) {
        if (canvas_.allViewsCG[i].get() == active) return static_cast<ViewIndex>(i);
    }
    return std::nullopt;
}

void ViewSwitcher::Show(engine::CanvasGroup* cgToShow, bool setPlayerToControllable, bool setPlayerTo,
                        engine::CanvasGroup* cgToOmit) {
    ENSURE_OR_RETURN(cgToShow != nullptr, "CanvasManager: EnableViewCanvasGroup with no view");
    engine::Log("Switch to view:" + cgToShow->gameObject().name());
    if (cgToShow == canvas_.activeCg.get()) return;
    // Set before any fade, so ActiveIndex already names the new view during the wait and a second
    // request for it returns above.
    canvas_.activeCg = cgToShow;

    if (setPlayerToControllable) {
        if (PlayerControllerBase* player = ui::ActivePlayer()) {
            player->isControllable = setPlayerTo;
            if (!setPlayerTo) player->isFingerUp = false;
        }
    }

    for (const engine::Ref<engine::CanvasGroup>& ref : canvas_.allViewsCG) {
        engine::CanvasGroup* view = ref.get();
        if (view == nullptr) continue;
        // Input is closed for cgToOmit and for the incoming view too; omission only spares a view
        // the fade. The incoming view reopens in the callback below.
        view->interactable = false;
        view->blocksRaycasts = false;
        if (view != cgToOmit) engine::FadeCanvasGroup(*view, 0.0f, kFadeTime);
    }

    // The bars that belong to the HUD come and go with it. The XP canvas's reward panel is
    // outside its bar's group, so it stays up when a view opens over it.
    const float hudBars = cgToShow == View(ViewIndex::Gameplay) ? 1.0f : 0.0f;
    if (MissionManager* missions = MissionManager::Instance()) ui::Fade(missions->missionCanvasGroup, hudBars, kFadeTime);
    if (XPCanvas* xp = XPCanvas::Instance()) ui::Fade(xp->xpSliderCg, hudBars, kFadeTime);

    // A switch made before the last one's fade-in began replaces it, so two views never end up
    // shown together.
    engine::Scheduler::Main().Kill(pendingFadeIn_);
    // The callback runs 0.1 s later, so it holds a Ref and checks it again. The fade-in then takes
    // 0.2 s, ending about 0.3 s after the switch, but presses are accepted from its start.
    engine::Ref<engine::CanvasGroup> shown = cgToShow;
    pendingFadeIn_ = canvas_
                         .Defer(kFadeTime / 2.0,
                                [shown] {
                                    engine::CanvasGroup* view = shown.get();
                                    if (view == nullptr) return;
                                    engine::FadeCanvasGroup(*view, 1.0f, kFadeTime);
                                    view->interactable = true;
                                    view->blocksRaycasts = true;
                                })
                         .handle();
}
