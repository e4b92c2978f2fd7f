// The UI parts the core game calls before the UI work fills them in.
#include "engine/core/Log.h"
#include "engine/tween/Scheduler.h"
#include "game/core/PlayerProfile.h"
#include "game/core/Singletons.h"
#include "game/ui/CanvasManager.h"
#include "game/ui/TransitionCanvas.h"
#include "game/ui/XPCanvas.h"

namespace {
engine::Ref<XPCanvas> s_xpCanvas;
engine::Ref<CanvasManager> s_canvasManager;
engine::Ref<TransitionCanvas> s_transitionCanvas;
}  // namespace

XPCanvas* XPCanvas::Instance() { return SceneSingleton(s_xpCanvas); }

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

void XPCanvas::FadeGroup(float alpha, float) { groupAlphaTarget = alpha; }

CanvasManager* CanvasManager::Instance() { return SceneSingleton(s_canvasManager); }

void CanvasManager::EnableViewCanvasGroup(int viewIndex, bool, bool) { activeView = viewIndex; }

void CanvasManager::FadeCurrencyCounters(float alpha, float) { currencyAlphaTarget = alpha; }

void CanvasManager::HideHomePortButtonFor(double seconds) {
    homePortButtonShown = false;
    engine::Scheduler::Main().Defer(seconds, [this] { homePortButtonShown = true; }).BindTo(Watch());
}

TransitionCanvas* TransitionCanvas::Instance() { return SceneSingleton(s_transitionCanvas); }

void TransitionCanvas::Awake() { ClaimPersistentSingleton(*this, s_transitionCanvas); }

void TransitionCanvas::ReverseClouds() { ++reverseCount; }
