#pragma once
// The three vibration presets of the game (lives for the whole run). Plays only while
// isHapticOn, copied from the profile's settings when it starts; the settings menu and the
// developer panel change the field directly. Each preset played is logged until the device's
// haptics stand-in comes with the services work.

#include "engine/scene/PersistentSingleton.h"
#include "engine/scene/ComponentRegistry.h"

class HapticsManager : public engine::PersistentSingleton<HapticsManager> {
    ENGINE_COMPONENT(HapticsManager, engine::PersistentSingleton<HapticsManager>)
public:
    bool isHapticOn = true;

    template <class V> void Fields(V& v) { v("isHapticOn", isHapticOn); }
    static void Bind(engine::ComponentBinding<HapticsManager>& b) {
        b.Method("SelectionVibrate", &HapticsManager::SelectionVibrate);
        b.Method("LightVibrate", &HapticsManager::LightVibrate);
        b.Method("RigidVibrate", &HapticsManager::RigidVibrate);
    }

    // Its first scene: copies the profile's haptics switch.
    void Start() override;

    void SelectionVibrate();  // a selection tick (UI confirmations)
    void LightVibrate();      // a light impact (pickups, chests)
    void RigidVibrate();      // a rigid impact (hits, collisions)

private:
    void Play(const char* preset);
};
