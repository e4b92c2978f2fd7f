// The navmesh: built from the walkable sources at scene load before any Awake, paths that bend
// around obstacles, position sampling, random points, named areas and area masks.

#include <set>

#include "NavTestSupport.h"
#include "engine/core/Services.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Random.h"

namespace enginetest {
namespace {

using engine::NavMesh;
using engine::NavMeshHit;
using engine::NavMeshPath;
using engine::NavMeshPathStatus;

// Notes in its Awake what the navmesh answers then.
class NavProbe : public engine::Behaviour {
    ENGINE_COMPONENT(NavProbe, engine::Behaviour)
public:
    static void Bind(engine::ComponentBinding<NavProbe>& b) { b.ExecutionOrder(-100); }
    void Awake() override {
        // The probe cannot hand a result back to the test, so it leaves one of two entries in the
        // journal, which the test reads once the load is over. A reach of 0.5 counts ground only
        // within half a unit of the origin.
        Note(NavMesh::SamplePosition({0.0f, 0.0f, 0.0f}, 0.5f, NavMesh::AllAreas).hit ? "mesh at Awake"
                                                                                       : "no mesh at Awake");
    }
};

using NavMeshTest = WorldTest;

TEST_F(NavMeshTest, ASceneLoadBuildsTheMeshFromItsSourcesBeforeTheFirstAwake) {
    LoadNow("NavGround");
    // ElementsAre asks for exactly this one entry, so a probe that woke twice fails here just as
    // one that found no mesh does.
    EXPECT_THAT(Journal(), ::testing::ElementsAre("mesh at Awake"));
    EXPECT_FALSE(NavMesh::Current().empty());
    engine::NavAgent* agent = engine::GameObject::Find("Agent")->GetComponent<engine::NavAgent>();
    EXPECT_TRUE(agent->isOnNavMesh()) << "seated as it woke";

    // The next scene has no walkable source: the old ground does not linger.
    LoadNow("Lifecycle");
    // The mesh is reached through static calls and not through a scene object, so nothing but the
    // next load replaces it. The sample below reaches 5 units, ten times as far as the probe did,
    // so ground left near the origin would be found.
    EXPECT_TRUE(NavMesh::Current().empty());
    EXPECT_FALSE(NavMesh::SamplePosition({0.0f, 0.0f, 0.0f}, 5.0f, NavMesh::AllAreas).hit);
}

TEST_F(NavMeshTest, AnUnknownAreaNameRefusesTheSceneNamingTheFileAndPlace) {
    LogCapture log;
    LoadNow("NavBadArea");
    EXPECT_TRUE(log.AnyErrorContains("scenes/NavBadArea.json"));
    EXPECT_TRUE(log.AnyErrorContains("no navigation area is named \"Lava\""));
    // The refusal has to stop the load as well as log it: the scene must not have become the
    // active one.
    EXPECT_NE(engine::SceneManager::GetActiveScene().name, "NavBadArea");
}

TEST_F(NavMeshTest, APathBendsAroundAWallAndIsLongerThanTheStraightLine) {
    WalledFloor::Make();
    // This ground is made in code and not by a scene load, so the test asks for the build itself.
    // It is an ASSERT because every query below needs the mesh.
    ASSERT_TRUE(NavMesh::Build());
    const glm::vec3 from(-5.0f, 0.0f, 0.0f);
    const glm::vec3 to(5.0f, 0.0f, 0.0f);
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // Two corners are a single straight segment. Start, one turn and end make three, the fewest a
    // path around the wall can have.
    ASSERT_GE(path.corners.size(), 3u) << "a straight line would cross the wall";
    EXPECT_NEAR(glm::distance(path.corners.front(), from), 0.0f, 0.15f);
    EXPECT_NEAR(glm::distance(path.corners.back(), to), 0.0f, 0.15f);
    // Around the end of the wall at z = 6: at least twice the way from (±5, 0) to (0, 6.5).
    EXPECT_GT(path.Length(), 2.0f * std::sqrt(25.0f + 6.5f * 6.5f) - 0.5f);
    // From (-5, 0) to (0, 6.5) is about 8.20, so the bound above comes to about 15.9, against 10
    // for the straight line.
    EXPECT_GT(path.Length(), glm::distance(from, to));
    // Corners that are clear of the wall do not prove the segments between them are, so each pair
    // of neighbours is walked in steps of 0.02. On a segment 10 long that is a point every 0.2,
    // while the forbidden band is 1.0 wide in x, so a walk across the wall cannot step over it.
    for (std::size_t i = 1; i < path.corners.size(); ++i)
        for (float t = 0.0f; t <= 1.0f; t += 0.02f) {
            const glm::vec3 p = glm::mix(path.corners[i - 1], path.corners[i], t);
            ASSERT_FALSE(WalledFloor::TooCloseToWall(p)) << "segment " << i << " at t " << t << " passes through the wall";
        }
}

TEST_F(NavMeshTest, SamplePositionFindsTheNearestPointWithinTheDistanceOnTheAreasAsked) {
    WalledFloor::Make();
    ASSERT_TRUE(NavMesh::Build());
    // A mask holds one bit for each area, at the position of the area's index, so an index has to
    // be shifted before it can serve as a mask.
    const int walkable = 1 << engine::NavAreaTable::kWalkable;
    const int jumpOnly = 1 << engine::NavAreaTable::kJump;
    struct Case {
        const char* what;
        glm::vec3 point;
        float maxDistance;
        int mask;
        bool hit;
        glm::vec3 expected;  // where, when hit
    };
    // The mesh stays an agent's radius, 0.5, inside the floor and away from the wall. It therefore
    // ends at x = 9.5, which is 1.5 from x = 11: a reach of 1 misses and a reach of 3 hits. Beside
    // the wall it begins at 0.25 + 0.5 = 0.75 from the centre line, beyond a reach of 0.5. The
    // last wall case starts at x = -0.1 so that the left side is plainly the nearer one, 0.65 away
    // against 0.85.
    const Case cases[] = {
        {"just above the floor", {2.0f, 0.5f, 3.0f}, 1.0f, NavMesh::AllAreas, true, {2.0f, 0.0f, 3.0f}},
        {"high above the floor", {2.0f, 3.0f, 3.0f}, 1.0f, NavMesh::AllAreas, false, {}},
        {"past the floor's edge, near", {11.0f, 0.0f, 0.0f}, 1.0f, NavMesh::AllAreas, false, {}},
        {"past the floor's edge, far enough", {11.0f, 0.0f, 0.0f}, 3.0f, NavMesh::AllAreas, true, {9.5f, 0.0f, 0.0f}},
        {"inside the wall, near", {0.0f, 0.0f, -5.0f}, 0.5f, NavMesh::AllAreas, false, {}},
        {"inside the wall, far enough", {-0.1f, 0.0f, -5.0f}, 1.5f, walkable, true, {-0.75f, 0.0f, -5.0f}},
        {"on the floor, other areas only", {2.0f, 0.0f, 3.0f}, 1.0f, jumpOnly, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const NavMeshHit hit = NavMesh::SamplePosition(c.point, c.maxDistance, c.mask);
        ASSERT_EQ(hit.hit, c.hit);
        // On a miss the mask must be 0, and the other fields are not looked at.
        if (!c.hit) {
            EXPECT_EQ(hit.mask, 0);
            continue;
        }
        // With 0.3 of slack, an expected x of -0.75 still rules out the far side of the wall at
        // 0.75.
        EXPECT_NEAR(hit.position.x, c.expected.x, 0.3f);
        EXPECT_NEAR(hit.position.y, c.expected.y, 0.15f);
        EXPECT_NEAR(hit.position.z, c.expected.z, 0.3f);
        // The distance is checked against the position that came back and not the expected one, so
        // this tolerance can be far tighter than those above.
        EXPECT_NEAR(hit.distance, glm::distance(hit.position, c.point), 1e-4f);
        EXPECT_LE(hit.distance, c.maxDistance);
        EXPECT_EQ(hit.mask, walkable);
    }
}

TEST_F(NavMeshTest, RandomPointsLieOnTheMeshWithinTheRadiusAndSpreadOverIt) {
    WalledFloor::Make();
    ASSERT_TRUE(NavMesh::Build());
    struct Case {
        const char* what;
        glm::vec3 center;
        float radius;
        glm::vec2 spread;  // at least this wide in x and z, over 200 draws
    };
    // The first disc reaches to x = -0.5, but the mesh stops at -0.75 beside the wall, so part of
    // the disc has no mesh under it and no point may come from there.
    const Case cases[] = {
        {"open floor up to the wall", {-3.0f, 0.0f, 4.0f}, 2.5f, {2.0f, 3.0f}},
        // The mesh ends at x = 9.5: a sliver of the disc, from x = 8 to 9.5 and z = -4 to 4.
        {"only the floor's edge in reach", {14.0f, 0.0f, 0.0f}, 6.0f, {0.8f, 5.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The box starts inside out, so the first draw replaces both corners and every later one
        // can only widen it.
        glm::vec3 low(1e9f);
        glm::vec3 high(-1e9f);
        for (int i = 0; i < 200; ++i) {
            const NavMeshHit hit = NavMesh::RandomPoint(c.center, c.radius, NavMesh::AllAreas);
            ASSERT_TRUE(hit.hit) << "draw " << i;
            ASSERT_LE(glm::distance(hit.position, c.center), c.radius + 1e-4f) << "draw " << i;
            // The tiny reach of 0.05 makes this a test of lying on the mesh and not merely near
            // it.
            const NavMeshHit onMesh = NavMesh::SamplePosition(hit.position, 0.05f, NavMesh::AllAreas);
            ASSERT_TRUE(onMesh.hit) << "draw " << i << " is off the mesh";
            ASSERT_NEAR(glm::distance(onMesh.position, hit.position), 0.0f, 0.05f);
            ASSERT_FALSE(WalledFloor::TooCloseToWall(hit.position));
            low = glm::min(low, hit.position);
            high = glm::max(high, hit.position);
        }
        EXPECT_GT(high.x - low.x, c.spread.x) << "the points do not spread";
        // The spread is a pair of widths for x and z, so its y member is the one for z.
        EXPECT_GT(high.z - low.z, c.spread.y) << "the points do not spread";
    }
    EXPECT_FALSE(NavMesh::RandomPoint({40.0f, 0.0f, 40.0f}, 5.0f, NavMesh::AllAreas).hit) << "no mesh within reach";

    // The draws come from the game's seedable source.
    engine::Random source;
    engine::Services::SetRandomSource(&source);
    // Seeding again before every draw puts the source back in the same state, so two draws agree
    // only if the point depends on nothing but this source and the mesh.
    auto draw = [&source] {
        source.SetSeed(7);
        return NavMesh::RandomPoint({-3.0f, 0.0f, 4.0f}, 2.5f, NavMesh::AllAreas).position;
    };
    const glm::vec3 first = draw();
    EXPECT_EQ(draw(), first);
}

TEST_F(NavMeshTest, NamedAreasComeFromContentAndMasksKeepPathsOffTheOthers) {
    EXPECT_EQ(NavMesh::GetAreaFromName("Walkable"), 0);
    EXPECT_EQ(NavMesh::GetAreaFromName("NotWalkable"), 1);
    EXPECT_EQ(NavMesh::GetAreaFromName("Jump"), 2);
    EXPECT_EQ(NavMesh::GetAreaFromName("Water"), 3) << "tests/fixtures/engine/content/navareas.json";
    // An unknown name gives -1, which is no index: it has to be ruled out before shifting, since a
    // shift by a negative count is undefined.
    EXPECT_EQ(NavMesh::GetAreaFromName("Lava"), -1);

    // Two shores joined by a strip of water.
    MakeFloor(-6.0f, 0.0f, 8.0f, 8.0f);
    // The strip covers x from -2 to 2 and the shores end at exactly -2 and 2, so the three floors
    // meet without a gap or an overlap.
    MakeFloor(0.0f, 0.0f, 4.0f, 8.0f, "Water");
    MakeFloor(6.0f, 0.0f, 8.0f, 8.0f);
    ASSERT_TRUE(NavMesh::Build());
    // Water has index 3, so its mask is 1 << 3 = 8.
    const int water = 1 << NavMesh::GetAreaFromName("Water");
    EXPECT_EQ(NavMesh::SamplePosition({0.0f, 0.0f, 0.0f}, 0.2f, NavMesh::AllAreas).mask, water);

    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-6.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 0.0f}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);

    const int dryLand = NavMesh::AllAreas & ~water;
    // A goal that cannot be reached is still a success here: the call returns true and the status
    // tells that the path is only partial.
    ASSERT_TRUE(NavMesh::CalculatePath({-6.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 0.0f}, dryLand, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    // The water begins at x = -2, so -1.5 leaves half a unit of slack and still fails a path that
    // wades in.
    EXPECT_LT(path.corners.back().x, -1.5f) << "stops at the water's edge";
    EXPECT_FALSE(NavMesh::CalculatePath({0.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 0.0f}, dryLand, path))
        << "the start is on the water, which the mask leaves out";
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    // The same path object still held the partial route from the call before, so a failed call has
    // to clear it.
    EXPECT_TRUE(path.corners.empty());
}

TEST_F(NavMeshTest, SteepGroundAndGeometryMarkedNotWalkableAreNeverWalkedOn) {
    // This floor is flat, so only its area can keep it out. The ramp below has the default
    // Walkable area, so only its slope can.
    MakeFloor(0.0f, 0.0f, 10.0f, 10.0f, "NotWalkable");
    engine::GameObject* ramp = MakeFloor(20.0f, 0.0f, 10.0f, 10.0f);
    ramp->transform().SetEulerAngles({60.0f, 0.0f, 0.0f});  // steeper than the 45 degree limit
    // A build that finds nothing to walk on still succeeds and leaves an empty mesh.
    ASSERT_TRUE(NavMesh::Build());
    EXPECT_TRUE(NavMesh::Current().empty());
    EXPECT_FALSE(NavMesh::SamplePosition({0.0f, 0.0f, 0.0f}, 2.0f, NavMesh::AllAreas).hit);
}

// The physics colliders feed the navmesh: a walkable box is ground, a solid box that stands still
// is an obstacle, while a trigger or a collider on a body (a crate that can be pushed) is neither.
TEST_F(NavMeshTest, WalkableCollidersAreGroundAndOtherStillCollidersAreObstacles) {
    // Returns the collider so that each call below can set the one flag that makes its box
    // different.
    auto box = [](const char* name, glm::vec3 position, glm::vec3 size) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform().SetPosition(position);
        engine::BoxCollider* collider = go->AddComponent<engine::BoxCollider>();
        collider->size = size;
        return collider;
    };
    // The box is 1 tall and centred at y = -0.5, which puts its top, the ground, at y = 0.
    box("Ground", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f})->walkable = true;
    box("Wall", {0.0f, 1.0f, -2.0f}, {0.5f, 2.0f, 16.0f});  // along x = 0 from z = -10 to 6
    box("Gate", {0.0f, 1.0f, 8.0f}, {0.5f, 2.0f, 4.0f})->isTrigger = true;
    // It fills the same gap as the gate, z from 6 to 10. Even a kinematic body, which forces do
    // not move, takes its collider out of the obstacles.
    box("Crate", {0.0f, 1.0f, 8.0f}, {0.5f, 2.0f, 4.0f})->gameObject().AddComponent<engine::Rigidbody>()->isKinematic = true;
    ASSERT_TRUE(NavMesh::Build());

    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-5.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete) << "the gap is open: the gate and the crate do not block";
    ASSERT_GE(path.corners.size(), 3u) << "a straight line would cross the wall";
    // The wall has the measures of the one in WalledFloor, 0.25 to each side of x = 0 and ending
    // at z = 6, so that helper's band fits here too.
    for (std::size_t i = 1; i < path.corners.size(); ++i)
        for (float t = 0.0f; t <= 1.0f; t += 0.02f)
            ASSERT_FALSE(WalledFloor::TooCloseToWall(glm::mix(path.corners[i - 1], path.corners[i], t))) << i;
    // The wall's flat top is at y = 2. It must not become ground, because its box was never marked
    // walkable.
    EXPECT_FALSE(NavMesh::SamplePosition({0.0f, 2.0f, -2.0f}, 0.2f, NavMesh::AllAreas).hit) << "no ground on the wall";
}

}  // namespace
}  // namespace enginetest
