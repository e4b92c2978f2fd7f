#pragma once
// The picked-up-chest dialog, carried under the world chest until it arrives. The first chest
// ever is explained: its one button (with a hand pointer) puts the chest into the inventory and
// opens the chest page. Every later chest offers to open it at once for a rewarded ad (straight
// onto the wheel) or, after 2 s of real time, to decline, which only stores it. The world is
// frozen while it is up (0 from the arrival, 1e-7 from the dialog's start) and runs again at the
// game's time scale once it closes, or stays at 1e-7 only under an open chest page.
//
// Flags (PreferenceStore int 1, never removed): "OnboardingChestPickedUp" once the first chest
// has reached the player, "openedFirstLootChest" once the first chest's button was pressed.

#include "engine/Engine.h"
#include "engine/ui/Ui.h"
#include "game/progression/ChestPair.h"

class OnPickedUpChestCanvas : public engine::Behaviour {
    ENGINE_COMPONENT(OnPickedUpChestCanvas, engine::Behaviour)
public:
    static constexpr float kTimeScale = 1e-7f;
    static constexpr double kNoThanksDelay = 2.0;  // real seconds before the decline button shows

    ChestPair cp;  // the chest on offer
    engine::Ref<engine::Button> onConfirmButton;   // open now for an ad
    engine::Ref<engine::Button> onDeclineButton;   // decline: into the inventory
    engine::Ref<engine::Button> onFirstOkButton;   // the first chest's button
    engine::Ref<engine::Image> chestImage;
    engine::Ref<engine::Text> chestNameText;
    engine::Ref<engine::GameObject> firstTimeButtons;  // group of the first chest's button
    engine::Ref<engine::GameObject> firstTimeHandTut;  // hand pointer of the first chest
    engine::Ref<engine::GameObject> anyTimeButtons;    // group of the later chests' buttons

    template <class V> void Fields(V& v) {
        v("cp", cp);
        v("onConfirmButton", onConfirmButton);
        v("onDeclineButton", onDeclineButton);
        v("onFirstOkButton", onFirstOkButton);
        v("chestImage", chestImage);
        v("chestNameText", chestNameText);
        v("firstTimeButtons", firstTimeButtons);
        v("firstTimeHandTut", firstTimeHandTut);
        v("anyTimeButtons", anyTimeButtons);
    }

    // The first time the dialog shows: the buttons wired, then UpdateUI.
    void Start() override;

    // Fills the dialog for a pair (and sends the onboarding event at the first chest ever).
    void OnChestOpenView(const ChestPair& find);
    void UpdateUI();
    void OnConfirmButtonClicked();
    void OnConfirmRvDone();
    void OnFirstButtonClicked();
    void OnDeclineButtonClicked();
    void HideCanvas();
    engine::Coroutine EnableNoThanks();

private:
    // After a button: paused at 1e-7 under an open chest page, else the game's time scale.
    void PauseUnderChestPageOrRun();
    engine::CoroutineId noThanksRoutine_{};
};
