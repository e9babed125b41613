/*
 * Drives a RobotRig through Animator triggers and reads the pitch of its parts frame by frame. Two
 * tests build the robot in code with BuildRobot; the third loads a one-armed robot from JSON, so
 * that the punch curve and duration come from data. Each way fills the fixture's parts and rest by
 * part name before a pitch is read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/AnimComponents.h"
#include "engine/data/DataLoader.h"
#include "engine/data/Registry.h"
#include "game/battle/Register.h"
#include "game/battle/RobotRig.h"
#include "tests/game/run/runners/Humanoid.h"

using namespace eng;
using namespace animtest;
using game::RobotRig;

namespace {
class RobotRigTest : public HumanoidTest {
 protected:
  void BuildRobot() {
    SceneObject& robot = engine.scene().CreateObject("Robot");
    robotRig = &robot.AddComponent<RobotRig>();
    animator = &robot.AddComponent<Animator>();
    SceneObject& body = engine.scene().CreateObject("Body", &robot.transform());
    body.transform().SetLocalPosition({0, 1, 0});
    for (const char* n : {"Head", "LeftArm", "RightArm"}) engine.scene().CreateObject(n, &body.transform());
    for (const char* n : {"Body", "Head", "LeftArm", "RightArm"}) {
      // Find takes a path from the robot root, so the head and arms need the "Body/" prefix. Rest
      // poses are noted before any frame runs, while nothing has moved yet.
      parts[n] = robot.transform().Find(n == std::string("Body") ? "Body" : std::string("Body/") + n);
      rest[n] = {parts[n]->localPosition(), parts[n]->localRotation()};
    }
  }
  // Fullest swing of each arm (most negative pitch) over `seconds`.
  std::pair<float, float> Swings(float seconds) {
    // Starting at 0 means an arm that stays still, or only pitches the positive way, reports 0.
    float left = 0.0f, right = 0.0f;
    for (int i = 0, n = static_cast<int>(seconds / kFrame); i < n; ++i) {
      engine.Frame(kFrame);
      left = std::min(left, Pitch("LeftArm"));
      right = std::min(right, Pitch("RightArm"));
    }
    return {left, right};
  }
  RobotRig* robotRig = nullptr;
};
}  // namespace

TEST_F(RobotRigTest, PunchesAlternateArmsUnlessOneIsNamed) {
  BuildRobot();
  struct Case {
    const char* trigger;
    bool left, right;
  };
  // All rows run on one robot, so their order matters: the plain Punch after PunchRight goes left,
  // and the one after PunchLeft goes right.
  const Case cases[] = {{"Punch", true, false}, {"Punch", false, true},     {"PunchRight", false, true},
                        {"Punch", true, false}, {"PunchLeft", true, false}, {"Punch", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trigger);
    animator->SetTrigger(c.trigger);
    const auto [left, right] = Swings(0.5f);  // a whole punch (0.4 s) and a little more
    EXPECT_NEAR(left, c.left ? -90.0f : 0.0f, 1.0f);
    EXPECT_NEAR(right, c.right ? -90.0f : 0.0f, 1.0f);
    EXPECT_TRUE(AtRest("LeftArm") && AtRest("RightArm"));  // each punch comes back
  }
}

TEST_F(RobotRigTest, HitJoltsTheBodyBackShakesAndSettles) {
  BuildRobot();
  animator->SetTrigger("Hit");
  engine.Frame(kFrame);
  EXPECT_LT(Pitch("Body"), -15.0f);  // thrown back at once
  EXPECT_LT(Pitch("Head"), Pitch("Body"));
  // Positive pitch is a lean past rest to the front. The peak is kept over all 30 frames because
  // the body has settled again by the last one.
  float forward = 0.0f;
  for (int i = 0; i < 30; ++i) {
    engine.Frame(kFrame);
    forward = std::max(forward, Pitch("Body"));
  }
  EXPECT_GT(forward, 1.0f);  // swung through
  EXPECT_TRUE(AtRest("Body"));
  EXPECT_TRUE(AtRest("Head"));
}

TEST_F(RobotRigTest, ABareRobotIsQuietAndThePunchShapeComesFromData) {
  const auto root = std::filesystem::path(::testing::TempDir()) / "sr_anim_robot";
  std::filesystem::create_directories(root / "templates");
  // Half a swing, reached at the very end of the punch; only one arm on this robot.
  std::ofstream(root / "templates/robot.json") << R"({"name": "Robot", "components": [
    {"type": "RobotRig", "_punchCurve": [{"time": 0, "value": 0}, {"time": 1, "value": 0.5}], "_punchDuration": 0.5},
    {"type": "Animator"}], "children": [{"name": "LeftArm"}]})";
  // Both component types named in the JSON must be registered before the loader reads it.
  ComponentRegistry registry;
  RegisterAnimComponents(registry);
  game::battle::Register(registry);
  DataLoader loader(root, registry);
  std::vector<std::string> errors;
  TemplateRef tmpl = loader.LoadTemplate("templates/robot.json", errors);
  ASSERT_TRUE(tmpl) << (errors.empty() ? "" : errors.front());
  // Capture starts after loading, so the empty log at the end speaks for building the robot and
  // for a Hit on a robot with neither Body nor Head.
  LogCapture log(engine.log());
  SceneObject& robot = Instantiate(engine, *tmpl);
  parts["LeftArm"] = robot.transform().Find("LeftArm");
  rest["LeftArm"] = {Vec3(0.0f), kIdentity};
  Animator& a = *robot.GetComponent<Animator>();
  a.SetTrigger("Hit");
  a.SetTrigger("Punch");
  float deepest = 0.0f, halfway = 0.0f;
  for (int i = 0; i < 30; ++i) {
    engine.Frame(kFrame);
    deepest = std::min(deepest, Pitch("LeftArm"));
    if (i == 14) halfway = Pitch("LeftArm");  // progress 0.5: Hermite with flat ends gives 0.25
  }
  // A full swing of 1 is -90 degrees, so the curve's end value of 0.5 gives -45.
  EXPECT_NEAR(deepest, -45.0f, 1.0f);
  // Midway the curve is at 0.25, and 0.25 of -90 is -22.5; a straight line between the keys would
  // give the same here.
  EXPECT_NEAR(halfway, -22.5f, 0.5f);
  EXPECT_TRUE(log.lines().empty());
}
