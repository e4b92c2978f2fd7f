#pragma once
// The overlay that points at one HUD control (the teleport button) through a cut-out. The main
// canvas drives it; its own button closes it.

#include "engine/Engine.h"
#include "engine/ui/Ui.h"

class OnboardingCanvas : public engine::SceneSingleton<OnboardingCanvas> {
    ENGINE_COMPONENT(OnboardingCanvas, engine::SceneSingleton<OnboardingCanvas>)
public:
    engine::Ref<engine::Button> onboardingCanvasButton;
    engine::Ref<engine::RectTransform> circularUnmasker;  // the cut-out that leaves one control visible
    engine::Ref<engine::CanvasGroup> canvasGroup;

    template <class V> void Fields(V& v) {
        v("onboardingCanvasButton", onboardingCanvasButton);
        v("circularUnmasker", circularUnmasker);
        v("canvasGroup", canvasGroup);
    }

    void Start() override;
};
