#pragma once
// The developer tool that stages the game for advertising videos (lives for the whole run when a
// scene carries it). Its staging comes with the tool's own work; the player damage formula reads
// its damage multiplier whenever the tool exists, enabled or not.

#include "engine/Engine.h"

// The tool's settings (content).
struct AdCreationToolData {
    float playerDamageMultiplier = 1.0f;  // multiplies every player hit; 1 = none

    template <class V> void Fields(V& v) { v("playerDamageMultiplier", playerDamageMultiplier); }
};

class AdCreativeTools : public engine::PersistentSingleton<AdCreativeTools> {
    ENGINE_COMPONENT(AdCreativeTools, engine::PersistentSingleton<AdCreativeTools>)
public:
    AdCreationToolData data;

    template <class V> void Fields(V& v) { v("data", data); }
};
