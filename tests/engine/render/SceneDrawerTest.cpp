// The drawing system fills a frame from the scene: what the main camera's culling mask lets
// through, only active, enabled renderers, with their materials and world matrices.

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneDrawer.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/LogCapture.h"

namespace rendertest {
namespace {

using engine::DrawList;

class SceneDrawerTest : public RenderWorldTest {
protected:
    DrawList Frame() {
        DrawList frame;
        engine::SceneDrawer::Collect(*world_, {540, 960}, frame);
        return frame;
    }
};

// Which scene objects the frame's meshes came from, told apart by their world position.
std::vector<glm::vec3> MeshPositions(const DrawList& frame) {
    std::vector<glm::vec3> out;
    for (const auto& m : frame.meshes) out.push_back(glm::vec3(m.model[3]));
    return out;
}

TEST_F(SceneDrawerTest, FillsTheFrameFromTheMainCameraAndTheSun) {
    LoadNow("DrawScene");
    DrawList frame = Frame();

    EXPECT_FLOAT_EQ(frame.camera.fieldOfView, 50.0f);  // the tagged camera, not "Side Camera"
    EXPECT_NEAR(frame.camera.position.y, 3.0f, 1e-5f);
    EXPECT_NEAR(frame.camera.position.z, -10.0f, 1e-5f);
    EXPECT_NEAR(frame.camera.clearColor.b, 0.3f, 1e-6f);
    EXPECT_FALSE(frame.light.shadows);
    EXPECT_FLOAT_EQ(frame.light.intensity, 1.2f);
    // The sun shines along its object's forward.
    engine::GameObject* sun = engine::GameObject::Find("Sun");
    ASSERT_NE(sun, nullptr);
    EXPECT_NEAR(glm::dot(frame.light.direction, sun->transform().forward()), 1.0f, 1e-5f);
}

TEST_F(SceneDrawerTest, DrawsOnlyActiveEnabledRenderersOnLayersTheCameraShows) {
    LoadNow("DrawScene");
    DrawList frame = Frame();

    // Crate (Default), Sea (Water) and Rock (Default); not the Secret layer's sphere, the inactive
    // box, the disabled renderer or the child of the inactive parent.
    ASSERT_EQ(frame.meshes.size(), 3u);
    std::vector<glm::vec3> at = MeshPositions(frame);
    EXPECT_EQ(at[0], glm::vec3(1, 0, 2));
    EXPECT_EQ(at[1], glm::vec3(0, 0, 0));
    EXPECT_EQ(at[2], glm::vec3(-2, 0, 0));
    for (const auto& m : frame.meshes) EXPECT_NE(m.layer, 9);

    const auto& crate = frame.meshes[0];
    EXPECT_EQ(crate.resolvedMesh().vertexCount(), engine::PrimitiveMesh(engine::PrimitiveType::Box).vertexCount());
    EXPECT_EQ(crate.material.name, "Red");
    EXPECT_EQ(crate.material.color, glm::vec4(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(crate.material.GetFloat("_Glow"), 0.5f);
    EXPECT_TRUE(crate.outline);

    const auto& sea = frame.meshes[1];
    EXPECT_EQ(sea.layer, 4);
    EXPECT_FALSE(sea.castShadows);
    EXPECT_EQ(sea.material.shader(), engine::ShaderKind::Greyscale);
    EXPECT_TRUE(sea.material.name.empty());

    const auto& rock = frame.meshes[2];
    EXPECT_EQ(rock.resolvedMesh().triangleCount(), 2u);  // the content quad
    EXPECT_EQ(rock.material.shader(), engine::ShaderKind::ToonGreyscale);
    EXPECT_EQ(rock.material.mainTexture, "Sand");
    EXPECT_FLOAT_EQ(rock.model[0][0], 2.0f);  // its scale is in the world matrix

    // Particles of the Secret layer are left out too; the rope is a line.
    EXPECT_EQ(frame.particles.size(), 5u);
    ASSERT_EQ(frame.lines.size(), 1u);
    EXPECT_EQ(frame.lines[0].points.size(), 3u);
}

TEST_F(SceneDrawerTest, FollowsChangesMadeDuringPlay) {
    LoadNow("DrawScene");
    engine::GameObject* crate = engine::GameObject::Find("Crate");
    ASSERT_NE(crate, nullptr);

    crate->SetActive(false);
    EXPECT_EQ(Frame().meshes.size(), 2u);
    crate->SetActive(true);
    crate->GetComponent<engine::MeshRenderer>()->SetEnabled(false);
    EXPECT_EQ(Frame().meshes.size(), 2u);
    crate->GetComponent<engine::MeshRenderer>()->SetEnabled(true);

    // Showing the Secret layer on the main camera brings its sphere and sparks in.
    engine::Camera* main = engine::Camera::main();
    ASSERT_NE(main, nullptr);
    main->cullingMask.Set(engine::Layers::NameToLayer("Secret"), true);
    DrawList frame = Frame();
    EXPECT_EQ(frame.meshes.size(), 4u);
    EXPECT_EQ(frame.particles.size(), 9u);

    // Without a main camera the scene is drawn with the default view, and nothing breaks.
    engine::GameObject::FindWithTag("MainCamera")->SetTag("Untagged");
    EXPECT_EQ(engine::Camera::main(), nullptr);
    EXPECT_FLOAT_EQ(Frame().camera.fieldOfView, engine::CameraView{}.fieldOfView);
}

TEST_F(SceneDrawerTest, UiPassesAddTheirItemsAfterTheSceneInTheOrderAdded) {
    LoadNow("DrawScene");
    const int first = engine::SceneDrawer::AddUiPass([](DrawList& f, const glm::ivec2& screen) {
        f.AddRect({{0, 0}, glm::vec2(screen), {0, 0, 0, 0.5f}, ""});
    });
    const int second = engine::SceneDrawer::AddUiPass([](DrawList& f, const glm::ivec2&) {
        engine::UiText label;
        label.text = "Cash";
        f.AddText(label);
    });
    DrawList frame = Frame();
    engine::SceneDrawer::RemoveUiPass(first);
    engine::SceneDrawer::RemoveUiPass(second);

    ASSERT_EQ(frame.ui.size(), 2u);
    ASSERT_TRUE(std::holds_alternative<engine::UiRect>(frame.ui[0]));
    EXPECT_EQ(std::get<engine::UiRect>(frame.ui[0]).size, glm::vec2(540, 960));
    EXPECT_EQ(std::get<engine::UiText>(frame.ui[1]).text, "Cash");
    EXPECT_TRUE(Frame().ui.empty());  // removed passes add nothing
}

TEST_F(SceneDrawerTest, TheInstalledSystemDrawsInTheDrawingPhaseOfEveryFrame) {
    struct CountingBackend : engine::RenderBackend {
        int frames = 0;
        size_t meshes = 0;
        glm::ivec2 viewport{0};
        void Draw(const DrawList& f, const glm::ivec2& v) override {
            ++frames;
            meshes = f.meshes.size();
            viewport = v;
        }
    } backend;
    LoadNow("DrawScene");
    const int id = engine::SceneDrawer::Install(*world_, backend, [] { return glm::ivec2(320, 480); });
    Run(3);
    EXPECT_EQ(backend.frames, 3);
    EXPECT_EQ(backend.meshes, 3u);
    EXPECT_EQ(backend.viewport, glm::ivec2(320, 480));
    world_->RemoveSystem(id);
    Run(1);
    EXPECT_EQ(backend.frames, 3);
}

TEST_F(SceneDrawerTest, ASceneWithABadMaterialIsRefusedNamingTheMaterialFile) {
    LoadNow("DrawScene");
    testing_support::LogCapture log;
    LoadNow("BadMaterialScene");
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "DrawScene");
    std::vector<std::string> errors = log.Errors();
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const std::string& e) {
        return e.find("materials/BadShader.json") != std::string::npos && e.find("Tun") != std::string::npos;
    })) << (errors.empty() ? std::string("no error") : errors.front());
}

}  // namespace
}  // namespace rendertest

namespace rendertest {
namespace {

// The content scene the window test and the drawing benchmark show loads headless and fills a
// frame: its camera rig follows the island, and every prop is drawn.
class ContentSceneDrawTest : public RenderWorldTest {
protected:
    ContentSceneDrawTest() : RenderWorldTest(GAME_SOURCE_CONTENT_DIR) {}
};

TEST_F(ContentSceneDrawTest, RenderCheckLoadsAndFillsAFrame) {
    testing_support::LogCapture log;
    LoadNow("RenderCheck");
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "RenderCheck");
    Run(30);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    DrawList frame;
    engine::SceneDrawer::Collect(*world_, {540, 960}, frame);
    EXPECT_EQ(frame.meshes.size(), 4u);
    EXPECT_GT(frame.particles.size(), 10u);
    EXPECT_EQ(frame.lines.size(), 1u);
    // The rig sits at the island + its offset and looks down at it.
    EXPECT_NEAR(frame.camera.position.y, 9.0f, 1e-3f);
    EXPECT_LT(frame.camera.forward().y, -0.3f);
}

}  // namespace
}  // namespace rendertest
