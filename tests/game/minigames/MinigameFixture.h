#pragma once
// A police-car minigame built in code on the fixture content (tests/fixtures/minigames: the scene
// "Empty", which a lost play reloads, the scene "Elsewhere" for the win button, the traffic car
// templates TestCar with three body variants and OneBodyCar with one, and the camera's tilts):
// an in-memory store, a 540 x 960 screen with the input phase running, and builders for the
// scene manager, the lane camera, the player's cars, traffic and the end of the road.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/core/Services.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/time/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/minigames/AiCar.h"
#include "game/minigames/CamFollower.h"
#include "game/minigames/CarsController.h"
#include "game/minigames/GameManager.h"
#include "game/minigames/MinigamePickup.h"
#include "game/minigames/PoliceCar.h"
#include "game/minigames/PoliceCarMinigame1.h"
#include "game/minigames/SlowMotion.h"
#include "tests/game/core/GameSceneFixture.h"

namespace minigame_tests {

using engine::GameObject;
using gamecore_tests::LogCapture;

class MinigameTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;
    static constexpr glm::vec2 kScreen{540.0f, 960.0f};

    void SetUp() override {
        engine::Services::SetContentRoot(std::filesystem::path(TEST_FIXTURES_DIR) / "minigames" / "content");
        engine::Services::SetStore(store_.get());
        engine::Services::SetRandomSource(&random_);
        world_ = std::make_unique<engine::World>();
        input_ = std::make_unique<engine::InputSystem>(*world_);
        engine::Input::SetScreenSize(kScreen);
        engine::SceneManager::LoadScene("Empty");
        world_->Step(0.0);
    }

    void TearDown() override {
        input_.reset();
        world_.reset();
        engine::Input::Reset();
    }

    engine::PreferenceStore& store() { return *store_; }
    engine::World& world() { return *world_; }
    engine::Random& random() { return random_; }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) world_->Step(kFrame);
    }
    // Frames of real time until `seconds` have passed.
    void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }

    static GameObject* Make(const std::string& name, glm::vec3 position = glm::vec3(0.0f),
                            GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name);
        if (parent) go->transform().SetParent(&parent->transform(), false);
        go->transform().SetLocalPosition(position);
        return go;
    }

    // ---- the scene manager, tagged "GM", with its texts, effects and win button ----
    struct Manager {
        GameManager* gm = nullptr;
        GameObject* failText = nullptr;
        GameObject* restartingText = nullptr;
        GameObject* winPanel = nullptr;
        GameObject* winEffect = nullptr;
        GameObject* loseEffect = nullptr;
        engine::Button* button = nullptr;
    };
    Manager MakeManager(const std::string& pickupsKey = "TEST_PICKUPS") {
        Manager m;
        m.failText = Make("FailText");
        m.restartingText = Make("RestartingText");
        m.winPanel = Make("WinPanel");
        m.button = m.winPanel->AddComponent<engine::Button>();
        m.winEffect = Make("WinEffect");
        m.winEffect->SetActive(false);
        m.loseEffect = Make("LoseEffect");
        m.loseEffect->SetActive(false);
        GameObject* go = Make("GameManager");
        go->SetTag("GM");
        m.gm = go->AddComponent<GameManager>();
        m.gm->failTextGO = m.failText;
        m.gm->restartingTextGO = m.restartingText;
        m.gm->onWinButtonObj = m.winPanel;
        m.gm->onWinButton = m.button;
        m.gm->_winEffect = m.winEffect;
        m.gm->_loseEffect = m.loseEffect;
        m.gm->sceneToLoadOnWin = "Elsewhere";
        m.gm->minigameStringNameKey = pickupsKey;
        return m;
    }

    // ---- the lane camera, tagged "CF", with the tilt animations; made before the car ----
    CamFollower* MakeCamera(glm::vec3 at = {0.0f, 6.0f, 9.0f}, float offsite = 9.0f) {
        GameObject* go = Make("LaneCamera", at);
        go->SetTag("CF");
        engine::Animator* animator = go->AddComponent<engine::Animator>();
        EXPECT_TRUE(animator->SetController("Tilt"));
        CamFollower* cf = go->AddComponent<CamFollower>();
        cf->Offsite = offsite;
        return cf;
    }

    // ---- the player's police car, tagged "Player", at the start line facing down the road ----
    template <class Car>
    Car* MakePlayerCar(float x, float speed, float z = 0.0f) {
        GameObject* go = Make("PoliceCar", {x, 0.0f, z});
        go->SetTag("Player");
        go->transform().SetRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->mass = 100.0f;
        body->useGravity = false;
        body->constraints = engine::RigidbodyConstraints::FreezePositionY | engine::RigidbodyConstraints::FreezeRotation;
        auto* solid = go->AddComponent<engine::BoxCollider>();
        solid->center = {0.0f, 0.85f, 0.0f};
        solid->size = {2.0f, 1.4f, 4.2f};
        auto* sensor = go->AddComponent<engine::BoxCollider>();
        sensor->isTrigger = true;
        sensor->center = {0.0f, 1.0f, 0.0f};
        sensor->size = {8.4f, 2.0f, 5.0f};
        Make("Raycast", {0.0f, 0.85f, 2.0f}, go);
        GameObject* siren = Make("Siren", {0.0f, 1.8f, 0.0f}, go);
        auto* particles = siren->AddComponent<engine::ParticleSystem>();
        hint_ = Make("SwipeHint");
        Car* car = go->AddComponent<Car>();
        car->_speed = speed;
        car->particles = particles;
        car->tutorialUI = {hint_};
        if (CamFollower* cf = engine::Object::FindObjectOfType<CamFollower>()) cf->target = &go->transform();
        return car;
    }

    // The dodge car with its five hearts.
    PoliceCarMinigame1* MakeDodgeCar(float x, float speed) {
        PoliceCarMinigame1* car = MakePlayerCar<PoliceCarMinigame1>(x, speed);
        car->heartFilled = "full";
        car->heartEmpty = "empty";
        car->heartEmptyWhite = "white";
        for (int i = 0; i < 5; ++i) car->livesImages.emplace_back(Make("Heart")->AddComponent<engine::Image>());
        return car;
    }

    // A traffic car copied from a fixture template at `at`, turned to drive towards -z (the
    // player's way) or not (towards +z, the dodge's oncoming lane).
    static AiCar* MakeTraffic(glm::vec3 at, bool turned = true, const std::string& templ = "TestCar") {
        const glm::quat rotation = turned ? glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)) : glm::quat(1, 0, 0, 0);
        GameObject* go = engine::Object::Instantiate(engine::TemplateRef{templ}, at, rotation);
        return go ? go->GetComponent<AiCar>() : nullptr;
    }

    // The end of the road: a static trigger across it, tagged "End".
    static GameObject* MakeEnd(float z) {
        GameObject* go = Make("End", {0.0f, 0.0f, z});
        go->SetTag("End");
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->center = {0.0f, 2.0f, 0.0f};
        box->size = {30.0f, 8.0f, 2.0f};
        return go;
    }

    // ---- the scripted finger (as `--input` drives it), in screen pixels ----
    void Press(glm::vec2 at) {
        engine::Input::PressFinger(engine::InputSystem::kScriptFinger, at);
        Frames(1);
    }
    void MoveTo(glm::vec2 at) {
        engine::Input::MoveFinger(engine::InputSystem::kScriptFinger, at);
        Frames(1);
    }
    void Lift() {
        engine::Input::ReleaseFinger(engine::InputSystem::kScriptFinger);
        Frames(1);
    }
    // A drag of `widths` screen widths across the middle of the screen, lifted.
    void Swipe(float widths) {
        Press({270.0f, 480.0f});
        MoveTo({270.0f + widths * kScreen.x, 480.0f});
        Lift();
    }

    GameObject* hint_ = nullptr;  // the last car's swipe hint

private:
    engine::Services::Scope services_;  // first, so every setting goes back after the rest is gone
    engine::Random random_{3};
    std::unique_ptr<engine::PreferenceStore> store_ = engine::PreferenceStore::InMemory();
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::InputSystem> input_;
};

}  // namespace minigame_tests
