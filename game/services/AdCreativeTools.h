#pragma once
// The developer tool that stages the game for advertising videos (lives for the whole run when a
// scene carries it). Its staging comes with the tool's own work; so far it holds what the player
// reads: the damage formula multiplies by its damage multiplier whenever the tool exists, enabled
// or not, and the hero's joystick stays fixed while it is enabled and asks for that.

#include "engine/Engine.h"

// The tool's settings (content).
struct AdCreationToolData {
    bool fixedJoystick = true;            // keep the joystick's knob visible in one place
    float playerDamageMultiplier = 1.0f;  // multiplies every player hit; 1 = none

    template <class V> void Fields(V& v) {
        v("fixedJoystick", fixedJoystick);
        v("playerDamageMultiplier", playerDamageMultiplier);
    }
};

class AdCreativeTools : public engine::PersistentSingleton<AdCreativeTools> {
    ENGINE_COMPONENT(AdCreativeTools, engine::PersistentSingleton<AdCreativeTools>)
public:
    bool isEnabled = true;  // master switch of the staging
    AdCreationToolData data;

    template <class V> void Fields(V& v) {
        v("isEnabled", isEnabled);
        v("data", data);
    }

    // The tool exists, is enabled and asks for a fixed joystick.
    static bool WantsFixedJoystick() {
        const AdCreativeTools* tool = Instance();
        return tool != nullptr && tool->isEnabled && tool->data.fixedJoystick;
    }
};
