/*
 * Ties one UI toggle to one field of the saved GameSettings. Start reads the field and passes it
 * through ChangeSettings, the same path a player's flip takes through OnValueChanged, so loading a
 * setting also applies it and saves the profile. The profile has to exist before Start runs;
 * without it Start stops after wiring the listener.
 */
#include "game/ui/panels/SettingsMenuToggle.h"

#include "engine/core/Precondition.h"
#include "game/core/effects/HapticsManager.h"
#include "game/core/effects/MusicPlayer.h"
#include "game/core/profile/PlayerProfile.h"

std::string MenuSettingName(MenuSetting ms) {
    switch (ms) {
        case MenuSetting::Music: return "Music";
        case MenuSetting::SFX: return "SFX";
        case MenuSetting::Vibration: return "Vibration";
    }
    // Reached only by a number outside the enum: 7 gives "7".
    return std::to_string(static_cast<int>(ms));
}

void SettingsMenuToggle::Start() {
    engine::Toggle* t = toggle.get();
    if (t == nullptr) return;
    t->onValueChanged.RemoveAllListeners();
    t->onValueChanged.AddListener([this](bool value) { OnValueChanged(value); });
    const PlayerProfile* profile = PlayerProfile::Instance();
    ENSURE_OR_RETURN(profile, "SettingsMenuToggle: no profile to read");
    // A profile that has no settings yet yields the GameSettings defaults.
    const GameSettings saved = profile->player.gameSettings.value_or(GameSettings{});
    switch (menuSetting) {
        case MenuSetting::Music: ChangeSettings(saved.isMusicOn, menuSetting); break;
        case MenuSetting::SFX: ChangeSettings(saved.isSFX, menuSetting); break;
        case MenuSetting::Vibration: ChangeSettings(saved.isHapticOn, menuSetting); break;
    }
}

void SettingsMenuToggle::OnValueChanged(bool value) {
    engine::Log(engine::Format(value ? "Set to true <color=green>{0}</color>" : "Set to false <color=green>{0}</color>",
                               {MenuSettingName(menuSetting)}));
    ChangeSettings(value, menuSetting);
}

void SettingsMenuToggle::ChangeSettings(bool value, MenuSetting ms) {
    PlayerProfile* profile = PlayerProfile::Instance();
    ENSURE_OR_RETURN(profile, "SettingsMenuToggle: no profile to save the setting in");
    // Created on first use, because the reference below needs an object to bind to.
    if (!profile->player.gameSettings) profile->player.gameSettings = GameSettings{};
    GameSettings& settings = *profile->player.gameSettings;
    switch (ms) {
        case MenuSetting::Music:
            settings.isMusicOn = value;
            if (MusicPlayer* music = FindObjectOfType<MusicPlayer>()) {
                if (value) music->MusicOn();
                else music->MusicOff();
            }
            break;
        case MenuSetting::SFX: settings.isSFX = value; break;
        case MenuSetting::Vibration:
            if (HapticsManager* haptics = HapticsManager::Instance()) haptics->isHapticOn = value;
            settings.isHapticOn = value;
            break;
    }
    // Setting the toggle without notifying keeps it from calling OnValueChanged, which would come
    // back here and save again.
    if (engine::Toggle* t = toggle.get()) t->SetIsOnWithoutNotify(value);
    profile->SavePlayerProfile();
}
