// The small scene helpers: the map view's layer switch, props combined into one mesh, trails
// cleared when switched off, and the developer slider that follows a running task.

#include <gtest/gtest.h>

#include <set>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Slider.h"
#include "game/core/clock/TestTaskSlider.h"
#include "game/core/effects/CombineMesh.h"
#include "game/core/effects/TrailRendererClear.h"
#include "game/core/scenes/ToggleMapObjects.h"
#include "tests/game/core/ClockFixture.h"

namespace {

// Each test builds a small scene, drives one helper and reads the result from components, the
// collected draw list or the captured log. The first tests own an engine::World and step it by
// this frame length; the slider test takes its scene from ClockFixture and advances it with Play.
// Set-up done before the first step matters, because CombineMesh does its work during that step.
// Other effects, such as the layer switch and the trail clearing, are checked straight after the
// call that causes them.
constexpr double kFrame = 1.0 / 60.0;

// Gives the object both a filter and a renderer, the pair the drawing and merging checks below
// rely on. It stays at its default place, so callers position it afterwards.
engine::GameObject* Drawn(engine::World& world, const std::string& name, const std::string& mesh, int layer = 0) {
    engine::GameObject* object = world.CreateGameObject(name);
    object->SetLayer(layer);
    object->AddComponent<engine::MeshFilter>()->SetMesh(mesh);
    object->AddComponent<engine::MeshRenderer>();
    return object;
}

// The layers of the meshes the frame draws.
std::set<std::string> DrawnLayers(engine::World& world) {
    // The set collapses objects sharing a layer into one entry, so tests compare which layers are
    // drawn, not how many objects.
    engine::DrawList frame;
    engine::SceneDrawer::Collect(world, {800, 600}, frame);
    std::set<std::string> layers;
    for (const engine::MeshItem* item : frame.VisibleMeshes()) layers.insert(engine::Layers::LayerToName(item->layer));
    return layers;
}

TEST(ToggleMapObjectsTest, TheMapViewHidesTheDefaultLayerUntilShowLayer) {
    engine::World world;
    // Layers are looked up by name, and the assertions below stop the test before a negative index
    // could be used as a layer.
    const int mapObjects = engine::Layers::NameToLayer("MapObjects");
    const int player = engine::Layers::NameToLayer("Player");
    ASSERT_GE(mapObjects, 0) << "content/layers.json names the map layer";
    ASSERT_GE(player, 0);
    engine::GameObject* cameraObject = world.CreateGameObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    engine::Camera* camera = cameraObject->AddComponent<engine::Camera>();
    // The drawn objects stay at the origin, so the camera is moved away from them to have them in
    // view.
    cameraObject->transform().SetPosition({0, 10, -20});
    Drawn(world, "Island", "Box");
    Drawn(world, "QuestMarker", "Sphere", mapObjects);
    Drawn(world, "Hero", "Capsule", player);
    Drawn(world, "Unnamed", "Box", 20);  // a layer neither view lists
    ToggleMapObjects* toggle = world.CreateGameObject("MapButton")->AddComponent<ToggleMapObjects>();
    world.Step(kFrame);

    toggle->HideLayer();
    // The helper was given no camera by the test; after the call it holds the one tagged
    // MainCamera.
    EXPECT_EQ(toggle->cam.get(), camera);
    EXPECT_EQ(DrawnLayers(world), (std::set<std::string>{"MapObjects", "Player"}));
    // A further frame shows that nothing running per frame puts the hidden layer back.
    world.Step(kFrame);
    EXPECT_EQ(DrawnLayers(world), (std::set<std::string>{"MapObjects", "Player"})) << "until ShowLayer";

    toggle->ShowLayer();
    EXPECT_EQ(DrawnLayers(world), (std::set<std::string>{"Default", "MapObjects", "Player"}));
    // ShowLayer brings back the default layer without opening the mask to everything: layer 20
    // stays out.
    EXPECT_FALSE(camera->cullingMask.Contains(20));
}

TEST(ToggleMapObjectsTest, WithoutAMainCameraItLogsAndDoesNothing) {
    engine::World world;
    ToggleMapObjects* toggle = world.CreateGameObject("MapButton")->AddComponent<ToggleMapObjects>();
    // Capturing starts after set-up, so the single error counted below comes from HideLayer.
    clock_tests::LogCapture log;
    toggle->HideLayer();
    EXPECT_EQ(toggle->cam.get(), nullptr);
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST(CombineMeshTest, ChildrenAreMergedWhereTheyStoodAndSwitchedOff) {
    engine::World world;
    engine::GameObject* props = world.CreateGameObject("Props");
    // The parent is moved and turned on purpose. Vertices merged in world space would get this
    // transform a second time when drawn and miss the positions compared at the end.
    props->transform().SetPosition({5, 0, 0});
    props->transform().SetEulerAngles({0, 90, 0});
    // This filter starts without a mesh and receives the combined one.
    props->AddComponent<engine::MeshFilter>();
    engine::MeshRenderer* renderer = props->AddComponent<engine::MeshRenderer>();
    CombineMesh* combine = props->AddComponent<CombineMesh>();
    combine->materials = {engine::Material(engine::ShaderKind::Toon, {0.4f, 0.3f, 0.2f, 1.0f})};

    engine::GameObject* crate = Drawn(world, "Crate", "Box");
    crate->transform().SetParent(&props->transform(), false);
    crate->transform().SetLocalPosition({1, 0, 0});
    engine::GameObject* rock = Drawn(world, "Rock", "Sphere");
    rock->transform().SetParent(&props->transform(), false);
    rock->transform().SetLocalPosition({0, 0, 2});
    rock->transform().SetLocalScale(glm::vec3(2.0f));
    // A grandchild under a scaled parent checks that whole chains of transforms are applied: its
    // origin is (0, 1, 0) under the rock, doubled and shifted by (0, 0, 2), hence (0, 2, 2) in the
    // props' space.
    engine::GameObject* pebble = Drawn(world, "Pebble", "Cylinder");  // under the rock
    pebble->transform().SetParent(&rock->transform(), false);
    pebble->transform().SetLocalPosition({0, 1, 0});

    const engine::Mesh& box = engine::PrimitiveMesh(engine::PrimitiveType::Box);
    const engine::Mesh& sphere = engine::PrimitiveMesh(engine::PrimitiveType::Sphere);
    const engine::Mesh& cylinder = engine::PrimitiveMesh(engine::PrimitiveType::Cylinder);
    // World positions are taken before the step that merges. The crate's first vertex and the
    // pebble's last one are later compared with the first and last combined vertices, which also
    // pins the merge order at both ends.
    const glm::vec3 crateCorner = crate->transform().TransformPoint(box.positions[0]);
    const glm::vec3 pebbleTop = pebble->transform().TransformPoint(cylinder.positions.back());
    clock_tests::LogCapture log;
    world.Step(kFrame);

    const engine::Mesh& combined = props->GetComponent<engine::MeshFilter>()->sharedMesh();
    // Plain sums: no vertex is shared between parts or dropped.
    EXPECT_EQ(combined.vertexCount(), box.vertexCount() + sphere.vertexCount() + cylinder.vertexCount());
    EXPECT_EQ(combined.triangleCount(), box.triangleCount() + sphere.triangleCount() + cylinder.triangleCount());
    EXPECT_EQ(combined.normals.size(), combined.vertexCount());
    // activeSelf is each object's own switch, so the pebble must be turned off itself and not
    // merely hidden through the rock.
    for (engine::GameObject* child : {crate, rock, pebble}) EXPECT_FALSE(child->activeSelf()) << child->name();
    EXPECT_EQ(props->name(), "Props(Combined)");
    ASSERT_EQ(renderer->materials.size(), 1u);
    EXPECT_EQ(renderer->materials[0].color, glm::vec4(0.4f, 0.3f, 0.2f, 1.0f));

    // Drawn with the props' transform, the parts stand where the children stood.
    const glm::vec3 crateNow = props->transform().TransformPoint(combined.positions[0]);
    const glm::vec3 pebbleNow = props->transform().TransformPoint(combined.positions.back());
    EXPECT_LT(glm::distance(crateNow, crateCorner), 1e-4f);
    EXPECT_LT(glm::distance(pebbleNow, pebbleTop), 1e-4f);

    // One draw where there were three.
    engine::DrawList frame;
    engine::SceneDrawer::Collect(world, {800, 600}, frame);
    // Counts all collected meshes, not VisibleMeshes(), in a world that has no camera.
    EXPECT_EQ(frame.meshes.size(), 1u);
    EXPECT_TRUE(log.Errors().empty());
}

TEST(CombineMeshTest, WithoutItsOwnRendererItLogsAndLeavesTheChildrenOn) {
    engine::World world;
    engine::GameObject* props = world.CreateGameObject("Props");
    props->AddComponent<engine::MeshFilter>();
    props->AddComponent<CombineMesh>();
    engine::GameObject* crate = Drawn(world, "Crate", "Box");
    crate->transform().SetParent(&props->transform(), false);
    clock_tests::LogCapture log;
    world.Step(kFrame);
    // With no renderer to show a combined mesh, switching the crate off would make it vanish.
    EXPECT_TRUE(crate->activeSelf());
    EXPECT_EQ(props->name(), "Props");
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST(TrailRendererClearTest, ASwitchedOffTrailHasNoPointsLeft) {
    engine::World world;
    engine::GameObject* bullet = world.CreateGameObject("Bullet");
    engine::TrailRenderer* trail = bullet->AddComponent<engine::TrailRenderer>();
    // Ten seconds far outlasts the ten frames played (about 0.17 s), so points cannot simply
    // expire and a later count of zero must come from the clearing.
    trail->time = 10.0f;
    TrailRendererClear* clear = bullet->AddComponent<TrailRendererClear>();
    EXPECT_EQ(clear->trail.get(), trail) << "the object's own trail";
    for (int i = 0; i < 10; ++i) {
        bullet->transform().Translate({1, 0, 0});
        world.Step(kFrame);
    }
    // Guards the next check: a trail that never grew would also report zero.
    ASSERT_GT(trail->positionCount(), 5);

    bullet->SetActive(false);  // back into the pool
    // No step lies between, so the clearing happens within SetActive itself.
    EXPECT_EQ(trail->positionCount(), 0);
    bullet->transform().SetPosition({-50, 0, 0});
    bullet->SetActive(true);
    world.Step(kFrame);
    for (const glm::vec3& p : trail->Points()) EXPECT_EQ(p, glm::vec3(-50, 0, 0)) << "no streak from the old place";

    // Switching the helper alone off clears too.
    bullet->transform().Translate({1, 0, 0});
    world.Step(kFrame);
    ASSERT_GT(trail->positionCount(), 0);
    // The object stays active here, so only the helper's own disabling can empty the trail.
    clear->SetEnabled(false);
    EXPECT_EQ(trail->positionCount(), 0);
}

class TestTaskSliderTest : public clock_tests::ClockFixture {};

TEST_F(TestTaskSliderTest, TheSliderFollowsTheRunningTaskAndFallsToZeroWhenItIsKilled) {
    Scene s = StartScene();
    engine::GameObject* object = engine::GameObject::Create("TaskSlider");
    engine::Slider* slider = object->AddComponent<engine::Slider>();
    slider->SetRange(0.0f, 1.0f);
    // A value other than zero shows that the view writes the 0 expected below.
    slider->SetValue(0.7f);
    TestTaskSlider* view = object->AddComponent<TestTaskSlider>();
    Play(0.1);
    EXPECT_EQ(slider->value(), 0.0f) << "no task yet";
    EXPECT_EQ(view->activeTask, nullptr);

    // Started first and under another id, so a view that took the first running task would keep
    // the wrong one.
    auto other = std::make_shared<GameTask>();
    other->taskId = "someone_else";
    other->timeToComplete = 1.0;
    s.tasks->StartNewTask(other);
    auto task = std::make_shared<GameTask>();
    task->taskId = "test";
    task->timeToComplete = 4.0;
    s.tasks->StartNewTask(task);
    Play(1.0);
    EXPECT_EQ(view->activeTask, task);
    EXPECT_FLOAT_EQ(slider->minValue(), 0.0f);
    EXPECT_FLOAT_EQ(slider->maxValue(), 4.0f);
    EXPECT_GT(task->currentTaskTime, 0.5);
    // The slider reads the task in Update; the clock ticks later in the frame, so it may show
    // the time one tick old.
    const double tick = s.clock->tickInterval + 1e-4;
    EXPECT_NEAR(slider->value(), task->currentTaskTime, tick);
    Play(1.0);
    EXPECT_NEAR(slider->value(), task->currentTaskTime, tick);
    // Also proves that the range was widened, since the initial maximum of 1 would cap the value.
    EXPECT_GT(slider->value(), 1.5f);
    const double killedAt = task->currentTaskTime;

    view->KillTask();
    EXPECT_EQ(s.tasks->GetGameTaskById("test"), nullptr);
    EXPECT_NE(s.tasks->GetGameTaskById("someone_else"), nullptr) << "only the kept task is killed";
    // The view needs a frame to notice that its task is gone and to reset the slider.
    Play(0.5);
    EXPECT_EQ(view->activeTask, nullptr);
    EXPECT_EQ(slider->value(), 0.0f);
    EXPECT_EQ(task->currentTaskTime, killedAt) << "a killed task runs no more";
    view->KillTask();  // nothing kept: nothing happens
}

}  // namespace
