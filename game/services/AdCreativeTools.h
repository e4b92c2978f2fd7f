#pragma once
// The developer tool for filming the game's advertising videos: while it is present and enabled it
// dresses the scene for the camera. Its staging comes with the tool's own work; so far it holds the
// settings the player's controllers read.

#include <string>

#include "engine/core/Fields.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/PersistentSingleton.h"

// The tool's settings (a data asset in content).
struct AdCreationToolData {
    bool fixedJoystick = true;            // keep the joystick's knob visible in one place
    float playerDamageMultiplier = 1.0f;  // a factor on every hit the player deals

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
