// Queries: rays (first hit, all hits, origin inside, triggers, masks, reach, body parts, meshes),
// overlap spheres, closest points, what queries see between steps, and runtime size changes.

#include "../EngineTestSupport.h"
#include "PhysicsTestSupport.h"
#include "engine/render/MeshFilter.h"

namespace physicstest {
namespace {

using engine::GameObject;
using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::RaycastHit;

// Along +x from the origin: a trigger at 3, a box "Near" at 5 and a box "Far" at 10 (1 m each),
// "Near" on the Enemy layer.
class Rays : public PhysicsTest {
protected:
    // Half a metre either side of each centre puts the near faces at x 2.5, 4.5 and 9.5; the
    // expected distances below come from these. No step is run, since added colliders are visible
    // to queries at once.
    Rays() {
        AddBox(Make("Mist", {3, 0, 0}), glm::vec3(1.0f), true);
        GameObject* near = Make("Near", {5, 0, 0});
        near->SetLayer(engine::Layers::NameToLayer("Enemy"));
        AddBox(near, glm::vec3(1.0f));
        AddBox(Make("Far", {10, 0, 0}), glm::vec3(1.0f));
    }
    static std::string Name(const RaycastHit& hit) { return hit.collider ? hit.collider->name() : "nothing"; }
};

TEST_F(Rays, TheFirstHitGivesPointNormalDistanceAndCollider) {
    RaycastHit hit;
    // The direction has length 2 on purpose: the distance must still come out as 4.5 m, not as
    // 2.25 multiples of the direction.
    ASSERT_TRUE(Physics::Raycast({0, 0.2f, 0}, {2, 0, 0}, hit));
    EXPECT_EQ(Name(hit), "Near");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 0.2f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    EXPECT_NEAR(glm::length(hit.normal), 1.0f, 1e-4f);
    // "Near" has no body, so the hit has no rigidbody and its transform is the collider's own.
    EXPECT_EQ(hit.rigidbody(), nullptr);
    EXPECT_EQ(hit.transform(), &hit.collider->transform());

    // Called without a trigger argument, this leaves out "Mist". The indexed checks also require
    // the nearest hit to come first.
    std::vector<RaycastHit> all = Physics::RaycastAll({0, 0, 0}, {1, 0, 0});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(Name(all[0]), "Near");
    EXPECT_EQ(Name(all[1]), "Far");
    EXPECT_NEAR(all[1].distance, 9.5f, 1e-3f);
}

struct RayCase {
    const char* name;
    glm::vec3 origin;
    float maxDistance;
    int layerMask;
    QueryTriggerInteraction triggers;
    const char* expected;  // the collider hit first, or "nothing"
    float distance;
};

// Combines the scene of Rays with a parameter, so each case runs against its own newly built set
// of boxes.
class RayRules : public Rays, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayRules, DecideWhatIsHit) {
    const RayCase& c = GetParam();
    RaycastHit hit;
    const bool any = Physics::Raycast(c.origin, {1, 0, 0}, hit, c.maxDistance, c.layerMask, c.triggers);
    EXPECT_EQ(any ? Name(hit) : std::string("nothing"), c.expected);
    // Distance is compared only on a hit, so the 0 in the "nothing" case is a filler.
    if (any) {
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    }
}

constexpr float kNoLimit = std::numeric_limits<float>::infinity();
const int kAll = Physics::kAllLayers;
// All layers but number 9. The masked cases rely on the fixture content giving Enemy that number:
// "Near" has to drop out so that "Far" is hit first.
const int kNotEnemy = ~(1 << 9);

// Distances run from the origin to the near face of the expected box. Starting at x 5 inside
// "Near", the ray goes on to "Far" at 9.5, so 4.5; starting at 3 inside "Mist", it meets "Near" at
// 4.5, so 1.5. The limits 4.0 and 4.6 lie on either side of the 4.5 m to "Near".
INSTANTIATE_TEST_SUITE_P(
    Cases, RayRules,
    ::testing::Values(
        RayCase{"TriggersAreIgnoredUnlessAsked", {0, 0, 0}, kNoLimit, kAll, QueryTriggerInteraction::Ignore, "Near", 4.5f},
        RayCase{"TriggersAreHitWhenAsked", {0, 0, 0}, kNoLimit, kAll, QueryTriggerInteraction::Collide, "Mist", 2.5f},
        RayCase{"AColliderHoldingTheOriginIsPassedThrough", {5, 0, 0}, kNoLimit, kAll,
                QueryTriggerInteraction::Ignore, "Far", 4.5f},
        RayCase{"ATriggerHoldingTheOriginIsPassedThroughToo", {3, 0, 0}, kNoLimit, kAll,
                QueryTriggerInteraction::Collide, "Near", 1.5f},
        RayCase{"LayersOutsideTheMaskAreNotHit", {0, 0, 0}, kNoLimit, kNotEnemy, QueryTriggerInteraction::Ignore,
                "Far", 9.5f},
        RayCase{"NothingBeyondTheMaximumDistance", {0, 0, 0}, 4.0f, kAll, QueryTriggerInteraction::Ignore, "nothing",
                0.0f},
        RayCase{"TheMaximumDistanceReachesJustFarEnough", {0, 0, 0}, 4.6f, kAll, QueryTriggerInteraction::Ignore,
                "Near", 4.5f},
        RayCase{"AnUnboundedRayReachesFarAway", {-5000, 0, 0}, kNoLimit, kAll, QueryTriggerInteraction::Ignore,
                "Near", 5004.5f}),
    [](const ::testing::TestParamInfo<RayCase>& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, RaysNameTheColliderOfABodyTheyHit) {
    GameObject* cart = Make("Cart", {0, 0, 0});
    AddBody(cart, true);
    AddBox(Make("Front", {0, 0, 2}, &cart->transform()), glm::vec3(1.0f));
    GameObject* back = Make("Back", {0, 0, -2}, &cart->transform());
    AddSphere(back, 0.5f);
    cart->transform().SetEulerAngles({0, 90, 0});  // the back now lies along -x
    // A transform write reaches the queries with the next step; without it the rays would still
    // meet the unturned cart. Afterwards "Front" is centred at x 2 and "Back" at x -2, both
    // reaching 0.5 m further out, so a ray from 10 m away travels 7.5 m.
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-10, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider->name(), "Back");
    // The collider names the child that was struck, while the rigidbody is the one on the parent
    // that the child's shape belongs to.
    EXPECT_EQ(hit.rigidbody(), cart->GetComponent<engine::Rigidbody>());
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({10, 0, 0}, {-1, 0, 0}, hit));
    EXPECT_EQ(hit.collider->name(), "Front");
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
}

TEST_F(PhysicsTest, AMeshColliderIsHitFromTheSideItsTrianglesFace) {
    GameObject* ground = Make("Ground", {0, 1, 0});
    ground->AddComponent<engine::MeshFilter>()->SetMesh("Plane");  // 10 × 10 facing +y
    ground->transform().SetLocalScale({2, 1, 2});
    ground->AddComponent<engine::MeshCollider>();
    RaycastHit hit;
    // x 8 lies outside the unscaled half width of 5 and inside the scaled one of 10, so a hit
    // proves the scale was applied; x 11 below is outside both.
    ASSERT_TRUE(Physics::Raycast({8, 5, 3}, {0, -1, 0}, hit)) << "the scale widens it to 20 × 20";
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast({8, -5, 3}, {0, 1, 0})) << "from below it is not hit";
    EXPECT_FALSE(Physics::Raycast({11, 5, 3}, {0, -1, 0}));
}

TEST_F(PhysicsTest, AMeshColliderWithoutAMeshOrOnABodyIsLeftOutAndLoggedOnce) {
    enginetest::LogCapture log;
    GameObject* rock = Make("Rock", {0, 0, 0});
    rock->AddComponent<engine::MeshCollider>();
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));
    // Three steps, yet one message is expected: the reason is logged once, not again at each step.
    Steps(3);
    EXPECT_THAT(log.Errors(), ::testing::ElementsAre(::testing::HasSubstr(
                                  "MeshCollider on \"Rock\" is left out of the physics: its object has no MeshFilter")));
    rock->AddComponent<engine::MeshFilter>()->SetMesh("Plane");
    // The mesh arrived after the collider was added, and this step is what lets the collider be
    // taken in.
    Steps(1);
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0})) << "with a mesh it is in";

    AddBody(rock, true);
    Steps(2);
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));
    // The count covers the whole test: one message for the missing MeshFilter and one for the
    // Rigidbody, so a new reason is logged even though the same collider was reported before.
    EXPECT_EQ(log.Errors().size(), 2u);
    EXPECT_TRUE(log.AnyErrorContains("a MeshCollider is static, and its object has a Rigidbody"));
}

TEST_F(PhysicsTest, OverlapSphereGivesEachColliderOnceTriggersIncluded) {
    // Each of the first five colliders reaches into the 1 m sphere at the origin: the wall starts
    // at x 0.5, the zone ends at x -0.25, the cart's box and sphere reach down to y 0.75 and 0.6,
    // and the enemy's box reaches up to y -0.75.
    AddBox(Make("Wall", {1, 0, 0}), glm::vec3(1.0f));
    AddSphere(Make("Zone", {-1, 0, 0}), 0.75f, true);
    GameObject* cart = Make("Cart", {0, 1, 0});
    AddBody(cart, true);
    AddBox(cart, glm::vec3(0.5f));
    AddSphere(cart, 0.4f);
    GameObject* enemy = Make("Enemy", {0, -1, 0});
    enemy->SetLayer(engine::Layers::NameToLayer("Enemy"));
    AddBox(enemy, glm::vec3(0.5f));
    AddBox(Make("Far", {0, 0, 9}), glm::vec3(1.0f));

    auto names = [](const std::vector<engine::Collider*>& found) {
        std::vector<std::string> out;
        for (const engine::Collider* c : found) out.push_back(c->name() + "/" + c->type()->name);
        return out;
    };
    // ElementsAre fixes the order too, which here is the order the colliders were added. Both
    // colliders of the cart's body are listed, as the result is per collider and not per body.
    EXPECT_THAT(names(Physics::OverlapSphere({0, 0, 0}, 1.0f)),
                ::testing::ElementsAre("Wall/BoxCollider", "Zone/SphereCollider", "Cart/BoxCollider",
                                       "Cart/SphereCollider", "Enemy/BoxCollider"));
    EXPECT_THAT(names(Physics::OverlapSphere({0, 0, 0}, 1.0f, kNotEnemy)), ::testing::Not(::testing::Contains("Enemy/BoxCollider")));
    // This sphere covers z 4 to 6, short of "Far", which starts at z 8.5.
    EXPECT_THAT(Physics::OverlapSphere({0, 0, 5}, 1.0f), ::testing::IsEmpty());
}

TEST_F(PhysicsTest, ClosestPointOnBoundsClampsToTheWorldBox) {
    GameObject* crate = Make("Crate", {0, 0, 0});
    crate->transform().SetLocalScale({2, 1, 1});
    AddBox(crate, glm::vec3(1.0f));
    engine::Collider* box = crate->GetComponent<engine::Collider>();
    // The scale doubles the box along x, so its world bounds are x ±1, y ±0.5 and z ±0.5. Each
    // coordinate is clamped by itself: 5 becomes 1, 0.25 stays, -3 becomes -0.5.
    EXPECT_EQ(box->ClosestPointOnBounds({5, 0.25f, -3}), glm::vec3(1, 0.25f, -0.5f));
    EXPECT_EQ(box->ClosestPointOnBounds({0.5f, 0.1f, 0.2f}), glm::vec3(0.5f, 0.1f, 0.2f)) << "inside: the point itself";
}

TEST_F(PhysicsTest, QueriesSeeCollidersSwitchedOnOrOffAtOnceAndMovesAfterTheStep) {
    GameObject* wall = Make("Wall", {5, 0, 0});
    engine::BoxCollider* box = AddBox(wall, glm::vec3(1.0f));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0})) << "added: seen before any step";
    box->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}));
    box->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}));

    // Unlike the switches above, a transform write leaves the queries with the old pose, so the
    // ray still hits at x 5 though the wall stands at y 10.
    wall->transform().SetPosition({5, 10, 0});
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0})) << "a move is seen from the next step";
    Steps(1);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}));
    wall->transform().SetPosition({5, 0, 0});
    // Brings the written pose to the queries without running a step.
    Physics::SyncTransforms();
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0})) << "or at once after SyncTransforms";
}

TEST_F(PhysicsTest, ASizeChangeTakesEffectAtTheNextStep) {
    GameObject* wall = Make("Wall", {5, 0, 0});
    engine::BoxCollider* box = AddBox(wall, glm::vec3(1.0f));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    // Plain field writes, seen only after a step. The near face then moves from 4.5 to 5 - 1.5 =
    // 3.5. The raised centre leaves the box spanning y -0.25 to 0.75, so the ray along y 0 still
    // meets it.
    box->size = {3, 1, 1};
    box->center = {0, 0.25f, 0};
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    Steps(1);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
    wall->transform().SetLocalScale({1, 1, 2});
    // Radius 1 times the largest scale axis, 2, gives a 2 m sphere whose surface faces the ray at
    // z -2, hence 8 m from z -10. The box on the same object reaches only z -1 and is behind it.
    auto* sphere = wall->AddComponent<engine::SphereCollider>();
    sphere->radius = 1.0f;
    Steps(1);
    ASSERT_TRUE(Physics::Raycast({5, 0, -10}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 8.0f, 1e-3f) << "the sphere takes the largest axis of the scale";
}

}  // namespace
}  // namespace physicstest
