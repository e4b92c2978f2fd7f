// The drawing state that lives headless: particles on the frame's time, trails, content
// meshes and materials with their errors, the main camera.

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace rendertest {
namespace {

class ParticleSystemTest : public RenderWorldTest {
protected:
    engine::ParticleSystem* MakeSystem(int burst, float lifetime, float rate = 0.0f, bool loop = false) {
        engine::GameObject* go = engine::GameObject::Create("Sparks");
        go->SetActive(false);  // set up before Awake, as content would be
        auto* ps = go->AddComponent<engine::ParticleSystem>();
        ps->burstCount = burst;
        ps->startLifetime = lifetime;
        ps->rateOverTime = rate;
        ps->loop = loop;
        ps->duration = 1.0f;
        go->SetActive(true);
        return ps;
    }
};

TEST_F(ParticleSystemTest, ABurstLivesItsLifetimeOnScaledTime) {
    engine::ParticleSystem* ps = MakeSystem(12, 0.5f);
    EXPECT_EQ(ps->particleCount(), 12);  // the burst comes with Play, at Awake
    EXPECT_TRUE(ps->isPlaying());

    Run(20, 0.02);  // 0.4 s
    EXPECT_EQ(ps->particleCount(), 12);
    Run(6, 0.02);  // 0.52 s
    EXPECT_EQ(ps->particleCount(), 0);
    // The cycle ends after its one-second duration; only then is the system done.
    Run(25, 0.02);
    EXPECT_FALSE(ps->isPlaying());

    // A paused world keeps particles as they are.
    ps->Play();
    engine::Time::SetTimeScale(0.0f);
    Run(60, 0.02);
    EXPECT_EQ(ps->particleCount(), 12);
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(ParticleSystemTest, EmitsAtItsRateAndFadesOverLife) {
    engine::ParticleSystem* ps = MakeSystem(0, 10.0f, 20.0f);
    ps->startColor = {1, 0, 0, 1};
    ps->endColor = {0, 0, 1, 0};
    ps->startSize = 1.0f;
    ps->endSize = 0.0f;
    Run(25, 0.02);  // 0.5 s at 20 per second
    EXPECT_EQ(ps->particleCount(), 10);
    const auto& oldest = ps->particles().front();
    EXPECT_NEAR(ps->ColorOf(oldest).r, 1.0f - oldest.normalizedAge(), 1e-5f);
    EXPECT_NEAR(ps->SizeOf(oldest), 1.0f - oldest.normalizedAge(), 1e-5f);
    EXPECT_GT(glm::length(oldest.position), 0.0f);  // it flew

    ps->Stop();
    Run(25, 0.02);
    EXPECT_EQ(ps->particleCount(), 10);  // stopping ends emission, not the live particles
    EXPECT_TRUE(ps->isPlaying());
    ps->Clear();
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, ALoopingSystemBurstsEveryCycle) {
    engine::ParticleSystem* ps = MakeSystem(3, 0.3f, 0.0f, true);
    EXPECT_EQ(ps->particleCount(), 3);
    Run(55, 0.02);  // past one cycle: the first burst died at 0.3 s, the second came at 1 s
    EXPECT_EQ(ps->particleCount(), 3);
    EXPECT_TRUE(ps->isEmitting());
}

TEST_F(RenderWorldTest, ATrailKeepsItsRecentPathAndClearForgetsIt) {
    engine::GameObject* go = engine::GameObject::Create("Ship");
    auto* trail = go->AddComponent<engine::TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.05f;
    for (int i = 0; i < 10; ++i) {
        go->transform().SetPosition({static_cast<float>(i), 0, 0});
        Run(1, 0.1);
    }
    // Points of the last half second, newest first, starting at the ship.
    std::vector<glm::vec3> points = trail->Points();
    ASSERT_GE(points.size(), 5u);
    ASSERT_LE(points.size(), 6u);
    EXPECT_EQ(points.front(), glm::vec3(9, 0, 0));
    EXPECT_LT(points.back().x, points.front().x);
    EXPECT_GE(points.back().x, 4.0f);

    trail->Clear();
    go->transform().SetPosition({100, 0, 0});  // a teleport leaves no streak
    EXPECT_EQ(trail->positionCount(), 0);
    EXPECT_EQ(trail->Points(), std::vector<glm::vec3>{glm::vec3(100, 0, 0)});
    Run(1, 0.1);
    go->transform().SetPosition({101, 0, 0});
    Run(1, 0.1);
    points = trail->Points();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points.back(), glm::vec3(100, 0, 0));
}

struct BadContent {
    const char* kind;  // "material" or "mesh"
    const char* name;
    const char* file;  // the file the error must name
    const char* what;
};

void PrintTo(const BadContent& c, std::ostream* os) { *os << c.kind << " " << c.name; }

class BadContentTest : public RenderWorldTest, public ::testing::WithParamInterface<BadContent> {};

TEST_P(BadContentTest, IsRefusedNamingTheFileAndWhatIsWrong) {
    const BadContent& c = GetParam();
    std::vector<std::string> errors;
    bool found = std::string(c.kind) == "material" ? engine::MaterialLibrary::Find(c.name, errors).has_value()
                                                   : engine::MeshLibrary::Find(c.name, errors) != nullptr;
    EXPECT_FALSE(found);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find(c.file), std::string::npos) << errors.front();
    EXPECT_NE(errors.front().find(c.what), std::string::npos) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(
    Content, BadContentTest,
    ::testing::Values(BadContent{"material", "BadShader", "materials/BadShader.json", "/shader: unknown shader \"Tun\""},
                      BadContent{"material", "BadColour", "materials/BadColour.json", "/color: expected three or four numbers"},
                      BadContent{"material", "UnknownMember", "materials/UnknownMember.json", "/colour: unknown member"},
                      BadContent{"material", "Missing", "materials/Missing.json", "no such material"},
                      BadContent{"material", "../layers", "materials/../layers.json", "not a material name"},
                      BadContent{"mesh", "BadIndex", "meshes/BadIndex.json", "/indices/2: index 3 is past the 3 positions"},
                      BadContent{"mesh", "Nowhere", "meshes/Nowhere", "no such mesh"}));

TEST(MeshLibrary, ReadsObjFacesAndJsonMeshes) {
    std::vector<std::string> errors;
    std::optional<engine::Mesh> obj = engine::MeshLibrary::ParseObj(
        "v 0 0 0\nv 0 1 0\nv 1 1 0\nv 1 0 0\nvn 0 0 -1\nf 1//1 2//1 3//1 4//1\nf -4//1 -2//1 -1//1\n", "meshes/Q.obj", errors);
    ASSERT_TRUE(obj) << errors.front();
    EXPECT_EQ(obj->triangleCount(), 3u);
    EXPECT_EQ(obj->vertexCount(), 4u);  // corners shared between faces stay one vertex
    EXPECT_EQ(obj->normals[0], glm::vec3(0, 0, -1));
    EXPECT_EQ(obj->bounds.max, glm::vec3(1, 1, 0));

    EXPECT_FALSE(engine::MeshLibrary::ParseObj("v 0 0 0\nv 1 0 0\nf 1 2 3\n", "meshes/B.obj", errors));
    EXPECT_NE(errors.back().find("meshes/B.obj: line 3"), std::string::npos) << errors.back();
    EXPECT_FALSE(engine::MeshLibrary::ParseObj("v 0 zero 0\n", "meshes/C.obj", errors));
    EXPECT_NE(errors.back().find("meshes/C.obj: line 1"), std::string::npos) << errors.back();

    std::optional<engine::Mesh> json = engine::MeshLibrary::ParseJson(
        R"({"positions": [[0,0,0],[0,1,0],[1,0,0]], "indices": [0,1,2]})", "meshes/W.json", errors);
    ASSERT_TRUE(json);
    // No normals given: smooth ones, facing the side the clockwise winding faces (-z here).
    EXPECT_NEAR(json->normals[0].z, -1.0f, 1e-5f);
}

TEST_F(RenderWorldTest, AMeshFilterSwitchesBetweenShapesContentAndBuiltMeshes) {
    engine::GameObject* go = engine::GameObject::Create("Thing");
    auto* filter = go->AddComponent<engine::MeshFilter>();
    EXPECT_EQ(&filter->sharedMesh(), &engine::PrimitiveMesh(engine::PrimitiveType::Box));
    EXPECT_TRUE(filter->SetMesh("Capsule"));
    EXPECT_EQ(&filter->sharedMesh(), &engine::PrimitiveMesh(engine::PrimitiveType::Capsule));
    EXPECT_TRUE(filter->SetMesh("Wedge"));
    EXPECT_EQ(filter->sharedMesh().triangleCount(), 1u);
    EXPECT_FALSE(filter->SetMesh("Nowhere"));
    EXPECT_EQ(filter->sharedMesh().triangleCount(), 1u);  // a refused name keeps the mesh it had
    filter->SetMesh(engine::MakeBox({2, 2, 2}));
    EXPECT_EQ(filter->sharedMesh().bounds.max, glm::vec3(1, 1, 1));

    // A copy takes the fields: the named mesh, not the one built in code.
    engine::GameObject* copy = engine::Object::Instantiate(*go);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->GetComponent<engine::MeshFilter>(), nullptr);
    EXPECT_EQ(copy->GetComponent<engine::MeshFilter>()->sharedMesh().triangleCount(), 1u);
}

// Remembers the main camera as its Awake saw it.
class MainCameraProbe : public engine::Behaviour {
    ENGINE_COMPONENT(MainCameraProbe, engine::Behaviour)
public:
    void Awake() override { seen = engine::Camera::main(); }
    engine::Camera* seen = nullptr;
};

engine::Camera* TaggedCamera(const std::string& name, engine::Transform* parent = nullptr) {
    engine::GameObject* go = engine::GameObject::Create(name);
    if (parent != nullptr) go->transform().SetParent(parent, false);
    go->SetTag("MainCamera");
    return go->AddComponent<engine::Camera>();
}

TEST_F(RenderWorldTest, TheMainCameraIsTheFirstSwitchedOnTaggedCameraInSceneOrderOfTheCurrentWorld) {
    // Asked during an activation, before the camera's own OnEnable has run, it is found all the same.
    engine::GameObject* scene = engine::GameObject::Create("Scene");
    engine::GameObject* rig = engine::GameObject::Create("Rig");
    rig->transform().SetParent(&scene->transform(), false);
    rig->SetActive(false);
    engine::GameObject* probeObject = engine::GameObject::Create("Probe");
    probeObject->transform().SetParent(&rig->transform(), false);
    auto* probe = probeObject->AddComponent<MainCameraProbe>();
    engine::Camera* first = TaggedCamera("First", &rig->transform());
    rig->SetActive(true);
    EXPECT_EQ(probe->seen, first);

    // A second one switched on later, but placed first in the scene, is the main one.
    engine::Camera* second = TaggedCamera("Second", &scene->transform());
    second->transform().SetAsFirstSibling();
    EXPECT_EQ(engine::Camera::main(), second);
    second->SetEnabled(false);
    EXPECT_EQ(engine::Camera::main(), first);
    first->gameObject().SetTag("Untagged");
    EXPECT_EQ(engine::Camera::main(), nullptr);
    second->SetEnabled(true);
    EXPECT_EQ(engine::Camera::main(), second);
    {
        engine::World other;  // current while it lives: this world's cameras are not its own
        EXPECT_EQ(engine::Camera::main(), nullptr);
    }
    engine::Object::Destroy(&second->gameObject());
    Run(1);
    EXPECT_EQ(engine::Camera::main(), nullptr);
}

}  // namespace
}  // namespace rendertest
