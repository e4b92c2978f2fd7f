#pragma once
// The settings panel. Its toggles and the pause while it is open come with the settings work;
// the HUD's two settings buttons open it.

#include "engine/Engine.h"

class SettingsMenu : public engine::SceneSingleton<SettingsMenu> {
    ENGINE_COMPONENT(SettingsMenu, engine::SceneSingleton<SettingsMenu>)
public:
    template <class V> void Fields(V&) {}

    void OpenSettingsMenu();  // logs until the panel exists
    int openCount = 0;        // how often it was asked to open
};
