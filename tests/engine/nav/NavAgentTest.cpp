/*
 * Drives agents through real engine frames and checks where they end up, with SetUp placing one
 * floor and one box that the navmesh is baked from. SetDestination only asks for a path, and
 * planning happens in a frame, so state is checked both before and after Run(1). Move and Warp
 * change the position at once, so some tests read it back without running a frame. The 20-unit
 * floor loses the 0.5 agent radius on each side, which is why positions past its edge end up at
 * 9.5.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/engine/nav/NavFixture.h"

using namespace eng;
using navtest::DistanceToRect;
using navtest::NavFixture;

namespace {

// A floor with a 4 x 4 box in its middle (agents keep 0.5 from it: its edge is at |x|, |z| = 2.5).
class NavAgentTest : public NavFixture {
 protected:
  void SetUp() override {
    NavFixture::SetUp();
    Floor();
    box = &Box({0.0f, 1.0f, 0.0f}, {4.0f, 2.0f, 4.0f});
  }
  SceneObject* box = nullptr;
};

// The 2 cm radius counts height as well, so a point that floats above the floor or has slipped
// past a mesh edge by more than that is off the mesh.
bool OnMesh(NavWorld& w, const Vec3& p) {
  NavHit hit;
  return w.SamplePosition(p, 0.02f, hit);
}

}  // namespace

TEST_F(NavAgentTest, FollowsAPathAroundTheBoxAndArrives) {
  NavAgent& a = Agent({-6.0f, 0.0f, 0.0f});
  ASSERT_TRUE(a.SetDestination({6.0f, 0.0f, 0.0f}));
  // The destination is accepted but no frame has planned it yet, so there is no path and the
  // remaining distance is infinite rather than zero. Zero would look like an arrival.
  EXPECT_TRUE(a.pathPending());
  EXPECT_FALSE(a.hasPath());
  EXPECT_TRUE(std::isinf(a.remainingDistance()));
  Run(1);
  EXPECT_FALSE(a.pathPending());
  EXPECT_TRUE(a.hasPath());
  EXPECT_EQ(a.pathStatus(), NavPathStatus::Complete);
  EXPECT_GT(a.remainingDistance(), 12.0f);  // longer than the straight line through the box

  float closest = 1e9f, fastest = 0.0f;
  // The budget is 1200 frames of 1/60 s, or 20 seconds, so an agent that gets stuck fails the
  // assertion below instead of hanging the test.
  for (int i = 0; i < 1200 && !a.arrived(); ++i) {
    Run(1);
    // Measured to the box itself, with half size 2, not to the mesh edge at 2.5. Walking along a
    // side therefore gives about 0.5.
    closest = std::min(closest, DistanceToRect(a.transform().position(), 0.0f, 0.0f, 2.0f, 2.0f));
    fastest = std::max(fastest, glm::length(a.velocity()));
  }
  ASSERT_TRUE(a.arrived());
  // The erosion bevels the box's corners: they are passed at a little over half the radius.
  EXPECT_GE(closest, 0.3f);
  EXPECT_LE(fastest, a.speed() + 0.01f);
  // The lower bound shows that the agent really gets up to speed; the upper one alone would pass
  // for an agent that crawls.
  EXPECT_GT(fastest, a.speed() * 0.9f);
  EXPECT_LT(glm::distance(a.transform().position(), Vec3(6.0f, 0.0f, 0.0f)), 0.1f);
  // Arriving drops the path, yet the remaining distance stays small and finite instead of going
  // back to infinity.
  EXPECT_FALSE(a.hasPath());
  EXPECT_FALSE(a.pathPending());
  EXPECT_LE(a.remainingDistance(), 0.05f);
}

TEST_F(NavAgentTest, DirectStepIntoAWallSlidesAlongItAndStaysOnTheMesh) {
  NavAgent& a = Agent({-4.0f, 0.0f, 0.0f});
  Run(1);
  // Each step is 0.05 long, about 0.045 in x and 0.022 in z. From x = -4 the fifty steps would
  // reach -1.76, well inside the box, while z stays below the corner at 2.5, so the wall is there
  // for the whole run.
  const Vec3 step = glm::normalize(Vec3(1.0f, 0.0f, 0.5f)) * 0.05f;
  for (int i = 0; i < 50; ++i) {
    a.Move(step);  // what a runner does every frame
    Run(1);
    ASSERT_LE(a.position().x, -2.45f) << "went into the box at step " << i;
    ASSERT_TRUE(OnMesh(world(), a.position())) << "left the mesh at step " << i;
  }
  // 50 steps want +2.24 in x and +1.12 in z; x stops at the wall, z keeps going.
  EXPECT_NEAR(a.position().x, -2.5f, 0.05f);
  EXPECT_NEAR(a.position().z, 50 * step.z, 0.05f);
  EXPECT_NEAR(a.position().y, 0.0f, 0.02f);
  // Exact equality on purpose: the object takes over the agent's position as it is, with no
  // smoothing between them.
  EXPECT_EQ(a.transform().position(), a.position());
}

TEST_F(NavAgentTest, DirectStepsStopAtTheFloorEdgeAndLongOnesAreNotCutShort) {
  NavAgent& a = Agent({5.0f, 0.0f, -8.0f});
  // From x = 5 this asks for x = 15 and is held at the mesh edge, 9.5. No frame has run yet, so
  // Move has to put the agent on the mesh by itself.
  a.Move({10.0f, 0.0f, 0.0f});
  EXPECT_NEAR(a.position().x, 9.5f, 0.05f);
  a.Move({-14.0f, 0.0f, 0.0f});  // far more than a frame's worth, over many polygons
  // 9.5 - 14 = -4.5, the full length. At z = -8 the box is out of the way, so a shorter result
  // could only come from a limit on the step.
  EXPECT_NEAR(a.position().x, -4.5f, 0.05f);
  EXPECT_NEAR(a.position().z, -8.0f, 0.05f);
}

TEST_F(NavAgentTest, DirectStepsReportTheirVelocity) {
  NavAgent& a = Agent({5.0f, 0.0f, -5.0f});
  Run(1);
  for (int i = 0; i < 3; ++i) {
    a.Move({0.05f, 0.0f, 0.0f});
    Run(1, 0.02f);
  }
  // The velocity is the step divided by the frame time, 0.05 / 0.02 = 2.5. That is why these
  // frames pass their own dt.
  EXPECT_NEAR(a.velocity().x, 2.5f, 1e-3f);
  EXPECT_NEAR(a.velocity().z, 0.0f, 1e-3f);
  Run(1, 0.02f);
  EXPECT_NEAR(glm::length(a.velocity()), 0.0f, 1e-3f);  // not stepped this frame
}

// One warp: the point asked for and the mesh point it should land on. The tolerance is set for
// each case because a landing on open floor is exact to a centimetre, while one on a mesh edge
// depends on how the bake traced that edge.
struct WarpCase {
  const char* what;
  Vec3 to;
  Vec3 expected;
  float tolerance;
};

TEST_F(NavAgentTest, WarpLandsOnTheNearestMeshPoint) {
  const WarpCase cases[] = {
      {"on the mesh", {3.0f, 0.0f, -4.0f}, {3.0f, 0.0f, -4.0f}, 0.01f},
      {"above the mesh", {3.0f, 4.0f, -4.0f}, {3.0f, 0.0f, -4.0f}, 0.01f},
      {"beyond the floor edge", {50.0f, 0.0f, 1.0f}, {9.5f, 0.0f, 1.0f}, 0.06f},
      {"below the floor", {-3.0f, -30.0f, 6.0f}, {-3.0f, 0.0f, 6.0f}, 0.01f},
      // The mesh edge along the box is simplified to within a third of a cell of a straight line.
      {"inside the box", {0.5f, 0.0f, 0.0f}, {2.5f, 0.0f, 0.0f}, 0.25f},
      // Finite, but Detour's own arithmetic read outside the polygon from there.
      {"far past any level", {0.0f, 0.0f, 1e30f}, {0.0f, 0.0f, 9.5f}, 0.1f},
  };
  // One agent serves every case, so each warp starts from wherever the previous one left it.
  NavAgent& a = Agent({-6.0f, 0.0f, -6.0f});
  for (const WarpCase& c : cases) {
    ASSERT_TRUE(a.Warp(c.to)) << c.what;
    EXPECT_LT(glm::distance(a.position(), c.expected), c.tolerance) << c.what;
    EXPECT_EQ(a.transform().position(), a.position()) << c.what;
    // The frame after a warp must not pull the agent back to its old place or push it off the
    // landing point.
    Run(1);
    EXPECT_LT(glm::distance(a.transform().position(), c.expected), c.tolerance) << c.what << " after a frame";
    EXPECT_TRUE(OnMesh(world(), a.position())) << c.what;
  }
}

TEST_F(NavAgentTest, WarpKeepsTheDestination) {
  NavAgent& a = Agent({-6.0f, 0.0f, -6.0f});
  a.SetDestination({6.0f, 0.0f, 6.0f});
  Run(30);
  // No second SetDestination follows. The agent has to plan again from (6, -6) to the destination
  // it was given before the warp.
  a.Warp({6.0f, 0.0f, -6.0f});
  RunUntilArrived(a);
  ASSERT_TRUE(a.arrived());
  EXPECT_LT(glm::distance(a.position(), Vec3(6.0f, 0.0f, 6.0f)), 0.1f);
}

TEST_F(NavAgentTest, ResetPathStopsTheAgentShortOfItsDestination) {
  NavAgent& a = Agent({-6.0f, 0.0f, -6.0f});
  a.SetDestination({6.0f, 0.0f, -6.0f});
  Run(40);
  // Makes sure the agent is moving, otherwise the stop below would prove nothing.
  ASSERT_GT(glm::length(a.velocity()), 1.0f);
  a.ResetPath();
  EXPECT_FALSE(a.hasPath());
  EXPECT_EQ(a.pathStatus(), NavPathStatus::None);
  EXPECT_EQ(a.remainingDistance(), 0.0f);
  // One second to slow down. The position is taken after that, so the next 30 frames must show no
  // drift at all.
  Run(60);
  const Vec3 stopped = a.position();
  Run(30);
  EXPECT_LT(glm::distance(a.position(), stopped), 1e-3f);
  EXPECT_LT(glm::length(a.velocity()), 1e-3f);
  // At least 4 of the 12 units are still to go, so the agent stopped because of the reset and not
  // because it got there.
  EXPECT_GT(glm::distance(a.position(), Vec3(6.0f, 0.0f, -6.0f)), 4.0f);
  // A reset leaves a remaining distance of 0, but that must not be taken for an arrival.
  EXPECT_FALSE(a.arrived());
}

TEST_F(NavAgentTest, ADisabledAgentLeavesItsObjectAloneAndComesBackOnTheMeshWhereItIs) {
  NavAgent& a = Agent({-6.0f, 0.0f, -6.0f});
  a.SetDestination({6.0f, 0.0f, -6.0f});
  Run(20);
  a.SetEnabled(false);
  // Disabling drops the path, and a new destination is refused until the agent is enabled again.
  EXPECT_FALSE(a.hasPath());
  EXPECT_FALSE(a.SetDestination({6.0f, 0.0f, 6.0f}));
  // Something else (a knock-down arc) carries the object through the air.
  for (int i = 1; i <= 30; ++i) {
    // The height goes from 1 up to 3 and back to 1 while z runs from -6 to -3, so the object ends
    // one unit above the floor. If the agent still wrote to the transform, the z check below would
    // catch it.
    a.transform().SetPosition({-3.0f, std::sin(i / 30.0f * 3.14159f) * 2.0f + 1.0f, -6.0f + i * 0.1f});
    a.Move({1.0f, 0.0f, 0.0f});  // ignored while disabled
    Run(1);
    ASSERT_NEAR(a.transform().position().z, -6.0f + i * 0.1f, 1e-5f);
  }
  EXPECT_NEAR(a.transform().position().y, 1.0f, 1e-3f);
  a.SetEnabled(true);
  // Enabling snaps to the mesh at once, with no frame in between: (-3, 1, -3) drops to (-3, 0,
  // -3). The old destination is not taken up again, so the status is None.
  EXPECT_LT(glm::distance(a.transform().position(), Vec3(-3.0f, 0.0f, -3.0f)), 0.05f);
  EXPECT_EQ(a.pathStatus(), NavPathStatus::None);
  ASSERT_TRUE(a.Warp({-2.0f, 0.0f, -4.0f}));  // the landing point takes over
  Run(10);
  EXPECT_LT(glm::distance(a.transform().position(), Vec3(-2.0f, 0.0f, -4.0f)), 0.05f);
}

TEST_F(NavAgentTest, WarpWhileDisabledPlacesTheObjectForLater) {
  NavAgent& a = Agent({-6.0f, 0.0f, -6.0f});
  a.SetEnabled(false);
  // Even while disabled, the warp looks up the nearest mesh point and moves the object there: x =
  // 30 becomes 9.5 and y = 2 becomes 0. Enabling later finds the object already in place.
  EXPECT_TRUE(a.Warp({30.0f, 2.0f, 4.0f}));
  EXPECT_LT(glm::distance(a.transform().position(), Vec3(9.5f, 0.0f, 4.0f)), 0.06f);
  Run(3);
  a.SetEnabled(true);
  EXPECT_LT(glm::distance(a.position(), Vec3(9.5f, 0.0f, 4.0f)), 0.06f);
}

TEST_F(NavAgentTest, MovingTheObjectWhileEnabledPutsTheAgentThere) {
  NavAgent& a = Agent({-6.0f, 0.0f, -6.0f});
  Run(1);
  // The transform is changed behind the agent's back. The next frame has to adopt the new place
  // and drop it to the floor, not put the object back where the agent was.
  a.transform().SetPosition({3.0f, 1.0f, 3.0f});  // a spawn point one unit up
  Run(1);
  EXPECT_LT(glm::distance(a.transform().position(), Vec3(3.0f, 0.0f, 3.0f)), 0.02f);
  a.transform().SetPosition({-7.0f, 1.0f, 7.0f});
  // No frame runs between the two calls, so Move itself must notice the new place: -7 + 0.5 =
  // -6.5. Starting from the agent's old position would land near x = 3.5.
  a.Move({0.5f, 0.0f, 0.0f});  // the step starts from where the object was put
  EXPECT_LT(glm::distance(a.position(), Vec3(-6.5f, 0.0f, 7.0f)), 0.02f);
}

TEST_F(NavAgentTest, ADestinationOffTheMeshLeadsToTheNearestMeshPoint) {
  NavAgent& a = Agent({5.0f, 0.0f, -6.0f});
  ASSERT_TRUE(a.SetDestination({50.0f, 3.0f, -6.0f}));
  // destination() gives the snapped mesh point, not the point that was asked for, so arrival is
  // measured against a place the agent can stand on.
  EXPECT_LT(glm::distance(a.destination(), Vec3(9.5f, 0.0f, -6.0f)), 0.06f);
  RunUntilArrived(a);
  ASSERT_TRUE(a.arrived());
  EXPECT_LT(glm::distance(a.position(), Vec3(9.5f, 0.0f, -6.0f)), 0.1f);
}

TEST_F(NavAgentTest, AnUnreachableDestinationLeadsToTheNearestReachablePoint) {
  // The island covers x from 20 to 30 and the main floor ends at x = 10, so no path can bridge the
  // gap.
  Floor({25.0f, -0.1f, 0.0f}, {10.0f, 0.2f, 10.0f});  // an island east of the floor
  NavAgent& a = Agent({5.0f, 0.0f, -6.0f});
  ASSERT_TRUE(a.SetDestination({25.0f, 0.0f, -6.0f}));
  Run(1);
  EXPECT_EQ(a.pathStatus(), NavPathStatus::Partial);
  EXPECT_TRUE(a.hasPath());
  RunUntilArrived(a);
  // Reaching the end of a partial path counts as arriving. Code that waits for arrived() must look
  // at the path status to tell the two apart.
  ASSERT_TRUE(a.arrived());
  EXPECT_LT(glm::distance(a.position(), Vec3(9.5f, 0.0f, -6.0f)), 0.1f);
}

TEST_F(NavAgentTest, StopsWithinItsStoppingDistance) {
  NavAgent& a = Agent({-6.0f, 0.0f, -6.0f});
  a.SetStoppingDistance(2.0f);
  a.SetDestination({6.0f, 0.0f, -6.0f});
  RunUntilArrived(a);
  ASSERT_TRUE(a.arrived());
  EXPECT_LE(a.remainingDistance(), 2.0f);
  EXPECT_GT(a.remainingDistance(), 1.5f);  // it did not run on to the point first
  // Two more seconds after the arrival: the agent may settle, but must not creep on to the
  // destination itself.
  Run(120);
  EXPECT_GT(glm::distance(a.position(), Vec3(6.0f, 0.0f, -6.0f)), 0.5f);
}

TEST_F(NavAgentTest, TurnsTowardItsMotionAtItsAngularSpeed) {
  NavAgent& a = Agent({-6.0f, 0.0f, 6.0f});
  a.SetAngularSpeed(90.0f);
  a.SetDestination({-6.0f, 0.0f, -6.0f});  // straight behind it
  float previousAngle = 0.0f;
  for (int i = 0; i < 30; ++i) {
    Run(1);
    // Rounding can take the dot product of two unit vectors slightly past 1, where acos gives NaN,
    // hence the clamp.
    const float angle = glm::degrees(std::acos(std::clamp(glm::dot(a.transform().forward(), kForward), -1.0f, 1.0f)));
    // 90 degrees a second over 60 frames is 1.5 degrees a frame; the 0.01 is for rounding.
    ASSERT_LE(angle - previousAngle, 90.0f / 60.0f + 0.01f) << "frame " << i;
    previousAngle = angle;
  }
  EXPECT_GT(previousAngle, 10.0f);
  // With the first 30 that makes 180 frames, enough for 270 degrees at this rate, so the half turn
  // is finished with time to spare.
  Run(150);
  EXPECT_GT(glm::dot(a.transform().forward(), Vec3(0.0f, 0.0f, -1.0f)), 0.999f);
  // The turn is about the vertical axis only, so the object stays upright.
  EXPECT_NEAR(a.transform().up().y, 1.0f, 1e-4f);
}

TEST_F(NavAgentTest, AgentsCrossingEachOtherBothArrive) {
  NavAgent& a = Agent({-6.0f, 0.0f, -6.0f}, "a");
  NavAgent& b = Agent({6.0f, 0.0f, -6.0f}, "b");
  a.SetDestination({6.0f, 0.0f, -6.0f});
  // The two swap places along the same line, so they meet head-on. Without avoidance their centres
  // would pass almost through each other.
  b.SetDestination({-6.0f, 0.0f, -6.0f});
  float closest = 1e9f;
  for (int i = 0; i < 1200 && !(a.arrived() && b.arrived()); ++i) {
    Run(1);
    closest = std::min(closest, glm::distance(a.position(), b.position()));
  }
  EXPECT_TRUE(a.arrived());
  EXPECT_TRUE(b.arrived());
  EXPECT_GT(closest, 0.5f);  // they made way for each other
}

TEST_F(NavAgentTest, AgentsKeepGoingAcrossARebake) {
  NavAgent& a = Agent({-6.0f, 0.0f, 0.0f});
  a.SetDestination({6.0f, 0.0f, 0.0f});
  Run(30);
  box->SetActive(false);  // the way through opens: rebake, the agent re-plans from where it is
  RunUntilArrived(a);
  ASSERT_TRUE(a.arrived());
  EXPECT_LT(glm::distance(a.position(), Vec3(6.0f, 0.0f, 0.0f)), 0.1f);
  // One bake for the first use and one for the box going away. More would mean that the mesh is
  // rebuilt while nothing changes.
  EXPECT_EQ(world().bakeCount(), 2);
}

// A runner and its deck, kept across a load one after the other: the kept scene's world bakes
// the deck and the runner goes on from where it was, while the level's world drops the deck.
TEST_F(NavAgentTest, AnAgentKeptAcrossLoadsWithItsFloorKeepsGoingToItsDestination) {
  // The deck covers x from 35 to 45, well clear of the level floor that ends at 10, so the two
  // never share a mesh edge.
  SceneObject& deck = engine.scene().CreateObject("deck");
  deck.transform().SetPosition({40.0f, -0.1f, 0.0f});
  deck.AddComponent<NavWalkable>().SetSize({10.0f, 0.2f, 10.0f});
  NavAgent& a = Agent({36.0f, 0.0f, 0.0f}, "runner");
  ASSERT_TRUE(a.SetDestination({44.0f, 0.0f, 0.0f}));
  Run(30);
  const Vec3 reached = a.position();
  // The agent must be under way before the load, otherwise "no jump" could not be told from "went
  // back to the start".
  ASSERT_GT(reached.x, 36.5f);

  engine.KeepAcrossLoads(a.object());
  engine.KeepAcrossLoads(deck);
  // With the deck moved to the kept scene, the level's world has to bake again without it.
  ASSERT_TRUE(world().Refresh());
  EXPECT_EQ(world().lastBake().walkables, 1) << "the level's floor only";
  engine.SetScene(std::make_unique<Scene>("next"));
  Run(1);
  EXPECT_LT(glm::distance(a.position(), reached), 0.2f) << "no jump";
  EXPECT_TRUE(a.hasPath());
  RunUntilArrived(a);
  ASSERT_TRUE(a.arrived());
  EXPECT_LT(glm::distance(a.position(), Vec3(44.0f, 0.0f, 0.0f)), 0.1f);
  const NavWorld& kept = engine.persistentScene().Module<NavWorld>();
  // Two objects were kept one after the other, but the kept world bakes once, when both are there.
  EXPECT_EQ(kept.bakeCount(), 1);
  EXPECT_EQ(kept.lastBake().walkables, 1);
}

TEST_F(NavAgentTest, AnAgentKeptJustBeforeItsFloorDoesNotJumpToAFloorKeptEarlier) {
  SceneObject& pad = engine.scene().CreateObject("pad");
  pad.transform().SetPosition({-40.0f, -0.1f, 0.0f});
  pad.AddComponent<NavWalkable>().SetSize({10.0f, 0.2f, 10.0f});
  engine.KeepAcrossLoads(pad);
  // Baked now, so a mesh exists in the kept scene before the runner gets there.
  ASSERT_TRUE(engine.persistentScene().Module<NavWorld>().Refresh()) << "the kept scene has a mesh already";
  SceneObject& deck = engine.scene().CreateObject("deck");
  deck.transform().SetPosition({40.0f, -0.1f, 0.0f});
  deck.AddComponent<NavWalkable>().SetSize({10.0f, 0.2f, 10.0f});
  NavAgent& a = Agent({38.0f, 0.0f, 0.0f}, "runner");
  Run(1);
  const Vec3 before = a.position();

  // Order matters here: the runner is kept first, and until the deck follows the pad is the only
  // floor in its new scene. Snapping to the nearest mesh at that moment would throw it more than
  // 70 units.
  engine.KeepAcrossLoads(a.object());
  engine.KeepAcrossLoads(deck);
  engine.SetScene(std::make_unique<Scene>("next"));
  Run(1);
  EXPECT_LT(glm::distance(a.position(), before), 0.2f) << "it stays on its own deck";
}

TEST_F(NavAgentTest, ManyAgentsAllGetOnTheMesh) {
  std::vector<NavAgent*> agents;
  // Ten columns from x = -9 to 9 and four rows from z = 4 to 8.5, clear of the box, each agent one
  // unit above the floor it has to drop to.
  for (int i = 0; i < 40; ++i) agents.push_back(&Agent({-9.0f + (i % 10) * 2.0f, 1.0f, 4.0f + (i / 10) * 1.5f}));
  Run(1);
  for (NavAgent* a : agents) {
    EXPECT_TRUE(a->isOnMesh());
    EXPECT_NEAR(a->transform().position().y, 0.0f, 0.02f);
  }
  for (NavAgent* a : agents) a->SetDestination({-8.0f, 0.0f, -8.0f});
  // Five frames are allowed for planning, so the 40 requests need not be answered in the first
  // one.
  Run(5);
  for (NavAgent* a : agents) EXPECT_TRUE(a->hasPath());
}

// Uses a bare engine instead of the fixture, so there is no floor and nothing to bake.
// SetDestination, Move, Warp and 30 frames all run into the lack of a mesh, and together they may
// log it once.
TEST(NavAgentNoMesh, AgentsStayPutAndItIsLoggedOnce) {
  Engine engine;
  engine.log().SetEcho(false);
  LogCapture log(engine.log());
  SceneObject& o = engine.scene().CreateObject("runner");
  o.transform().SetPosition({1.0f, 0.0f, 1.0f});
  NavAgent& a = o.AddComponent<NavAgent>();
  EXPECT_FALSE(a.SetDestination({5.0f, 0.0f, 5.0f}));
  for (int i = 0; i < 30; ++i) {
    a.Move({0.1f, 0.0f, 0.0f});
    engine.Frame(1.0f / 60.0f);
  }
  EXPECT_FALSE(a.Warp({3.0f, 0.0f, 3.0f}));
  // Exact equality: the thirty moves of 0.1 were ignored, not just shortened.
  EXPECT_EQ(o.transform().position(), Vec3(1.0f, 0.0f, 1.0f));
  EXPECT_FALSE(a.isOnMesh());
  int lines = 0;
  for (const LogLine& l : log.lines()) lines += l.text.find("navmesh not baked") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST_F(NavAgentTest, NonFiniteInputIsAnErrorAndChangesNothing) {
  LogCapture log(engine.log());
  NavAgent& a = Agent({-6.0f, 0.0f, -6.0f});
  Run(1);
  // Move returns nothing, so the log is the only sign that it refused the step.
  a.Move({NAN, 0.0f, 0.0f});
  EXPECT_FALSE(a.SetDestination({0.0f, INFINITY, 0.0f}));
  EXPECT_FALSE(a.Warp({NAN, NAN, NAN}));
  Run(1);
  // A NaN that got into the position would fail here too, because comparisons with NaN are false.
  EXPECT_LT(glm::distance(a.position(), Vec3(-6.0f, 0.0f, -6.0f)), 1e-4f);
  int errors = 0;
  for (const LogLine& l : log.lines()) errors += l.level == LogLevel::Error;
  EXPECT_EQ(errors, 3);
}
