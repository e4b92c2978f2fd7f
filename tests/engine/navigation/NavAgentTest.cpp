// NavAgent: seating on the mesh, destinations on and off it, walking with acceleration and
// braking to its stopping distance, going around walls, and what holds it still.

#include "NavTestSupport.h"
#include "engine/navigation/NavAgent.h"

namespace enginetest {
namespace {

using engine::GameObject;
using engine::NavAgent;
using engine::NavMesh;

// Each test lays its floor and builds the mesh before it makes an agent, because an agent looks
// for the mesh when it is created.
class NavAgentTest : public WorldTest {
protected:
    // The position is set before the component is added, so the agent is seated at `at` and not
    // where a new object starts.
    NavAgent* MakeAgent(const glm::vec3& at) {
        GameObject* go = GameObject::Create("Agent");
        go->transform().SetPosition(at);
        return go->AddComponent<NavAgent>();
    }
    // Steps frames of `dt` until the agent has come to rest after moving (or `limit` seconds
    // pass); the time that took. `lastSpeed` is its speed in the frame before it came to rest.
    double RunUntilAtRest(NavAgent& agent, double limit, float& lastSpeed, double dt = 0.02) {
        double t = 0.0;
        bool moved = false;
        while (t < limit) {
            world_->Step(dt);
            t += dt;
            const float speed = glm::length(agent.velocity());
            // An agent at rest before its first move also has speed 0. Without this flag the loop
            // would end on such a frame and report an arrival that never happened.
            moved = moved || speed > 0.0f;
            // Leaves before lastSpeed is overwritten, so it keeps the speed of the frame before
            // the stop. If the limit runs out instead, the returned time is at least `limit`.
            if (moved && speed == 0.0f) break;
            lastSpeed = speed;
        }
        return t;
    }
};

TEST_F(NavAgentTest, AnAgentIsSeatedOnTheMeshWhereItStandsWhenCreatedOrEnabled) {
    MakeFloor(0.0f, 0.0f, 20.0f, 20.0f);
    ASSERT_TRUE(NavMesh::Build());

    NavAgent* agent = MakeAgent({2.0f, 0.6f, 3.0f});
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_NEAR(agent->transform().position().y, 0.0f, 0.15f) << "put down on the ground";
    EXPECT_NEAR(agent->transform().position().x, 2.0f, 1e-3f);
    EXPECT_NEAR(agent->transform().position().z, 3.0f, 1e-3f);

    agent->SetEnabled(false);
    EXPECT_FALSE(agent->isOnNavMesh());
    // Moved while disabled, so enabling has to search again from the new place; the old seat at
    // (2, 0, 3) would fail the distance check below.
    agent->transform().SetPosition({-4.0f, 0.3f, -1.0f});
    agent->SetEnabled(true);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_NEAR(glm::distance(agent->transform().position(), glm::vec3(-4.0f, 0.0f, -1.0f)), 0.0f, 0.15f);

    // Beyond the small radius around it there is no mesh: it stays off, where it is.
    LogCapture log;
    NavAgent* stray = MakeAgent({14.0f, 0.0f, 0.0f});
    EXPECT_FALSE(stray->isOnNavMesh());
    int warnings = 0;
    // Counts only the warnings with this text, so unrelated ones do not matter, but a repeat of
    // this one fails the test.
    for (const std::string& line : log.Warnings()) warnings += line.find("no navmesh near") != std::string::npos ? 1 : 0;
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(stray->transform().position(), glm::vec3(14.0f, 0.0f, 0.0f));
    // Without a seat there is no start for a path, so even a target on the mesh is refused, with
    // an error that names the object.
    EXPECT_FALSE(stray->SetDestination({0.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(log.AnyErrorContains("SetDestination on \"Agent\": the agent is not on the navmesh"));
}

TEST_F(NavAgentTest, ADestinationOffTheMeshIsIgnoredAndAGoodOneHasItsDistanceAtOnce) {
    MakeFloor(0.0f, 0.0f, 20.0f, 20.0f);
    ASSERT_TRUE(NavMesh::Build());
    NavAgent* agent = MakeAgent({-5.0f, 0.0f, 0.0f});
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), 0.0f) << "no path yet";
    EXPECT_FALSE(agent->pathPending());

    ASSERT_TRUE(agent->SetDestination({4.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(agent->hasPath());
    EXPECT_FALSE(agent->pathPending());
    EXPECT_NEAR(agent->remainingDistance(), 9.0f, 0.1f) << "valid right after the call, before any frame";
    EXPECT_NEAR(glm::distance(agent->destination(), glm::vec3(4.0f, 0.0f, 0.0f)), 0.0f, 0.15f);

    // Far off to the side, 8 above the current destination, and 6 below the floor. The second has
    // the right x and z, so height has to count in the search as well.
    const glm::vec3 offTheMesh[] = {{40.0f, 0.0f, 0.0f}, {4.0f, 8.0f, 0.0f}, {0.0f, -6.0f, 0.0f}};
    for (const glm::vec3& target : offTheMesh) {
        EXPECT_FALSE(agent->SetDestination(target));
        EXPECT_TRUE(agent->hasPath()) << "the old path stays";
        EXPECT_NEAR(glm::distance(agent->destination(), glm::vec3(4.0f, 0.0f, 0.0f)), 0.0f, 0.15f);
        EXPECT_NEAR(agent->remainingDistance(), 9.0f, 0.1f);
    }

    agent->ResetPath();
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
}

TEST_F(NavAgentTest, AnAgentArrivesInAboutDistanceOverSpeedAndStopsWithinItsStoppingDistance) {
    MakeFloor(0.0f, 0.0f, 40.0f, 20.0f);
    ASSERT_TRUE(NavMesh::Build());
    struct Case {
        float speed;
        float acceleration;
        float stoppingDistance;
    };
    const Case cases[] = {{3.5f, 8.0f, 0.0f}, {6.0f, 20.0f, 1.5f}, {2.0f, 4.0f, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "speed " << c.speed << ", stopping distance " << c.stoppingDistance);
        NavAgent* agent = MakeAgent({-15.0f, 0.0f, 0.0f});
        agent->speed = c.speed;
        agent->acceleration = c.acceleration;
        agent->stoppingDistance = c.stoppingDistance;
        // The straight way is 30 long, and the agent should halt stoppingDistance short of its
        // end, which gives the travel below.
        ASSERT_TRUE(agent->SetDestination({15.0f, 0.0f, 0.0f}));
        const float travel = 30.0f - c.stoppingDistance;

        world_->Step(0.02);
        // One frame from rest gains acceleration * dt: for the first case 8 * 0.02 = 0.16.
        EXPECT_NEAR(glm::length(agent->velocity()), c.acceleration * 0.02f, 1e-3f) << "speeds up from rest";

        float lastSpeed = 0.0f;
        // The 0.02 adds the frame already stepped above, which RunUntilAtRest does not count.
        const double took = RunUntilAtRest(*agent, 60.0, lastSpeed) + 0.02;
        EXPECT_LE(lastSpeed, 0.5f * c.speed) << "brakes to rest, no sudden stop";
        // Speeding up and braking each cost speed / (2 acceleration) over the cruise.
        EXPECT_GE(took, travel / c.speed);
        // For the first case 30 / 3.5 = 8.57 s of cruise plus 3.5 / 8 = 0.44 s for both ramps,
        // with 0.1 s to spare, so at most 9.11 s. Cruise time alone is the lower bound, since no
        // agent may beat its top speed.
        EXPECT_LE(took, travel / c.speed + c.speed / c.acceleration + 0.1);
        EXPECT_LE(agent->remainingDistance(), c.stoppingDistance + 0.01f);
        // With the check above this leaves a narrow band: for a stopping distance of 1.5 the agent
        // rests with 1.45 to 1.51 still to go.
        EXPECT_GE(agent->remainingDistance(), c.stoppingDistance - 0.05f) << "no overshoot";
        EXPECT_TRUE(agent->hasPath()) << "the path stays once there";
        const glm::vec3 forward = agent->transform().forward();
        EXPECT_GT(forward.x, 0.99f) << "faces where it went";

        const glm::vec3 rest = agent->transform().position();
        Run(50);
        EXPECT_EQ(agent->transform().position(), rest) << "stays at rest";
        // The agent is destroyed and a frame is run before the next case puts a new one on the
        // same starting spot.
        engine::Object::Destroy(&agent->gameObject());
        Run(1);
    }
}

TEST_F(NavAgentTest, AnAgentWalksAroundAWallOnItsPath) {
    WalledFloor::Make();
    ASSERT_TRUE(NavMesh::Build());
    NavAgent* agent = MakeAgent({-5.0f, 0.0f, 0.0f});
    agent->speed = 5.0f;
    agent->acceleration = 50.0f;
    ASSERT_TRUE(agent->SetDestination({5.0f, 0.0f, 0.0f}));
    const float length = agent->remainingDistance();
    // The two points are 10 apart in a straight line, so a length above 16 shows that the path
    // goes around the wall.
    EXPECT_GT(length, 16.0f);
    double t = 0.0;
    while (agent->remainingDistance() > 0.01f && t < 20.0) {
        world_->Step(0.02);
        t += 0.02;
        // Checked after every frame, because an agent that cut through the wall could still arrive
        // at the right place. It stops at the first frame that comes too close.
        ASSERT_FALSE(WalledFloor::TooCloseToWall(agent->transform().position())) << "at " << t << " s";
    }
    EXPECT_NEAR(glm::distance(agent->transform().position(), glm::vec3(5.0f, 0.0f, 0.0f)), 0.0f, 0.15f);
    // Both ramps together cost 5 / 50 = 0.1 s, so the 0.5 s allowed over the cruise leaves room
    // for the corners but not for a long stall.
    EXPECT_LE(t, length / 5.0f + 0.5);
}

TEST_F(NavAgentTest, StoppedAtTimeScaleZeroOrDisabledItHoldsStillAndItsVelocityCanBeSet) {
    MakeFloor(0.0f, 0.0f, 40.0f, 20.0f);
    ASSERT_TRUE(NavMesh::Build());
    NavAgent* agent = MakeAgent({-15.0f, 0.0f, 0.0f});
    agent->speed = 4.0f;
    agent->acceleration = 10.0f;
    ASSERT_TRUE(agent->SetDestination({15.0f, 0.0f, 0.0f}));
    Run(50);  // at full speed
    EXPECT_NEAR(glm::length(agent->velocity()), 4.0f, 1e-3f);

    agent->SetIsStopped(true);
    world_->Step(0.02);
    // One frame of braking takes off 10 * 0.02 = 0.2, leaving 3.8; at that rate it needs 19 more
    // frames of 0.02 s to stop.
    EXPECT_NEAR(glm::length(agent->velocity()), 4.0f - 10.0f * 0.02f, 1e-3f) << "brakes, not a dead stop";
    Run(25);
    EXPECT_EQ(glm::length(agent->velocity()), 0.0f);
    glm::vec3 held = agent->transform().position();
    Run(10);
    EXPECT_EQ(agent->transform().position(), held);
    // Stopping keeps the path, which is why clearing the flag is enough to walk on below, without
    // a new SetDestination.
    EXPECT_TRUE(agent->hasPath());

    agent->SetIsStopped(false);
    engine::Time::SetTimeScale(0.0f);
    Run(10);
    EXPECT_EQ(agent->transform().position(), held) << "walks on scaled time";
    // The time scale is set through a static call, so it has to go back to 1 before the remaining
    // steps can move the agent.
    engine::Time::SetTimeScale(1.0f);
    world_->Step(0.02);
    EXPECT_GT(agent->transform().position().x, held.x);

    // Setting the velocity replaces the speed along the path.
    Run(50);
    agent->SetVelocity(glm::vec3(0.0f));
    world_->Step(0.02);
    // The agent had been walking at up to 4, so 0.2 shows that it sped up again from the zero it
    // was given: 10 * 0.02 in one frame.
    EXPECT_NEAR(glm::length(agent->velocity()), 10.0f * 0.02f, 1e-3f);
    // Without a path a set velocity slides the agent, braking.
    agent->ResetPath();
    agent->SetVelocity({0.0f, 0.0f, 3.0f});
    held = agent->transform().position();
    world_->Step(0.02);
    EXPECT_GT(agent->transform().position().z, held.z);
    // The same rate brakes the slide: 3 - 0.2 = 2.8 after one frame.
    EXPECT_NEAR(agent->velocity().z, 3.0f - 10.0f * 0.02f, 1e-3f);

    // A fresh destination, since ResetPath dropped the last one and disabling needs a path to
    // drop.
    ASSERT_TRUE(agent->SetDestination({15.0f, 0.0f, 0.0f}));
    agent->SetEnabled(false);
    held = agent->transform().position();
    Run(10);
    EXPECT_EQ(agent->transform().position(), held);
    EXPECT_FALSE(agent->hasPath()) << "disabling drops the path";
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
}

TEST_F(NavAgentTest, WarpMovingTheTransformAndRebuildingTheMeshKeepItOnTheMesh) {
    MakeFloor(0.0f, 0.0f, 20.0f, 20.0f);
    ASSERT_TRUE(NavMesh::Build());
    NavAgent* agent = MakeAgent({-5.0f, 0.0f, 0.0f});
    ASSERT_TRUE(agent->SetDestination({5.0f, 0.0f, 5.0f}));

    // Warp: there at once, no path, no velocity.
    Run(10);
    EXPECT_FALSE(agent->Warp({30.0f, 0.0f, 0.0f})) << "off the mesh";
    // A refused warp changes nothing: the path set before it is still there.
    EXPECT_TRUE(agent->hasPath());
    ASSERT_TRUE(agent->Warp({2.0f, 0.5f, -3.0f}));
    EXPECT_NEAR(glm::distance(agent->transform().position(), glm::vec3(2.0f, 0.0f, -3.0f)), 0.0f, 0.15f);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->velocity(), glm::vec3(0.0f));

    // Moved by code, the agent walks on from where it was put, to the same destination.
    ASSERT_TRUE(agent->SetDestination({5.0f, 0.0f, 5.0f}));
    Run(5);
    agent->transform().SetPosition({-6.0f, 0.0f, -6.0f});
    world_->Step(0.02);
    // One frame takes the agent only a little way from x = -6. Had it been pulled back to where it
    // was walking, near x = 2, this would fail.
    EXPECT_LT(agent->transform().position().x, -5.8f);
    // The path is measured again from the new place: 11 along each axis is about 15.56 in a
    // straight line over open floor.
    EXPECT_NEAR(agent->remainingDistance(), glm::distance(glm::vec2(-6.0f, -6.0f), glm::vec2(5.0f, 5.0f)), 0.3f);

    // A rebuilt mesh: the agent seats itself on the new one and keeps going.
    ASSERT_TRUE(NavMesh::Build());
    // The rebuild happens outside the agent, so a frame is stepped to let it find its seat on the
    // new mesh before the checks.
    world_->Step(0.02);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(agent->hasPath());
    Run(500);
    // The destination was last set before the move and the rebuild, so arriving here shows that it
    // outlived both.
    EXPECT_NEAR(glm::distance(agent->transform().position(), glm::vec3(5.0f, 0.0f, 5.0f)), 0.0f, 0.15f);
}

}  // namespace
}  // namespace enginetest
