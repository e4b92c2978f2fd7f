#pragma once
// The active player, hero or ship (QELGameManager.pcBase), and the hub of its parts: damage,
// health, items, skins, canvas, chopping reach and front trigger. A controller turns the HUD
// joystick into movement and facing on every physics step, stops automatic attacks while a
// finger touches the screen, changes the camera's field of view between moving and idle, and
// when the active weapon's attack clock fires, hands the NPCs in front of it, nearest first, to
// the active weapon.
//
// Fingers: `ais` (automatic action allowed) is true from a finger lift to the next press, and
// attacks and chopping run only then; `isFingerUp` is true from a lift to the next press.
// The finger events are not counted per finger: lifting either of two fingers counts as a lift.
// Both start false, so nothing attacks before the player has touched the screen once.
//
// The control lock (`isControllable` false) is set and cleared from outside: the game manager,
// POI views, menus, scene changes and death. While it is on the player does not move and the
// joystick's knob is hidden.

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RefCodec.h"
#include "engine/tween/TweenId.h"
#include "game/npc/NPC.h"
#include "game/player/carry/PlayerItems.h"
#include "game/player/control/PlayerCanvas.h"
#include "game/player/control/PlayerControllerType.h"
#include "game/player/control/PlayerSkins.h"
#include "game/player/health/DamageableTrigger.h"
#include "game/player/health/InfrontOfPlayerTrigger.h"
#include "game/player/health/PlayerHealth.h"
#include "game/player/weapons/PlayerDamage.h"

class PlayerControllerBase : public engine::Behaviour {
    ENGINE_COMPONENT(PlayerControllerBase, engine::Behaviour)
public:
    // The dead zone of the stick: both axes within it do not move or turn the player.
    static constexpr float kDeadZone = 0.05f;

    PlayerControllerType pcType = PlayerControllerType::Human;  // Human on the hero template, Boat on the ship's
    std::string _Controller = "Locomotion";  // the animator state of the locomotion blend (idle to run on Speed)
    bool canInteractWithNPCs = true;         // the attack clock fires only while this is true
    bool isControllable = true;              // false: the control lock
    engine::Ref<engine::Animator> animationPlayer;  // plays the blend and the action clips (the live skin's)
    std::string idleAC, runAC;               // the blend's clips (template data)
    std::string interactAC = "Interact";     // the swing state of the sword and the chop
    std::string _ActionMask = "UpperBody";   // the mask of the action layer
    int BaseLayer = 0;                       // the locomotion layer
    int ActionLayer = 1;                     // the layer attack and swing clips play on
    float baseMovementSpeed = 6.0f;          // units per second at full stick
    float currentMovementSpeed = 0.0f;       // baseMovementSpeed × movementMultiplier as of the last moving step
    float movementMultiplier = 1.0f;         // the bought speed upgrade's value
    float distanceTravelled = 0.0f;          // 5 per second of movement since the last lift ("travelDistance")
    engine::Ref<PlayerCanvas> playerCanvas;
    engine::Ref<engine::Collider> shootAtThisCollider;  // what enemies aim at
    engine::Ref<PlayerSkins> playerSkins;
    engine::Ref<PlayerDamage> playerDamage;
    engine::Ref<PlayerHealth> playerHealth;
    engine::Ref<PlayerItems> playerItems;
    engine::Ref<engine::Rigidbody> rb;       // moved to its next position on each physics step
    float steer1 = 0.0f;                     // the joystick's x on the current physics step (world x)
    float steer2 = 0.0f;                     // the joystick's y on the current physics step (world z)
    bool isFingerUp = false;                 // true after a finger lift, false after a press
    glm::vec3 oldLookDir{0.0f};              // the last facing direction (written only)
    std::vector<engine::Ref<NPC>> npcFight;  // the NPCs of the last attack, nearest first
    bool ais = false;                        // automatic action allowed: from a finger lift to the next press
    engine::Ref<DamageableTrigger> damageableTrigger;  // the chopping reach
    engine::Ref<InfrontOfPlayerTrigger> frontTrigger;  // the active weapon's front trigger
    engine::Ref<engine::GameObject> powerModeFx;       // shown by the HUD while power mode runs

    template <class V> void Fields(V& v) {
        v("pcType", pcType);
        v("_Controller", _Controller);
        v("canInteractWithNPCs", canInteractWithNPCs);
        v("isControllable", isControllable);
        v("animationPlayer", animationPlayer);
        v("idleAC", idleAC);
        v("runAC", runAC);
        v("interactAC", interactAC);
        v("_ActionMask", _ActionMask);
        v("BaseLayer", BaseLayer);
        v("ActionLayer", ActionLayer);
        v("baseMovementSpeed", baseMovementSpeed);
        v("currentMovementSpeed", currentMovementSpeed);
        v("movementMultiplier", movementMultiplier);
        v("distanceTravelled", distanceTravelled);
        v("playerCanvas", playerCanvas);
        v("shootAtThisCollider", shootAtThisCollider);
        v("playerSkins", playerSkins);
        v("playerDamage", playerDamage);
        v("playerHealth", playerHealth);
        v("playerItems", playerItems);
        v("rb", rb);
        v("steer1", steer1);
        v("steer2", steer2);
        v("isFingerUp", isFingerUp);
        v("oldLookDir", oldLookDir);
        v("npcFight", npcFight);
        v("ais", ais);
        v("damageableTrigger", damageableTrigger);
        v("frontTrigger", frontTrigger);
        v("powerModeFx", powerModeFx);
    }

    // The creation step: 0.25 s later the bought upgrades are applied (ShopItemDatabase), and
    // 0.15 s after that the first HUD weapon button sets the loadout up again and every weapon
    // button is made interactable.
    void Awake() override;
    void OnEnable() override;   // listens to the finger events
    void OnDisable() override;  // stops listening

    // The active weapon's attack clock fired: pick the targets and attack (see the kinds).
    virtual void ThereIsNPCInPlayerRange() {}
    virtual void OnFingerDown(const engine::FingerEvent&) {}
    virtual void OnFingerUp(const engine::FingerEvent&) {}

    // The locomotion blend's parameter. Without an animator it is kept on the controller.
    float Speed() const;
    void SetSpeed(float speed);

    // --- The action layer (attack and swing clips)
    // Plays `state` from its start on the action layer at `speed`, the layer fading in over
    // `fade`; `hit` runs when the state's "ActionHit" animation event fires in this run (at once
    // when the controller has no animator); at the run's end the layer fades out over `fade`.
    void PlayAction(const std::string& state, float fade, float speed, std::function<void()> hit);
    // The action layer is playing `state`.
    bool IsPlayingAction(const std::string& state) const;
    // Stops the action clip (the layer's weight to 0) and plays the locomotion blend.
    void StopActionAndPlayLocomotion();
    // The "ActionHit" event of the action clip (from the model's animation events).
    void OnActionHit();

protected:
    // The HUD joystick's deflection (x, y), each in [-1, 1]; (0, 0) without a HUD.
    static glm::vec2 JoystickDeflection();
    static void SetKnobAlpha(float alpha);
    // Moves the knob so that its centre is at `screen` (pixels) and shows it.
    static void ShowKnobAt(glm::vec2 screen);
    // Tweens the main camera's field of view (unscaled time), with `id` when given.
    void TweenFieldOfView(float fieldOfView, double duration, const engine::TweenId& id = {});
    // Turns and moves on a physics step by the stick (steer1, steer2); false inside the dead zone.
    bool SteerStep();

private:
    int fingerListener_ = 0;
    float speedWithoutAnimator_ = 0.0f;
    // The action clip the pending hit belongs to; the hit runs only while that run is current.
    engine::AnimatorPlayback actionRun_;
    std::function<void()> actionHit_;
};
