#pragma once
// The HUD's level and experience bar and the level-up rewards. The bar's widgets and the reward
// panel come with the UI work; what the profile and the game manager call is here.

#include <string>

#include "engine/scene/SceneSingleton.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/RefCodec.h"
#include "engine/ui/CanvasGroup.h"

class XPCanvas : public engine::SceneSingleton<XPCanvas> {
    ENGINE_COMPONENT(XPCanvas, engine::SceneSingleton<XPCanvas>)
public:
    engine::Ref<engine::CanvasGroup> cg;           // the whole bar
    engine::Ref<engine::CanvasGroup> xpSliderCg;   // the bar's slider, hidden inside the unified menu
    bool thereIsLevelUpRewardToBeRedeemed = false;  // a level-up reward waits to be collected

    template <class V> void Fields(V& v) {
        v("cg", cg);
        v("xpSliderCg", xpSliderCg);
        v("thereIsLevelUpRewardToBeRedeemed", thereIsLevelUpRewardToBeRedeemed);
    }

    void RefreshXp();
    void LevelUpHappened();
    // Records the reward of reaching `playerLevel`: "level_up_reward_" + level + "_collected",
    // "1" when collected, else a new "0" entry (kept as it is when the key is there).
    static void LevelUpTest(int playerLevel, bool isCollected);
    // The bar shown full with `text` ("MAX LEVEL").
    void SetBarFull(const std::string& text);
    // Fades the whole bar's group (cg) to `alpha` over `duration` seconds.
    void FadeGroup(float alpha, float duration);
    // The level-up reward panel (logs until the panel exists).
    void LevelUpPanel();
    int levelUpPanelCount = 0;

    // What the bar was last asked to show (read by tests until the widgets exist).
    std::string barText;
    float groupAlphaTarget = 1.0f;
    int refreshCount = 0;
};
