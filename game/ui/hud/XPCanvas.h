#pragma once
// The HUD's level and experience bar, and the level-up rewards. The bar shows the experience
// within the current level: the slider runs from the level's minExp to its maxExp, the text reads
// experience above minExp over the level's span ("35/120"), the badge the level; from level 20
// on it reads "MAX LEVEL" on a full bar. The reward panel comes with the level-up rewards' work;
// what the profile, the game manager and the main canvas call is here.
//
// Layout: the bar (slider, text, badge) sits inside xpSliderCg, which the main canvas hides while
// a full-screen view is up; cg holds the whole canvas and is faded by the death and conquest
// shows. The reward panel belongs under cg but outside xpSliderCg.

#include <string>

#include "engine/Engine.h"
#include "engine/ui/Ui.h"

class XPCanvas : public engine::SceneSingleton<XPCanvas> {
    ENGINE_COMPONENT(XPCanvas, engine::SceneSingleton<XPCanvas>)
public:
    static constexpr int kMaxLevel = 20;  // from this level on the bar is full and reads "MAX LEVEL"

    engine::Ref<engine::CanvasGroup> cg;           // the whole XP canvas
    engine::Ref<engine::CanvasGroup> xpSliderCg;   // the bar; shown on the HUD only
    engine::Ref<engine::Slider> xpSlider;          // experience within the current level (minExp..maxExp)
    engine::Ref<engine::Text> expText;             // "35/120", or "MAX LEVEL"
    engine::Ref<engine::Text> levelText;           // the current level
    bool thereIsLevelUpRewardToBeRedeemed = false;  // a level-up reward waits to be collected

    template <class V> void Fields(V& v) {
        v("cg", cg);
        v("xpSliderCg", xpSliderCg);
        v("xpSlider", xpSlider);
        v("expText", expText);
        v("levelText", levelText);
        v("thereIsLevelUpRewardToBeRedeemed", thereIsLevelUpRewardToBeRedeemed);
    }

    // Draws the bar from the profile (a level-up left pending runs first) and hides the HUD's
    // level-up button.
    void Start() override;

    // Redraws the bar from the profile's experience and current level; the slider moves to the
    // experience over 0.5 s.
    void RefreshXp();
    void LevelUpHappened();
    // Records the reward of reaching `playerLevel`: "level_up_reward_" + level + "_collected",
    // "1" when collected, else a new "0" entry (kept as it is when the key is there).
    static void LevelUpTest(int playerLevel, bool isCollected);
    // The bar shown full with `text` ("MAX LEVEL").
    void SetBarFull(const std::string& text);
    // Fades the whole canvas (cg) to `alpha` over `duration` seconds.
    void FadeGroup(float alpha, float duration);
    // The level-up reward panel (logs until the panel exists).
    void LevelUpPanel();
};
