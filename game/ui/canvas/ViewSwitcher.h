#pragma once
// The main canvas's switch between its full-screen views. Exactly one view is the active one
// (CanvasManager.activeCg, empty before the first switch); a switch fades every view out and,
// half the fade time later, the new one in, all on unscaled time so views change while the world
// is paused. The HUD's own bars follow: the mission bar and the XP bar are shown on the HUD only,
// so neither is drawn over a full-screen view.

#include <optional>

#include "engine/Engine.h"
#include "engine/tween/Scheduled.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/canvas/ViewIndex.h"

class CanvasManager;

class ViewSwitcher {
public:
    static constexpr float kFadeTime = 0.2f;

    explicit ViewSwitcher(CanvasManager& canvas) : canvas_(canvas) {}

    // Start-up, before the first switch: every view transparent and closed to presses.
    void HideAll();
    // Shows `cgToShow` and fades every view out but `cgToOmit`. With `setPlayerToControllable`
    // the player's control lock follows `setPlayerTo` (and a lock clears its finger-up flag).
    // Showing the view that is already active changes nothing, player control included.
    void Show(engine::CanvasGroup* cgToShow, bool setPlayerToControllable, bool setPlayerTo,
              engine::CanvasGroup* cgToOmit);

    // The view at that index of allViewsCG, or null.
    engine::CanvasGroup* View(ViewIndex view) const;
    // The index of the active view; empty before the first switch or for a view outside allViewsCG.
    std::optional<ViewIndex> ActiveIndex() const;

private:
    CanvasManager& canvas_;
    // The fade-in of the view being switched to, until it starts; a later switch cancels it.
    engine::ScheduledHandle pendingFadeIn_;
};
