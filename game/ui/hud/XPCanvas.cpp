/*
 * Draws the level and experience bar from the player profile and stores whether a level's reward
 * was collected. RefreshXp reads the profile afresh on each call and keeps no copy of the
 * experience. Slider changes first stop the tween already running on that slider, so an earlier
 * animation cannot overwrite a newer value.
 */
#include "game/ui/hud/XPCanvas.h"

#include "engine/core/Precondition.h"
#include "engine/tween/Scheduler.h"
#include "game/core/profile/PlayerProfile.h"
#include "game/core/records/StorageKeys.h"
#include "game/ui/canvas/CanvasManager.h"
#include "game/ui/canvas/UiCalls.h"

void XPCanvas::Start() {
    // Without a profile there is nothing to show, but the level-up button is still hidden.
    const auto show = [] {
        PlayerProfile* profile = PlayerProfile::Instance();
        ENSURE_OR_RETURN(profile, "XPCanvas: no profile to show");
        profile->AddExp(0);
    };
    // The check inside returns from the lambda only, so the button below is hidden with or without
    // a profile.
    show();
    if (const CanvasManager* canvas = CanvasManager::Instance()) ui::ShowObjectOf(canvas->openLevelUpUiButton, false);
}

void XPCanvas::RefreshXp() {
    const PlayerProfile* profile = PlayerProfile::Instance();
    ENSURE_OR_RETURN(profile, "XPCanvas: no profile to show");
    engine::Slider* slider = xpSlider.get();
    if (profile->player.playerLevel >= kMaxLevel) {
        ui::SetText(expText, "MAX LEVEL");
        if (slider != nullptr) {
            // A tween left running would pull the bar back from full to an older experience value.
            engine::Scheduler::Main().KillTarget(slider);
            slider->SetValue(slider->maxValue());
        }
        ui::SetText(levelText, std::to_string(kMaxLevel));
        return;
    }
    const PlayerLevel& row = profile->currentLevel;
    const int exp = profile->player.playerExp;
    if (slider != nullptr) {
        // The slider works in total experience, while the text counts from the level's start. With
        // minExp 200, maxExp 320 and experience 235, the slider runs from 200 to 320 and stands at
        // 235, and the text reads "35/120". The range is set before the tween so that the target
        // lies on the new level's scale.
        slider->SetRange(static_cast<float>(row.minExp), static_cast<float>(row.maxExp));
        engine::Scheduler::Main().KillTarget(slider);
        engine::TweenSliderValue(*slider, static_cast<float>(exp), 0.5);
    }
    ui::SetText(expText, std::to_string(exp - row.minExp) + "/" + std::to_string(row.maxExp - row.minExp));
    ui::SetText(levelText, std::to_string(row.level));
}

// Full means the slider's current maximum, whatever range was set last; the level badge is left
// alone.
void XPCanvas::SetBarFull(const std::string& text) {
    ui::SetText(expText, text);
    if (engine::Slider* slider = xpSlider.get()) {
        engine::Scheduler::Main().KillTarget(slider);
        slider->SetValue(slider->maxValue());
    }
}

void XPCanvas::FadeGroup(float alpha, float duration) { ui::Fade(cg, alpha, duration); }

void XPCanvas::LevelUpHappened() {}

void XPCanvas::LevelUpTest(int playerLevel, bool isCollected) {
    PlayerProfile* profile = PlayerProfile::Instance();
    ENSURE_OR_RETURN(profile, "XPCanvas: LevelUpTest with no profile");
    const std::string key = StorageKeys::LevelUpRewardCollected(playerLevel);
    engine::Log("WTFFFFF");
    if (isCollected) {
        // The entry is held by reference, so setting "1" changes the object the profile returned
        // before it is passed back for the update.
        AttributeData& entry = profile->GetAttributesAttributeDataByKey(key);
        entry.value = "1";
        profile->UpdatePlayerAttributes(entry, false);
    } else {
        profile->UpdatePlayerAttributes(AttributeData{key, "0", std::nullopt}, false);
    }
}

void XPCanvas::LevelUpPanel() { engine::Log("XPCanvas: LevelUpPanel"); }
