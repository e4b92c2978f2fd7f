#pragma once
// A gameplay scene for the player's tests: the core scene of GameSceneFixture (profile with the
// shipped level table, game manager, main canvas, the hero or the ship from the shipped templates)
// plus what the player's code reads on screen: the HUD joystick with its pad (the knob the
// controllers show and hide), the hero's weapon buttons, the main camera, and the input phase, so
// the stick and fingers are driven as a player would drive them. NPCs are made in code where a
// test puts them.

#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Joystick.h"
#include "game/npc/NPC.h"
#include "game/player/control/PlayerController.h"
#include "game/player/control/PlayerControllerBoat.h"
#include "game/player/weapons/ActivateWeaponButton.h"
#include "game/player/weapons/PlayerWeapon.h"
#include "tests/game/core/GameSceneFixture.h"

namespace player_tests {

using gamecore_tests::LogCapture;
using gamecore_tests::SceneSetup;

inline void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The heading of `t` in degrees about the vertical: 0 along +z, 90 along +x.
inline float Heading(const engine::Transform& t) {
    const glm::vec3 f = t.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

struct PlayerHud {
    engine::Joystick* stick = nullptr;
    engine::CanvasGroup* pad = nullptr;  // CanvasManager.circleKnobCanvasGroup
    std::vector<ActivateWeaponButton*> buttons;
    engine::Camera* camera = nullptr;
    engine::Image* plate = nullptr;  // a HUD image that blocks touches, top centre
};

class PlayerSceneFixture : public gamecore_tests::GameSceneFixture {
protected:
    // The physics step, and the frame of every test here: one step per frame.
    static constexpr double kStep = 0.02;

    void SetUp() override {
        GameSceneFixture::SetUp();
        engine::Input::Reset();
    }
    void TearDown() override {
        input_.reset();
        GameSceneFixture::TearDown();
        engine::Input::Reset();
    }

    // The scene of `setup` with the HUD joystick, weapon buttons of `buttons` (in that order; none
    // at sea) and a main camera at 45°, played until the player has control (1.1 s).
    Scene StartPlayerScene(SceneSetup setup = {},
                           std::vector<WeaponType> buttons = {WeaponType::Submachine, WeaponType::Shotgun,
                                                              WeaponType::Sword}) {
        input_.reset();
        Scene s = StartScene(setup);
        input_ = std::make_unique<engine::InputSystem>(world());
        // The input system starts with no listeners (as it does in the game, before the scene
        // loads); the hero spawned with the scene listens again.
        if (PlayerControllerBase* player = s.gm->pcBase.get()) {
            player->SetEnabled(false);
            player->SetEnabled(true);
        }
        hud_ = PlayerHud{};
        engine::GameObject& view = s.main.views[0]->gameObject();
        engine::GameObject* area = ui_tests::FullScreen(view, "Joystick");
        hud_.stick = area->AddComponent<engine::Joystick>();
        hud_.stick->mode = engine::JoystickMode::Floating;
        hud_.stick->radius = 90;
        engine::GameObject* pad = ui_tests::UiChild(*area, "Pad", {0.5f, 0}, {0, 160}, {220, 220});
        hud_.pad = pad->AddComponent<engine::CanvasGroup>();
        hud_.stick->handle = ui_tests::UiChild(*pad, "Knob", {0.5f, 0.5f}, {0, 0}, {90, 90})->GetComponent<engine::RectTransform>();
        hud_.plate = ui_tests::UiChild(view, "Plate", {0.5f, 1}, {0, -200}, {120, 60})->AddComponent<engine::Image>();
        s.canvas->joyStick = hud_.stick;
        s.canvas->circleKnobCanvasGroup = hud_.pad;
        if (setup.area != Area::OpenSeaWater) {
            for (std::size_t k = 0; k < buttons.size(); ++k) {
                engine::Button* b = ui_tests::UiButton(view, "Weapon" + WeaponTypeName(buttons[k]), {1, 0},
                                                       {-60, 60 + 100.0f * static_cast<float>(k)});
                auto* weapon = b->gameObject().AddComponent<ActivateWeaponButton>();
                weapon->b = b;
                weapon->weaponTypeToActivate = buttons[k];
                weapon->outlineImage = ui_tests::UiChild(b->gameObject(), "Outline", {0.5f, 0.5f}, {0, 0}, {90, 90})
                                           ->AddComponent<engine::Image>();
                weapon->buttonImage = ui_tests::UiChild(b->gameObject(), "Clock", {0.5f, 0.5f}, {0, 0}, {80, 80})
                                          ->AddComponent<engine::Image>();
                s.canvas->weaponButtons.emplace_back(weapon);
                hud_.buttons.push_back(weapon);
            }
        }
        // The effects and sounds the weapons use, and the haptics.
        s.fx->playerGunBullet = {"PlayerGunBullet"};
        s.fx->npcBloodFx = {"NpcBloodFx"};
        s.fx->onShipHitFX = {"ShipHitFx"};
        s.fx->onShipDeathFX = {"ShipDeathFx"};
        s.fx->chopSound = "SwordSwing";
        world().CreateGameObject("HapticsManager")->AddComponent<HapticsManager>();
        engine::GameObject* camera = world().CreateGameObject("Main Camera");
        camera->SetTag("MainCamera");
        hud_.camera = camera->AddComponent<engine::Camera>();
        hud_.camera->fieldOfView = 45.0f;
        Play(1.1, kStep);
        return s;
    }

    const PlayerHud& hud() const { return hud_; }
    PlayerController* Hero() { return QELGameManager::Instance()->pc.get(); }
    PlayerControllerBoat* Ship() { return QELGameManager::Instance()->pcBoat.get(); }

    // Frames of one physics step each.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) world().Step(kStep);
    }

    // --- the hands (applied in the next frame's input phase)
    void HoldStick(glm::vec2 deflection) { engine::Input::SetStick(deflection); }
    void LetGoOfStick() { engine::Input::ReleaseStick(); }
    // A finger on the world (over no widget) at `screen` pixels (bottom-left origin).
    void Press(int finger, glm::vec2 screen) { engine::Input::PressFinger(finger, screen); }
    // A finger on the HUD (a plate that takes touches and does nothing): a press over UI.
    void PressOnHud(int finger) { Press(finger, hud_.plate->GetComponent<engine::RectTransform>()->screenRect().center()); }
    void Lift(int finger) { engine::Input::ReleaseFinger(finger); }
    // The pad's centre on the screen, in pixels.
    glm::vec2 PadCentre() const { return hud_.pad->GetComponent<engine::RectTransform>()->screenRect().center(); }

    // An NPC standing at `at` with a capsule collider, its own object as its model.
    NPC* AddNpc(const std::string& name, glm::vec3 at, bool interactable = true) {
        engine::GameObject* o = world().CreateGameObject(name);
        o->transform().SetPosition(at);
        auto* npc = o->AddComponent<NPC>();
        npc->canBeInteractedWith = interactable;
        npc->npcMesh = o;
        auto* capsule = o->AddComponent<engine::CapsuleCollider>();
        capsule->center = {0, 0.9f, 0};
        capsule->radius = 0.4f;
        capsule->height = 1.8f;
        return npc;
    }

    // The active weapon of the hero or ship, and the first weapon of a type.
    static PlayerWeapon* Active(const PlayerControllerBase& p) { return p.playerDamage->activeWeapon.get(); }
    static PlayerWeapon* Weapon(const PlayerControllerBase& p, WeaponType type) {
        return p.playerDamage->WeaponOfType(type);
    }

private:
    std::unique_ptr<engine::InputSystem> input_;
    PlayerHud hud_;
};

}  // namespace player_tests
