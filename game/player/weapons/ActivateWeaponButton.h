#pragma once
// A HUD weapon button (CanvasManager.weaponButtons): a click makes its weapon the hero's active
// one and marks this button as the chosen one (outline shown, scale 0.8; the others 0.6 without
// it), and its image fills with that weapon's attack clock. At sea there is no hero weapon to
// choose: the buttons do nothing there.

#include "engine/Engine.h"
#include "engine/ui/Ui.h"
#include "game/player/weapons/WeaponType.h"

class ActivateWeaponButton : public engine::Behaviour {
    ENGINE_COMPONENT(ActivateWeaponButton, engine::Behaviour)
public:
    engine::Ref<engine::Image> outlineImage;  // the selection outline
    engine::Ref<engine::Image> buttonImage;   // filled by the attack clock (elapsed / eachX)
    engine::Ref<engine::Button> b;
    WeaponType weaponTypeToActivate = WeaponType::Submachine;

    template <class V> void Fields(V& v) {
        v("outlineImage", outlineImage);
        v("buttonImage", buttonImage);
        v("b", b);
        v("weaponTypeToActivate", weaponTypeToActivate);
    }

    void Start() override { Init(); }
    void Update() override;

    // Wires the click; away from the sea sets up the gun, then the shotgun, fills every weapon's
    // clock, and activates this button's weapon when it is the gun. Runs when the button starts
    // and again, for the first button, 0.4 s after the player starts.
    void Init();
    // The click.
    void ActivateWeapon();
};
