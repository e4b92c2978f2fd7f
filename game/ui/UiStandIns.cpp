// The UI parts the core game calls before the UI work fills them in.
#include "engine/core/Log.h"
#include "engine/tween/Scheduler.h"
#include "engine/ui/UiTweens.h"
#include "game/core/PlayerProfile.h"
#include "game/ui/TransitionCanvas.h"
#include "game/ui/XPCanvas.h"

void XPCanvas::RefreshXp() { ++refreshCount; }

void XPCanvas::LevelUpHappened() {}

void XPCanvas::LevelUpTest(int playerLevel, bool isCollected) {
    PlayerProfile* profile = PlayerProfile::Instance();
    if (profile == nullptr) {
        engine::LogError("XPCanvas: LevelUpTest with no profile");
        return;
    }
    const std::string key = "level_up_reward_" + std::to_string(playerLevel) + "_collected";
    engine::Log("WTFFFFF");
    if (isCollected) {
        AttributeData& entry = profile->GetAttributesAttributeDataByKey(key);
        entry.value = "1";
        profile->UpdatePlayerAttributes(entry, false);
    } else {
        profile->UpdatePlayerAttributes(AttributeData{key, "0", std::nullopt}, false);
    }
}

void XPCanvas::SetBarFull(const std::string& text) { barText = text; }

void XPCanvas::FadeGroup(float alpha, float duration) {
    groupAlphaTarget = alpha;
    if (engine::CanvasGroup* group = cg.get()) engine::FadeCanvasGroup(*group, alpha, duration);
}

void XPCanvas::LevelUpPanel() {
    ++levelUpPanelCount;
    engine::Log("XPCanvas: LevelUpPanel");
}

void TransitionCanvas::ReverseClouds() { ++reverseCount; }

void TransitionCanvas::PlayClouds() { ++playCount; }
