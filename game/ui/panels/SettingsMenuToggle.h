#pragma once
// One toggle of the settings panel. It starts showing the saved setting (and applies it), and each
// change is applied at once and saved with the profile.

#include <string>

#include "engine/Engine.h"
#include "engine/core/EnumRange.h"
#include "engine/ui/Ui.h"

// The settings, stored as integers; each is a field of the profile's GameSettings.
enum class MenuSetting { Music = 0, SFX = 1, Vibration = 2 };
template <>
struct engine::EnumRange<MenuSetting> {
    static constexpr long long first = 0, last = 2;
};

std::string MenuSettingName(MenuSetting ms);

class SettingsMenuToggle : public engine::Behaviour {
    ENGINE_COMPONENT(SettingsMenuToggle, engine::Behaviour)
public:
    MenuSetting menuSetting = MenuSetting::Music;
    engine::Ref<engine::Toggle> toggle;

    template <class V> void Fields(V& v) {
        v("menuSetting", menuSetting);
        v("toggle", toggle);
    }

    void Start() override;
    // The player flipped the toggle.
    void OnValueChanged(bool value);
    // Music: isMusicOn and the music player; SFX: isSFX; Vibration: isHapticOn and the haptics
    // manager. Then the toggle shows `value` and the profile is saved.
    void ChangeSettings(bool value, MenuSetting ms);
};
