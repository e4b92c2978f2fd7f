/*
 * Opening and closing mirror each other: each fades the panel, switches its touches at once
 * without waiting for the fade, and sets the time scale.
 */
#include "game/ui/panels/SettingsMenu.h"

#include "game/ui/canvas/UiCalls.h"

void SettingsMenu::Start() {
    ui::SetAlpha(cg, 0.0f);
    ui::SetLive(cg, false);
    ui::Wire(button, [this] { CloseDownView(); });
}

void SettingsMenu::OpenSettingsMenu() {
    ui::Fade(cg, 1.0f, 0.5);
    ui::SetLive(cg, true);
    engine::Time::SetTimeScale(kTimeScale);
}

void SettingsMenu::CloseSettingsMenu() {
    ui::Fade(cg, 0.0f, 0.5);
    ui::SetLive(cg, false);
    ui::RestoreGlobalTimeScale();
}
