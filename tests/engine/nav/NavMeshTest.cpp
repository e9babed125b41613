/*
 * Bakes navmeshes from boxes and checks them through path and nearest-point queries, bake counts
 * and logged errors. A query bakes first if there is no mesh yet or the set of boxes has changed,
 * so many tests run no frame at all; a box that was only moved is picked up by the next frame.
 * Expected edges lie one agent radius inside a floor and outside a box, 0.5 unless the scene's
 * settings say otherwise. A refused bake leaves no mesh and keeps its reason in lastBake().error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/data/DataLoader.h"
#include "engine/data/Registry.h"
#include "engine/nav/NavComponents.h"
#include "engine/nav/NavSettings.h"
#include "tests/engine/nav/NavFixture.h"

using namespace eng;
using navtest::DistanceToRect;
using navtest::NavFixture;

namespace {

// Samples the polyline and returns its smallest horizontal distance to the rectangle.
float Clearance(const std::vector<Vec3>& path, float cx, float cz, float hx, float hz) {
  // A path with fewer than two points returns this start value, which would pass a minimum check,
  // so callers check the path's size first.
  float best = 1e9f;
  // Written as i + 1 < size because size() - 1 would wrap around for an empty path. Each segment
  // is sampled at 101 points including both ends, about 0.06 apart on a 6-unit segment.
  for (std::size_t i = 0; i + 1 < path.size(); ++i)
    for (int k = 0; k <= 100; ++k)
      best = std::min(best, DistanceToRect(Lerp(path[i], path[i + 1], k / 100.0f), cx, cz, hx, hz));
  return best;
}

// Adds up the segments in 3D, heights included; a path with fewer than two points has length 0.
float Length(const std::vector<Vec3>& path) {
  float d = 0.0f;
  for (std::size_t i = 0; i + 1 < path.size(); ++i) d += glm::distance(path[i], path[i + 1]);
  return d;
}

}  // namespace

using NavMeshTest = NavFixture;

TEST_F(NavMeshTest, SceneStartBakesOnceAndLogsTheBakeTimeInOneLine) {
  LogCapture log(engine.log());
  // The scene is filled before the engine gets it, so the bake has to come from the scene's start
  // and not from a later query.
  auto scene = std::make_unique<Scene>("arena", 1);
  SceneObject& floor = scene->CreateObject("floor");
  floor.transform().SetPosition({0.0f, -0.1f, 0.0f});
  floor.AddComponent<NavWalkable>().SetSize({20.0f, 0.2f, 20.0f});
  SceneObject& box = scene->CreateObject("box");
  box.transform().SetPosition({0.0f, 1.0f, 0.0f});
  box.AddComponent<NavObstacle>().SetSize({4.0f, 2.0f, 4.0f});
  scene->CreateObject("runner").AddComponent<NavAgent>();
  engine.SetScene(std::move(scene));

  NavWorld* w = engine.scene().FindModule<NavWorld>();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->hasMesh());  // before the first frame
  Run(3);
  // Three frames with unchanged boxes must not bake again.
  EXPECT_EQ(w->bakeCount(), 1);
  int lines = 0;
  // rfind with position 0 matches only at the start of the line, so another message that mentions
  // the bake is not counted.
  for (const LogLine& l : log.lines())
    if (l.text.rfind("navmesh baked in ", 0) == 0) {
      ++lines;
      EXPECT_NE(l.text.find("from 1 walkable and 1 obstacle boxes"), std::string::npos) << l.text;
    }
  EXPECT_EQ(lines, 1);
  EXPECT_GT(w->lastBake().polygons, 0);
}

TEST_F(NavMeshTest, PathGoesAroundABoxObstacle) {
  Floor();
  Box({0.0f, 1.0f, 0.0f}, {4.0f, 2.0f, 4.0f});
  std::vector<Vec3> path;
  ASSERT_EQ(world().FindPath({-6.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 0.0f}, path), NavPathStatus::Complete);
  // Two points would be a single straight segment. Going round takes at least one corner in
  // between.
  ASSERT_GE(path.size(), 3u);  // a straight line would go through the box
  EXPECT_NEAR(glm::distance(path.front(), Vec3(-6.0f, 0.0f, 0.0f)), 0.0f, 0.05f);
  EXPECT_NEAR(glm::distance(path.back(), Vec3(6.0f, 0.0f, 0.0f)), 0.0f, 0.05f);
  // The mesh keeps agents their radius (0.5) away from the box's sides; the erosion bevels
  // the corners, which are passed at a little over half of it.
  EXPECT_GE(Clearance(path, 0.0f, 0.0f, 2.0f, 2.0f), 0.28f);
  // ... and the way round is not much longer than it has to be.
  const float around = 2.0f * std::hypot(3.5f, 2.5f) + 5.0f;  // a loose upper bound
  // The detour runs from (-6, 0) to a mesh corner at (-2.5, 2.5), 5 along the side and back down:
  // 2 x 4.30 + 5 = 13.6. The extra 1 leaves room for edges that the bake did not trace exactly.
  EXPECT_LT(Length(path), around + 1.0f);
}

// The expected point is compared only for cases that hit, so the misses leave it empty.
struct SampleCase {
  const char* what;
  Vec3 point;
  float radius;
  bool hit;
  Vec3 expected;
};

TEST_F(NavMeshTest, SamplePositionFindsTheNearestMeshPointWithinTheRadius) {
  Floor();
  Box({0.0f, 1.0f, 0.0f}, {4.0f, 2.0f, 4.0f});
  // The radius is a distance in 3D. A point 1 above the floor is found with 1.5, one 3 above is
  // not; from (11, 0, 3) the edge at 9.5 is 1.5 away and within 2; from the middle of the box the
  // nearest edge is 2.5 away and out of reach of 2.
  const SampleCase cases[] = {
      {"above open floor", {5.0f, 1.0f, 5.0f}, 1.5f, true, {5.0f, 0.0f, 5.0f}},
      {"too far above", {5.0f, 3.0f, 5.0f}, 1.5f, false, {}},
      {"on the box top, which is not walkable", {0.0f, 2.0f, 0.0f}, 1.0f, false, {}},
      {"inside the box, which leaves no island", {0.0f, 0.0f, 0.0f}, 2.0f, false, {}},
      {"just outside the eroded box edge", {0.0f, 0.0f, 2.7f}, 0.5f, true, {0.0f, 0.0f, 2.7f}},
      {"off the floor edge", {11.0f, 0.0f, 3.0f}, 2.0f, true, {9.5f, 0.0f, 3.0f}},
      {"far away", {40.0f, 0.0f, 0.0f}, 5.0f, false, {}},
  };
  for (const SampleCase& c : cases) {
    NavHit hit;
    ASSERT_EQ(world().SamplePosition(c.point, c.radius, hit), c.hit) << c.what;
    if (!c.hit) continue;
    EXPECT_NEAR(hit.position.x, c.expected.x, 0.05f) << c.what;
    EXPECT_NEAR(hit.position.y, c.expected.y, 0.05f) << c.what;
    EXPECT_NEAR(hit.position.z, c.expected.z, 0.05f) << c.what;
    // The distance is measured from the point asked for, height included, so the first case gives
    // 1 and not 0.
    EXPECT_NEAR(hit.distance, glm::distance(c.point, hit.position), 1e-4f) << c.what;
  }
}

TEST_F(NavMeshTest, ChangingTheObstaclesRebakesBeforeTheNextUse) {
  Floor();
  SceneObject& box = Box({0.0f, 1.0f, 0.0f}, {4.0f, 2.0f, 4.0f});
  std::vector<Vec3> path;
  world().FindPath({-6.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 0.0f}, path);
  ASSERT_GE(path.size(), 3u);

  box.transform().SetPosition({0.0f, 1.0f, 6.0f});  // a move is noticed at the next navigation update
  Run(1);
  world().FindPath({-6.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 0.0f}, path);
  // With the box gone from z = 0, the path is just its start and its end.
  EXPECT_EQ(path.size(), 2u);
  // The box now covers z from 4 to 8, so the line at z = 6 has to bend round it.
  world().FindPath({-6.0f, 0.0f, 6.0f}, {6.0f, 0.0f, 6.0f}, path);
  EXPECT_GE(path.size(), 3u);

  // Unlike the move above, switching the obstacle off is seen by the very next query, with no
  // frame in between.
  box.GetComponent<NavObstacle>()->SetEnabled(false);
  world().FindPath({-6.0f, 0.0f, 6.0f}, {6.0f, 0.0f, 6.0f}, path);
  EXPECT_EQ(path.size(), 2u);
  // First use, the move and the switch-off make three. Repeated queries on unchanged boxes add
  // none.
  EXPECT_EQ(world().bakeCount(), 3);
}

TEST_F(NavMeshTest, ObstaclesLowerThanTheClimbAreSteppedOverAndTurnedOnesStillBlock) {
  Floor();
  // At 19 long the kerb covers the mesh from edge to edge (z from -9.5 to 9.5), so a complete path
  // must go over it and cannot slip past an end.
  Box({0.0f, 0.15f, 0.0f}, {1.0f, 0.3f, 19.0f}, "kerb");  // under the 0.4 climb
  SceneObject& wall = Box({0.0f, 1.0f, 6.0f}, {8.0f, 2.0f, 0.5f}, "wall");
  wall.transform().SetLocalEulerAngles({0.0f, 45.0f, 0.0f});
  std::vector<Vec3> path;
  ASSERT_EQ(world().FindPath({-6.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 0.0f}, path), NavPathStatus::Complete);
  EXPECT_EQ(path.size(), 2u);
  // The wall runs from (2.8, 3.2) to (-2.8, 8.8): straight across its middle is blocked.
  ASSERT_EQ(world().FindPath({-1.41f, 0.0f, 4.59f}, {1.41f, 0.0f, 7.41f}, path), NavPathStatus::Complete);
  EXPECT_GE(path.size(), 3u);
  NavHit hit;
  // The point is on the wall's centre line. The mesh stops 0.25 + 0.5 = 0.75 from that line,
  // beyond the 0.3 radius.
  EXPECT_FALSE(world().SamplePosition({0.71f, 0.0f, 5.29f}, 0.3f, hit));  // on the wall's footprint
  // This point is 2 away from the wall but inside the axis-aligned bounds of the turned box, so a
  // hit shows that the real turned shape was cut out and not its bounds.
  EXPECT_TRUE(world().SamplePosition({-1.41f, 0.0f, 4.59f}, 0.3f, hit));
}

TEST_F(NavMeshTest, SeparateFloorsGiveAPartialPathToTheNearestReachablePoint) {
  // This floor ends at x = 0 and the next one begins at x = 5.
  Floor({-5.0f, -0.1f, 0.0f}, {10.0f, 0.2f, 10.0f});
  Floor({10.0f, -0.1f, 0.0f}, {10.0f, 0.2f, 10.0f});
  std::vector<Vec3> path;
  ASSERT_EQ(world().FindPath({-5.0f, 0.0f, 1.0f}, {10.0f, 0.0f, 1.0f}, path), NavPathStatus::Partial);
  // The reachable floor ends at x = 0, less the radius of 0.5. z stays at 1, as that is the point
  // nearest to the goal.
  EXPECT_NEAR(path.back().x, -0.5f, 0.1f);
  EXPECT_NEAR(path.back().z, 1.0f, 0.1f);
}

TEST_F(NavMeshTest, WithoutWalkablesThereIsNoMeshAndOneWarning) {
  LogCapture log(engine.log());
  Box({0.0f, 1.0f, 0.0f}, {4.0f, 2.0f, 4.0f});
  NavHit hit;
  EXPECT_FALSE(world().SamplePosition({0.0f, 0.0f, 5.0f}, 1.0f, hit));
  std::vector<Vec3> path;
  EXPECT_EQ(world().FindPath({-6.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 0.0f}, path), NavPathStatus::Failed);
  // A failed search leaves the path empty, so a caller cannot follow points from an earlier one.
  EXPECT_TRUE(path.empty());
  Run(10);
  EXPECT_FALSE(world().hasMesh());
  int warnings = 0;
  for (const LogLine& l : log.lines()) warnings += l.text.find("navmesh not baked") != std::string::npos;
  // Two queries and ten frames all found no mesh, yet the warning comes once.
  EXPECT_EQ(warnings, 1);
  EXPECT_NE(world().lastBake().error.find("nothing is marked walkable"), std::string::npos);
}

// Recast's grid is ints over the floors' extent: a floor far too large for the cell size
// would crash or hang it, and a large one takes seconds. Past a million cells at the asked cell
// size the bake is refused with an error that names what reaches so far.
TEST_F(NavMeshTest, FloorsTooLargeForTheCellSizeAreRefusedNamingTheBoxes) {
  // A zero farFloor means that there is no second floor. The two texts are pieces that the error
  // must contain: who is to blame and what is wrong.
  struct Case {
    const char* what;
    Vec3 size;
    Vec3 farFloor;  // a second, ordinary floor this far away (none at the origin)
    const char* named;
    const char* says;
  };
  const Case cases[] = {
      {"a floor 1e20 wide", {1e20f, 0.4f, 1e20f}, {}, "'HugeFloor' reaches", "raise _cellSize"},
      {"a floor 1e10 wide", {1e10f, 0.4f, 1e10f}, {}, "'HugeFloor' reaches", "raise _cellSize"},
      {"a floor 1000 a side", {1000.0f, 0.4f, 1000.0f}, {}, "'HugeFloor' reaches", "(1024 x 1024)"},
      {"a floor of infinite size", {INFINITY, 0.4f, 20.0f}, {}, "'HugeFloor'", "not finite"},
      {"two floors a world apart",
       {20.0f, 0.2f, 20.0f},
       {2e6f, 0.0f, 0.0f},
       "'HugeFloor' and 'FarFloor' reach",
       "raise _cellSize"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Made anew for each case, so the error count below does not include earlier cases.
    LogCapture log(engine.log());
    SceneObject& floor = Floor({0.0f, -0.1f, 0.0f}, c.size);
    // The fixture names every floor "floor". The error is expected to quote object names, so each
    // gets its own.
    floor.SetName("HugeFloor");
    SceneObject* far = nullptr;
    if (c.farFloor != Vec3(0.0f)) {
      far = &Floor(c.farFloor);
      far->SetName("FarFloor");
    }
    NavWorld& w = world();
    // Asks for the bake directly, so the refusal is checked before a query comes into play.
    EXPECT_FALSE(w.Refresh());
    EXPECT_FALSE(w.hasMesh());
    EXPECT_NE(w.lastBake().error.find(c.named), std::string::npos) << w.lastBake().error;
    EXPECT_NE(w.lastBake().error.find(c.says), std::string::npos) << w.lastBake().error;
    int errors = 0;
    for (const LogLine& l : log.lines())
      errors += l.level == LogLevel::Error && l.text.find(c.named) != std::string::npos;
    EXPECT_EQ(errors, 1);
    NavHit hit;
    EXPECT_FALSE(w.SamplePosition({0.0f, 0.0f, 0.0f}, 1.0f, hit));
    // Both floors have to go before the next case, or they would still count toward its extent and
    // its error.
    engine.Destroy(floor);
    if (far) engine.Destroy(*far);
  }
  // Long is not absurd: a floor thousands of cells long still bakes.
  Floor({0.0f, -0.1f, 0.0f}, {1100.0f, 0.2f, 4.0f});
  // The strip covers 1100 x 4 = 4400 square units against 1,000,000 for the refused 1000 x 1000
  // floor, so it is the cell count that matters and not the length of one side.
  EXPECT_TRUE(world().Refresh()) << world().lastBake().error;
}

TEST_F(NavMeshTest, AnObstacleOverTheWholeFloorLeavesNoRoomHoweverLargeItIs) {
  Floor();
  for (const float side : {100.0f, 1e10f, 1e20f, 1e30f}) {
    SCOPED_TRACE(side);
    // The grid follows the floors' extent, so a huge obstacle must not be refused for its size. It
    // is cut to the floor and leaves nothing to stand on, which is a different error.
    SceneObject& block = Box({0.0f, 1.0f, 0.0f}, {side, 2.0f, side});
    EXPECT_FALSE(world().Refresh());
    EXPECT_NE(world().lastBake().error.find("no room"), std::string::npos) << world().lastBake().error;
    engine.Destroy(block);
  }
}

TEST_F(NavMeshTest, UnusableSettingsAreReportedAndReplacedByDefaults) {
  LogCapture log(engine.log());
  NavBakeSettings bad;
  // Two fields are bad at once, and the loop below wants both named in the same error line.
  bad.cellSize = 0.0f;
  bad.agentRadius = std::nanf("");
  engine.scene().CreateObject("settings").AddComponent<NavSettings>().SetSettings(bad);
  Floor();
  NavHit hit;
  // A hit means that the bake went ahead with usable values in place of the bad ones.
  EXPECT_TRUE(world().SamplePosition({0.0f, 0.0f, 0.0f}, 0.5f, hit));
  bool reported = false;
  for (const LogLine& l : log.lines())
    reported |= l.level == LogLevel::Error && l.text.find("_cellSize") != std::string::npos &&
                l.text.find("_agentRadius") != std::string::npos;
  EXPECT_TRUE(reported);
}

TEST_F(NavMeshTest, BadQueryArgumentsAreErrorsNotCrashes) {
  LogCapture log(engine.log());
  Floor();
  NavHit hit;
  EXPECT_FALSE(world().SamplePosition({std::nanf(""), 0.0f, 0.0f}, 1.0f, hit));
  EXPECT_FALSE(world().SamplePosition({0.0f, 0.0f, 0.0f}, -1.0f, hit));
  // Squaring this radius overflows a float, and the query must still find the edge, 990.5 away.
  EXPECT_TRUE(world().SamplePosition({1000.0f, 0.0f, 0.0f}, 1e38f, hit));  // huge but finite radius
  EXPECT_NEAR(hit.position.x, 9.5f, 0.05f);
  EXPECT_FALSE(world().SamplePosition({1e30f, 0.0f, 0.0f}, 1e38f, hit));
  std::vector<Vec3> path;
  EXPECT_EQ(world().FindPath({0.0f, 0.0f, 0.0f}, {INFINITY, 0.0f, 0.0f}, path), NavPathStatus::Failed);
  int errors = 0;
  for (const LogLine& l : log.lines()) errors += l.level == LogLevel::Error;
  // Four of the calls above fail but only three errors are expected: one of them is a miss that is
  // not logged.
  EXPECT_EQ(errors, 3);
}

// What a level file gives: boxes and the bake's agent size from data, baked as the scene starts.
TEST_F(NavMeshTest, ALevelFromDataBakesWithItsOwnAgentSize) {
  ComponentRegistry registry;
  RegisterNavComponents(registry);
  DataLoader loader(std::filesystem::temp_directory_path() / "nav-test-assets", registry);
  std::vector<std::string> errors;
  // The wall's _center moves its box 3 along x from the object, so it covers x from 2.5 to 3.5.
  // NavSettings sets a radius of 1 in place of the usual 0.5.
  auto recipe = loader.LoadSceneText(R"({"name": "arena", "objects": [
    {"name": "Nav", "components": [{"type": "NavSettings", "_agentRadius": 1.0, "_agentHeight": 1.8, "_maxClimb": 0.3}]},
    {"name": "Floor", "transform": {"position": [0, -0.1, 0]},
     "components": [{"type": "NavWalkable", "_size": [20, 0.2, 20]}]},
    {"name": "Wall", "transform": {"position": [0, 1, 0]},
     "components": [{"type": "NavObstacle", "_size": [1, 2, 20], "_center": [3, 0, 0]}]},
    {"name": "Runner", "transform": {"position": [-5, 0, 0]},
     "components": [{"type": "NavAgent", "_speed": 6, "_radius": 1.0, "_stoppingDistance": 0.5}]}
  ]})",
                                     "arena.json", errors);
  ASSERT_TRUE(recipe) << (errors.empty() ? "" : errors.front());
  auto scene = std::make_unique<Scene>(recipe->name, 1);
  // Loading only gives a recipe. The objects are made here, before the engine takes over the scene
  // and starts it.
  recipe->build(*scene);
  engine.SetScene(std::move(scene));

  NavWorld* w = engine.scene().FindModule<NavWorld>();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->hasMesh());
  EXPECT_EQ(w->bakeCount(), 1);
  NavHit hit;
  // The wall spans x 2.5..3.5 and the whole floor: a radius of 1 keeps agents to x <= 1.5 or >= 4.5.
  EXPECT_TRUE(w->SamplePosition({1.3f, 0.0f, 0.0f}, 0.1f, hit));
  // The mesh ends at x = 1.5 on this side, 0.5 away and beyond the 0.3 radius. With a radius of
  // 0.5 the edge would be at x = 2 and this would hit.
  EXPECT_FALSE(w->SamplePosition({2.0f, 0.0f, 0.0f}, 0.3f, hit));
  EXPECT_TRUE(w->SamplePosition({-8.8f, 0.0f, 0.0f}, 0.1f, hit));
  // The floor's edge at -10 plus the radius of 1 puts the mesh edge at -9: -8.8 is inside it,
  // while -9.3 is 0.3 outside and the search reaches only 0.1.
  EXPECT_FALSE(w->SamplePosition({-9.3f, 0.0f, 0.0f}, 0.1f, hit));
  std::vector<Vec3> path;
  // The wall spans the full depth of the floor, so there is no way round and the path ends on the
  // near side.
  EXPECT_EQ(w->FindPath({-5.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 0.0f}, path), NavPathStatus::Partial);

  SceneObject* runner = engine.scene().FindObject("Runner");
  ASSERT_NE(runner, nullptr);
  NavAgent* a = runner->GetComponent<NavAgent>();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->speed(), 6.0f);
  // No frame has run since SetScene, so the agent was put on the mesh as the scene started.
  EXPECT_TRUE(a->isOnMesh());
}
