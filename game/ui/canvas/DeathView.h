#pragma once
// The death view (ViewIndex::Death), shown by the game manager while the world is paused: revive
// through an ad ("RV_Revive"), or go home to the port with the allies dismissed. The home button
// appears a moment after the view, so a stray tap does not throw the run away.

class CanvasManager;

class DeathView {
public:
    explicit DeathView(CanvasManager& canvas) : canvas_(canvas) {}

    // Scene start: the view's two buttons wired.
    void Initialize();
    // Hides the home-port button and shows it again `seconds` later (unscaled).
    void HideHomePortButtonFor(double seconds);

private:
    CanvasManager& canvas_;
};
