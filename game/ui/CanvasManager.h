#pragma once
// The main canvas and its view switcher. Views, counters and buttons come with the UI work; what
// the game manager calls is here.

#include "engine/scene/SceneSingleton.h"
#include "engine/scene/ComponentRegistry.h"

class CanvasManager : public engine::SceneSingleton<CanvasManager> {
    ENGINE_COMPONENT(CanvasManager, engine::SceneSingleton<CanvasManager>)
public:
    template <class V> void Fields(V&) {}

    // Switches to view `viewIndex` (0 the HUD, 10 the death view).
    void EnableViewCanvasGroup(int viewIndex, bool setPlayerToControllable, bool setPlayerTo);
    // Fades the currency counters (currencyCg) to `alpha` over `duration` seconds.
    void FadeCurrencyCounters(float alpha, float duration);
    // Hides the death view's home-port button and shows it again `seconds` later (unscaled).
    void HideHomePortButtonFor(double seconds);

    // The state asked for (read by tests until the widgets exist).
    int activeView = 0;
    float currencyAlphaTarget = 1.0f;
    bool homePortButtonShown = true;
};
