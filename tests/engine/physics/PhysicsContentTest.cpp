// Physics from content: component fields read, copied and refused with their place; the layer
// matrix file; colliders as world geometry for navigation.

#include "../EngineTestSupport.h"
#include "PhysicsTestSupport.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/render/MeshFilter.h"

namespace physicstest {
namespace {

using engine::GameObject;
using engine::Rigidbody;
using engine::RigidbodyConstraints;

// Adds scene loading to the physics fixture. The tests below use it to check content from the
// scene files, the layer matrix and collider geometry, both through the world and on data not yet
// placed in it.
class PhysicsContent : public PhysicsTest {
protected:
    void LoadNow(const std::string& scene) {
        engine::SceneManager::LoadScene(scene);
        // The load is followed by one step, after which the tests expect to find the scene's
        // objects. Physics advances by that step too.
        world_->Step(kStep);
    }
};

TEST_F(PhysicsContent, FieldsAreReadFromTheSceneAndCopiedByInstantiate) {
    LoadNow("Crates");
    GameObject* crate = GameObject::Find("Crate");
    ASSERT_NE(crate, nullptr);
    GameObject* copy = engine::Object::Instantiate(*crate);
    // The copy goes through the same checks as the original, so a field that Instantiate forgets
    // shows up as its default.
    for (GameObject* go : {crate, copy}) {
        const Rigidbody* body = go->GetComponent<Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->mass, 2.0f);
        EXPECT_EQ(body->drag, 0.5f);
        EXPECT_EQ(body->angularDrag, 0.1f);
        EXPECT_TRUE(body->useGravity);
        EXPECT_FALSE(body->isKinematic);
        // Constraints combine as flags, so the two names in the scene must give exactly these two
        // bits and no others.
        EXPECT_EQ(body->constraints, RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionX);
        const auto* box = go->GetComponent<engine::BoxCollider>();
        EXPECT_EQ(box->center, glm::vec3(0, 0.25f, 0));
        EXPECT_EQ(box->size, glm::vec3(1, 1.5f, 1));
    }
    GameObject* pickup = GameObject::Find("Pickup");
    GameObject* pickupCopy = engine::Object::Instantiate(*pickup);
    for (GameObject* go : {pickup, pickupCopy}) {
        const auto* sphere = go->GetComponent<engine::SphereCollider>();
        // A disabled state has to survive both the reading and the copying, although it is not one
        // of the shape's own fields.
        EXPECT_FALSE(sphere->enabled());
        EXPECT_TRUE(sphere->isTrigger);
        EXPECT_EQ(sphere->radius, 0.75f);
        const auto* capsule = go->GetComponent<engine::CapsuleCollider>();
        EXPECT_EQ(capsule->direction, engine::CapsuleDirection::Z);
        EXPECT_EQ(capsule->height, 1.5f);
    }
    const auto* ground = GameObject::Find("Ground")->GetComponent<engine::BoxCollider>();
    EXPECT_TRUE(ground->walkable);
    EXPECT_EQ(ground->navigationArea, "Sand");

    // The constraints write back as the names they were read from.
    engine::ordered_json written;
    engine::JsonWriter writer(written);
    // Running Fields with a writer turns the component back into JSON, so the flags must come out
    // as a list of names again and not as a number.
    crate->GetComponent<engine::Rigidbody>()->Fields(writer);
    EXPECT_EQ(written["constraints"],
              engine::ordered_json::parse(R"(["FreezeRotation", "FreezePositionX"])"));
}

TEST_F(PhysicsContent, ALoadedCrateFallsOntoTheGroundOnTheCentreOfItsBox) {
    LoadNow("Crates");
    world_->SetGravity({0, -9.81f, 0});
    Steps(150);
    GameObject* crate = GameObject::Find("Crate");
    // The box reaches 0.5 below the object's origin (centre 0.25 up, 1.5 tall).
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
    // The crate's constraints freeze its position along x, so this can be an exact comparison
    // where the height needs a tolerance.
    EXPECT_EQ(crate->transform().position().x, 0.0f);
}

// One scene that must be refused: its name without folder or extension, the path of the bad field
// inside the JSON, and a part of the message.
struct BadPhysicsScene {
    const char* scene;
    const char* place;
    const char* what;
};

// GoogleTest finds this by argument type and uses it to show the parameter. Without it a failure
// would print the struct as raw bytes.
void PrintTo(const BadPhysicsScene& c, std::ostream* os) { *os << c.scene; }

class BadPhysicsContent : public PhysicsContent, public ::testing::WithParamInterface<BadPhysicsScene> {};

TEST_P(BadPhysicsContent, IsRefusedNamingFileAndPlace) {
    const BadPhysicsScene& c = GetParam();
    enginetest::LogCapture log;
    engine::StagedContent staged;
    // The scene is read into a staging area and not loaded, so the test sees the reader's own
    // verdict.
    EXPECT_FALSE(world_->ReadScene(c.scene, staged));
    const std::string place = std::string("scenes/") + c.scene + ".json: " + c.place;
    bool named = false;
    // File, place and reason must stand in the same error. Two messages that each hold one half do
    // not pass.
    for (const std::string& e : log.Errors())
        named = named || (e.find(place) != std::string::npos && e.find(c.what) != std::string::npos);
    EXPECT_TRUE(named) << ::testing::PrintToString(log.Errors());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadPhysicsContent,
    ::testing::Values(BadPhysicsScene{"BadCapsule", "/objects/0/components/0/fields/direction",
                                      "expected a capsule direction"},
                      BadPhysicsScene{"BadConstraints", "/objects/0/components/0/fields/constraints",
                                      "unknown constraint \"FreezeColour\""}));

// ---------------------------------------------------------------- the layer matrix

TEST_F(PhysicsContent, TheMatrixFileKeepsLayersApartAndCodeCanChangeIt) {
    const int ghost = engine::Layers::NameToLayer("Ghost");
    const int player = engine::Layers::NameToLayer("Player");
    // The pair is asked for in both orders, because ignoring has to be symmetric whichever way the
    // file lists it.
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(ghost, 0));
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(0, ghost));
    EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(ghost, player));
    // A layer can be paired with itself, which keeps its own members from meeting one another.
    engine::Physics::IgnoreLayerCollision(player, player);
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(player, player));

    enginetest::LogCapture log;
    engine::Physics::IgnoreLayerCollision(40, 0);
    EXPECT_TRUE(log.AnyErrorContains("layers are 0 to 31"));
    // A layer outside 0 to 31 changes nothing, and asking about it gives a plain false with no
    // pair recorded.
    EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(40, 0));
}

TEST_F(PhysicsContent, BodiesOnLayersThatDoNotMeetPassThroughEachOther) {
    world_->SetGravity({0, -9.81f, 0});
    // The ground is 1 thick and centred at y = -0.5, so its top is at y = 0 and a unit cube rests
    // on it with its centre at 0.5.
    AddBox(Make("Ground", {0, -0.5f, 0}), {20, 1, 20});
    GameObject* ghost = Make("Ghost", {0, 1, 0});
    ghost->SetLayer(engine::Layers::NameToLayer("Ghost"));
    AddBox(ghost, glm::vec3(1.0f));
    AddBody(ghost);
    // The crate starts at the same height but keeps the layer it was made with. It shows that the
    // ground does hold bodies whose layer meets it.
    GameObject* crate = Make("Crate", {3, 1, 0});
    AddBox(crate, glm::vec3(1.0f));
    AddBody(crate);
    Steps(60);
    EXPECT_LT(ghost->transform().position().y, -2.0f) << "through the ground";
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);

    // Two bodies too: a crate dropped onto the ghost passes through it once Player ignores Ghost.
    engine::Physics::IgnoreLayerCollision(engine::Layers::NameToLayer("Player"), engine::Layers::NameToLayer("Ghost"));
    // Made kinematic, the ghost stays where it is put. Otherwise it would fall through the ground
    // again and leave nothing to drop the crate onto.
    ghost->GetComponent<Rigidbody>()->isKinematic = true;
    ghost->transform().SetPosition({3, 0.5f, 0});
    crate->SetLayer(engine::Layers::NameToLayer("Player"));
    // The crate is dropped from y = 3 straight above the ghost, which fills y from 0 to 1. If the
    // two met, the crate would come to rest near 1.5 and not at 0.5.
    crate->transform().SetPosition({3, 3, 0});
    Steps(60);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f) << "it rests on the ground, inside the ghost";
}

struct BadMatrix {
    const char* name;
    const char* text;
    const char* error;
};

class BadMatrixFile : public PhysicsContent, public ::testing::WithParamInterface<BadMatrix> {};

TEST_P(BadMatrixFile, IsRefusedWholeNamingThePlace) {
    engine::LayerCollisionMatrix matrix;
    // A pair set beforehand makes a partial reset visible: a refused file may neither add pairs
    // nor wipe those already there.
    matrix.SetCollide(8, 9, false);
    std::vector<std::string> errors;
    EXPECT_FALSE(matrix.Read(GetParam().text, world_->layers(), errors));
    // Contains with HasSubstr accepts further errors beside the expected one, and text after the
    // part that is named.
    EXPECT_THAT(errors, ::testing::Contains(::testing::HasSubstr(GetParam().error)));
    EXPECT_FALSE(matrix.Collide(8, 9)) << "left as it was";
    EXPECT_TRUE(matrix.Collide(8, 8)) << "no pair of a refused file is applied";
}

// The last two files open with a good pair and fail on the second entry, at index 1. That catches
// a reader which applies pairs as it goes. In the last place, /1/1 is the second name of the
// second pair.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadMatrixFile,
    ::testing::Values(
        BadMatrix{"NotJson", "{\"ignoreLayerCollisions\": [", "physics.json: "},
        BadMatrix{"NotAnObject", "[]", "physics.json: /: expected"},
        BadMatrix{"UnknownMember", R"({"ignoreLayerCollisions": [], "gravity": 1})", "physics.json: /gravity: unknown member"},
        BadMatrix{"NotAList", R"({"ignoreLayerCollisions": {"Player": "Enemy"}})",
                  "physics.json: /ignoreLayerCollisions: expected a list"},
        BadMatrix{"NotAPair", R"({"ignoreLayerCollisions": [["Player", "Player"], ["Player"]]})",
                  "physics.json: /ignoreLayerCollisions/1: expected a pair"},
        BadMatrix{"UnknownLayer", R"({"ignoreLayerCollisions": [["Player", "Player"], ["Enemy", "Water"]]})",
                  "physics.json: /ignoreLayerCollisions/1/1: unknown layer \"Water\""}),
    [](const ::testing::TestParamInfo<BadMatrix>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- geometry for navigation

TEST_F(PhysicsContent, WalkableCollidersAreListedWithTheirWorldGeometryAndArea) {
    LoadNow("Crates");
    GameObject* crate = GameObject::Find("Crate");
    crate->GetComponent<engine::BoxCollider>()->walkable = true;
    // The collider was marked walkable just above, so being inactive is the only thing left that
    // can keep it off the list.
    crate->SetActive(false);  // inactive objects are not listed
    GameObject* roof = Make("Roof", {3, 0, 0});
    roof->transform().SetLocalScale({1, 2, 1});
    roof->transform().SetEulerAngles({0, 90, 0});
    engine::BoxCollider* box = AddBox(roof, {2, 1, 1});
    box->center = {0, 0.5f, 0};
    box->walkable = true;
    GameObject* sea = Make("Sea", {0, 1, 0});
    sea->AddComponent<engine::MeshFilter>()->SetMesh("Plane");
    sea->transform().SetLocalScale({2, 1, 2});
    auto* mesh = sea->AddComponent<engine::MeshCollider>();
    mesh->walkable = true;
    mesh->navigationArea = "Water";
    engine::BoxCollider* off = AddBox(Make("Off", {0, 5, 0}), glm::vec3(1.0f));
    off->walkable = true;
    // This one is walkable and its object is active, so it isolates the other reason for being
    // left out: the collider itself is disabled.
    off->SetEnabled(false);

    const std::vector<engine::ColliderGeometry> all = engine::CollectColliderGeometry(*world_, true);
    std::vector<std::string> names;
    for (const engine::ColliderGeometry& g : all) names.push_back(g.collider->name() + " " + g.navigationArea);
    // The order matters as well: the scene's ground comes first, then the objects in the order
    // they were made here. The roof never set an area and is listed as Walkable.
    EXPECT_THAT(names, ::testing::ElementsAre("Ground Sand", "Roof Walkable", "Sea Water"));
    ASSERT_EQ(all.size(), 3u);

    const engine::ColliderGeometry& ground = all[0];
    EXPECT_EQ(ground.navigationArea, "Sand");
    EXPECT_EQ(ground.bounds.min, glm::vec3(-10, -1, -10));
    EXPECT_EQ(ground.bounds.max, glm::vec3(10, 0, 10));

    // The roof: 2 × 1 × 1 scaled to 2 × 2 × 1, its centre 1 m up, turned so its length lies along z.
    const engine::ColliderGeometry& r = all[1];
    EXPECT_EQ(r.shape, engine::ColliderShape::Box);
    // The box's centre is 0.5 up in its own space, and the scale of 2 in y makes that 1.0 in the
    // world.
    EXPECT_NEAR(r.center.y, 1.0f, 1e-5f);
    // The half extents are scaled but stay in the box's own axes: 2 x 2 x 1 halves to 1, 1 and
    // 0.5. The turn shows only in the bounds.
    EXPECT_EQ(r.halfExtents, glm::vec3(1, 1, 0.5f));
    // After the quarter turn the 0.5 half lies along x, giving 3 - 0.5 = 2.5, and the half of 1
    // lies along z.
    EXPECT_NEAR(r.bounds.min.x, 2.5f, 1e-5f);
    EXPECT_NEAR(r.bounds.max.z, 1.0f, 1e-5f);
    // Six faces of two triangles each, with three corners per triangle, make 36 points.
    ASSERT_EQ(r.triangles.size(), 36u);
    // The bounds are built again from the triangles alone, so a rotation or scale applied to one
    // and not the other shows as a difference.
    engine::Bounds around;
    for (const glm::vec3& p : r.triangles) around.Encapsulate(p);
    EXPECT_NEAR(glm::length(around.min - r.bounds.min), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(around.max - r.bounds.max), 0.0f, 1e-4f);

    const engine::ColliderGeometry& s = all[2];
    // The Plane has 200 triangles of three points each. Its 10 units of width are doubled by the
    // scale, so no point lies beyond 10 from the middle.
    ASSERT_EQ(s.triangles.size(), 3u * 200u);
    for (const glm::vec3& p : s.triangles) {
        EXPECT_EQ(p.y, 1.0f);
        EXPECT_LE(std::abs(p.x), 10.0f);
    }
}

// Navigation reads colliders before any hook has run, so their geometry comes from the
// transforms alone: here from content that is built but not yet in the world.
TEST_F(PhysicsContent, GeometryNeedsNoHookToHaveRun) {
    engine::StagedContent staged;
    ASSERT_TRUE(world_->ReadScene("Crates", staged));
    // The objects are not in the world yet, so Find cannot reach them. The pickup is taken by its
    // position in the scene file, as the third root.
    const GameObject* pickup = staged.roots[2];
    const auto* capsule = pickup->GetComponent<engine::CapsuleCollider>();
    const engine::ColliderGeometry g = engine::GeometryOf(*capsule, true);
    EXPECT_EQ(g.axis, glm::vec3(0, 0, 1));
    EXPECT_EQ(g.center, glm::vec3(4, 1, 0));
    // The height of 1.5 includes the round ends, so the capsule reaches 0.75 each way along z, and
    // 0.25 across it. Around the centre (4, 1, 0) this gives x from 3.75 to 4.25.
    EXPECT_EQ(g.bounds.min, glm::vec3(3.75f, 0.75f, -0.75f));
    EXPECT_EQ(g.bounds.max, glm::vec3(4.25f, 1.25f, 0.75f));
    // The loop below would pass on an empty list, so the list is first shown to hold something.
    EXPECT_FALSE(g.triangles.empty());
    for (const glm::vec3& p : g.triangles) EXPECT_LE(std::abs(p.z), 0.75f + 1e-5f);
}

}  // namespace
}  // namespace physicstest
