#pragma once
// The settings panel: music, sound effects and vibration toggles over the paused world. Both HUD
// settings buttons open it; its close button (`button`) closes it and restores the normal pace.

#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Ui.h"
#include "game/ui/panels/SettingsMenuToggle.h"

class SettingsMenu : public engine::SceneSingleton<SettingsMenu> {
    ENGINE_COMPONENT(SettingsMenu, engine::SceneSingleton<SettingsMenu>)
public:
    static constexpr float kTimeScale = 1e-7f;  // the world's pace while the panel is open

    std::vector<engine::Ref<SettingsMenuToggle>> settingsMenuToggles;  // the panel's toggles (each runs itself)
    engine::Ref<engine::CanvasGroup> cg;                               // the panel
    engine::Ref<engine::Button> button;                                // its close button

    template <class V> void Fields(V& v) {
        v("settingsMenuToggles", settingsMenuToggles);
        v("cg", cg);
        v("button", button);
    }
    static void Bind(engine::ComponentBinding<SettingsMenu>& b) {
        b.Method("CloseDownView", &SettingsMenu::CloseDownView);
    }

    // The panel starts hidden and closed to touches; the close button is wired.
    void Start() override;
    // Fades the panel in over 0.5 s and pauses the world.
    void OpenSettingsMenu();
    // Fades the panel out over 0.5 s and restores QELGameManager.globalTimescale.
    void CloseSettingsMenu();
    void CloseDownView() { CloseSettingsMenu(); }
};
