#include "game/ui/canvas/OnboardingCanvas.h"

#include "game/ui/canvas/UiCalls.h"

void OnboardingCanvas::Start() {
    // Its button closes it and gives the world its normal pace back.
    ui::Wire(onboardingCanvasButton, [this] {
        ui::RestoreGlobalTimeScale();
        gameObject().SetActive(false);
    });
}
