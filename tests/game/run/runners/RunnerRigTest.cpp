#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/anim/AnimComponents.h"
#include "engine/data/DataLoader.h"
#include "engine/data/Registry.h"
#include "game/run/Register.h"
#include "tests/common/SetField.h"
#include "tests/game/run/runners/Humanoid.h"

using namespace eng;
using namespace animtest;

namespace {
class RunnerRigTest : public HumanoidTest {
 protected:
  void SetUp() override {
    HumanoidTest::SetUp();
    BuildFullBody();
  }
  // Smallest and largest pitch of a bone over `seconds`, sampled every frame.
  std::pair<float, float> PitchRange(const std::string& bone, float seconds) {
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0, n = static_cast<int>(seconds / kFrame); i < n; ++i) {
      engine.Frame(kFrame);
      lo = std::min(lo, Pitch(bone));
      hi = std::max(hi, Pitch(bone));
    }
    return {lo, hi};
  }
};
}  // namespace

TEST_F(RunnerRigTest, StandingStillBreathesWithTheTorsoAndKeepsTheLegsAtRest) {
  animator->SetFloat("Speed", 0.0f);
  float spineLo = 1e9f, spineHi = -1e9f;
  for (int i = 0; i < 240; ++i) {
    engine.Frame(kFrame);
    for (const char* leg : {"LeftLeg", "RightLeg", "LeftShin", "RightShin", "Hips"})
      ASSERT_TRUE(AtRest(leg)) << leg << " moved at frame " << i << ": " << Pitch(leg);
    spineLo = std::min(spineLo, Pitch("Spine"));
    spineHi = std::max(spineHi, Pitch("Spine"));
  }
  EXPECT_GT(spineHi - spineLo, 2.0f);                               // visibly alive
  EXPECT_LT(std::max(std::abs(spineLo), std::abs(spineHi)), 3.0f);  // and no more than a breath
}

TEST_F(RunnerRigTest, StrideAndCadenceFollowSpeed) {
  struct Case {
    float speed, amplitude, cyclesPerSecond;
  };
  // Defaults: 40° stride and 1.8 strides a second at full speed, half the rate plus half at rest.
  for (const Case c :
       {Case{1.0f, 40.0f, 1.8f}, Case{0.5f, 20.0f, 1.35f}, Case{2.0f, 40.0f, 1.8f}, Case{std::nanf(""), 0.0f, 0.9f}}) {
    SCOPED_TRACE(c.speed);
    animator->SetFloat("Speed", c.speed);
    const float phaseBefore = rig->runPhase();
    engine.Frame(kFrame);
    EXPECT_NEAR(std::fmod(rig->runPhase() - phaseBefore + 1.0f, 1.0f), c.cyclesPerSecond * kFrame, 1e-4f);
    const auto [lo, hi] = PitchRange("LeftLeg", 1.0f);
    EXPECT_NEAR(hi, c.amplitude, 1.0f);
    EXPECT_NEAR(lo, -c.amplitude, 1.0f);
    // Legs against each other, each arm against the leg of its side.
    EXPECT_NEAR(Pitch("RightLeg"), -Pitch("LeftLeg"), 1e-3f);
    EXPECT_LT(Pitch("LeftArm") * Pitch("LeftLeg"), 1e-3f);
  }
}

TEST_F(RunnerRigTest, CarryLayerRaisesTheArmsByItsWeight) {
  animator->SetFloat("Speed", 0.0f);
  struct Case {
    float weight, armPitch;
  };
  // Carry pose: arms 75° forward (negative pitch), blended with the idle arms by weight.
  for (const Case c : {Case{1.0f, -75.0f}, Case{0.5f, -37.5f}, Case{0.0f, 0.0f}}) {
    animator->SetLayerWeight(1, c.weight);
    engine.Frame(kFrame);
    EXPECT_NEAR(Pitch("LeftArm"), c.armPitch, 0.5f) << c.weight;
    EXPECT_NEAR(Pitch("RightArm"), c.armPitch, 0.5f) << c.weight;
  }
  // The legs are the base layer's: carrying does not stop the run.
  animator->SetLayerWeight(1, 1.0f);
  animator->SetFloat("Speed", 1.0f);
  const auto [lo, hi] = PitchRange("LeftLeg", 1.0f);
  EXPECT_GT(hi - lo, 70.0f);
  EXPECT_NEAR(Pitch("LeftArm"), -75.0f, 0.5f);
}

TEST_F(RunnerRigTest, PickUpReachesDownThenLiftsIntoTheCarryPose) {
  animator->SetLayerWeight(1, 1.0f);
  animator->SetTrigger("PickUp");
  engine.Frame(kFrame);
  EXPECT_FALSE(animator->IsTriggerSet("PickUp"));
  EXPECT_GT(Pitch("LeftArm"), -20.0f);  // starts from the hanging arms
  float deepestBend = 0.0f, highestArm = 0.0f;
  for (float t = kFrame; t < 0.66f; t += kFrame) {
    engine.Frame(kFrame);
    deepestBend = std::max(deepestBend, Pitch("Spine"));
    highestArm = std::min(highestArm, Pitch("LeftArm"));
  }
  EXPECT_GT(deepestBend, 20.0f);  // bent down to the load
  EXPECT_LT(highestArm, -78.0f);  // swung up past the carry height
  Run(0.1f);
  EXPECT_NEAR(Pitch("LeftArm"), -75.0f, 0.5f);
  EXPECT_LT(rig->pickUpTime(), 0.0f);
}

TEST_F(RunnerRigTest, FallTumblesTheHipsOnceAndEndsUpright) {
  animator->SetFloat("Speed", 0.0f);
  animator->SetTrigger("Fall");
  engine.Frame(kFrame);
  EXPECT_FALSE(animator->IsTriggerSet("Fall"));  // used by the tumble that started
  float deepest = 0.0f;
  float lowest = 0.0f;
  const float duration = rig->fallDuration();
  for (float t = kFrame; t < duration; t += kFrame) {
    engine.Frame(kFrame);
    deepest = std::max(deepest, Pitch("Hips"));
    lowest = std::min(lowest, Moved("Hips").y);
  }
  EXPECT_GT(deepest, 80.0f);
  EXPECT_LT(lowest, -0.25f);
  Run(2 * kFrame);
  EXPECT_LT(rig->fallTime(), 0.0f);
  EXPECT_TRUE(AtRest("Hips")) << Pitch("Hips");
  // Consumed: nothing tumbles again without a new trigger.
  Run(1.0f);
  EXPECT_TRUE(AtRest("Hips"));
}

TEST_F(RunnerRigTest, FallDuringATumbleStartsItAgain) {
  animator->SetTrigger("Fall");
  Run(0.5f);
  const float before = rig->fallTime();
  animator->SetTrigger("Fall");
  engine.Frame(kFrame);
  EXPECT_NEAR(rig->fallTime(), kFrame, 1e-5f);
  EXPECT_GT(before, 0.4f);
}

TEST_F(RunnerRigTest, StoppingTheAnimatorPutsEveryBoneBackAtRest) {
  animator->SetFloat("Speed", 1.0f);
  animator->SetLayerWeight(1, 1.0f);
  animator->SetTrigger("Fall");
  Run(0.3f);
  ASSERT_FALSE(AtRest("Hips"));
  ASSERT_FALSE(AtRest("LeftArm"));

  animator->SetEnabled(false);
  for (const BoneDef& b : kFullBody) EXPECT_TRUE(AtRest(b.name)) << b.name;
  Run(0.2f);
  for (const BoneDef& b : kFullBody) EXPECT_TRUE(AtRest(b.name)) << b.name << " moved while stopped";

  // Started again: it runs from the parameters it kept, the interrupted tumble forgotten.
  animator->SetEnabled(true);
  Run(0.3f);
  EXPECT_LT(rig->fallTime(), 0.0f);
  EXPECT_NEAR(Pitch("LeftArm"), -75.0f, 0.5f);
  EXPECT_FALSE(AtRest("LeftLeg"));
}

TEST_F(RunnerRigTest, HiddenModelStopsAndRestsToo) {
  animator->SetFloat("Speed", 1.0f);
  Run(0.2f);
  ASSERT_FALSE(AtRest("LeftLeg"));
  model->SetActive(false);
  EXPECT_TRUE(AtRest("LeftLeg"));
  model->SetActive(true);
  Run(0.2f);
  EXPECT_FALSE(AtRest("LeftLeg"));
}

namespace {
class PartialRigTest : public HumanoidTest {};
}  // namespace

TEST_F(PartialRigTest, MissingBonesAreLoggedOnceAndTheRestStillMoves) {
  // Only hips, one leg and one arm; no lower limbs (optional, not worth a message).
  const BoneDef bones[] = {kFullBody[0], kFullBody[3] /* LeftArm under Spine: skipped */, kFullBody[7]};
  LogCapture log(engine.log());
  Build(bones);
  animator->SetFloat("Speed", 1.0f);
  animator->SetLayerWeight(1, 1.0f);
  animator->SetTrigger("Fall");
  Run(1.0f);
  animator->SetTrigger("PickUp");
  Run(1.0f);

  int warnings = 0;
  for (const LogLine& l : log.lines()) warnings += l.level == LogLevel::Warning;
  EXPECT_EQ(warnings, 1);
  EXPECT_TRUE(
      log.Contains("RunnerRig on 'Model': no bone named \"Spine\", \"Head\", \"LeftArm\", \"RightArm\", "
                   "\"RightLeg\" below it; those parts stay still (rename the child or set the bone's name field)"))
      << (log.lines().empty() ? "" : log.lines().front().text);
  EXPECT_FALSE(log.ContainsSubstring("Shin"));
  EXPECT_FALSE(AtRest("LeftLeg"));
  EXPECT_EQ(rig->bone(RunnerRig::Spine), nullptr);
}

// The game turns a runner's object at once; its model turns after it at the rig's rate.
TEST_F(RunnerRigTest, TheModelTurnsAfterItsRunnerAtTheTurnSpeed) {
  struct Case {
    float turnSpeed;
    float yawAfterOneFrame;  // world heading of the model after the runner turned to 90
  };
  for (const Case c : {Case{720.0f, 12.0f}, Case{0.0f, 90.0f}, Case{100000.0f, 90.0f}}) {
    SCOPED_TRACE(c.turnSpeed);
    test_support::SetField(*rig, "_turnSpeed", c.turnSpeed);
    Transform& runner = *model->transform().parent();
    runner.SetRotation(Euler(0.0f, 0.0f, 0.0f));
    engine.Frame(kFrame);
    runner.SetRotation(Euler(0.0f, 90.0f, 0.0f));
    engine.Frame(kFrame);
    EXPECT_NEAR(model->transform().eulerAngles().y, c.yawAfterOneFrame, 0.01f);
    Run(0.25f);
    EXPECT_NEAR(model->transform().eulerAngles().y, 90.0f, 0.01f) << "it has caught up";
    EXPECT_NEAR(runner.eulerAngles().y, 90.0f, 0.01f) << "the runner itself is never turned back";
    model->SetActive(false);  // rests the model, as hiding does, for the next case
    model->SetActive(true);
  }
}

TEST_F(RunnerRigTest, ATurnGoesTheShortWayRound) {
  test_support::SetField(*rig, "_turnSpeed", 600.0f);
  Transform& runner = *model->transform().parent();
  runner.SetRotation(Euler(0.0f, 170.0f, 0.0f));
  engine.Frame(kFrame);
  runner.SetRotation(Euler(0.0f, -170.0f, 0.0f));
  engine.Frame(kFrame);  // 20 degrees the short way: ten a frame, through 180
  EXPECT_NEAR(std::abs(model->transform().eulerAngles().y), 180.0f, 0.01f);
}

namespace {
class RunnerRigDataTest : public HumanoidTest {};
}  // namespace

TEST_F(RunnerRigDataTest, RunnerRigFromATemplateFindsRenamedBonesAndUsesItsFields) {
  const auto root = std::filesystem::path(::testing::TempDir()) / "sr_anim_data";
  std::filesystem::create_directories(root / "templates");
  std::ofstream(root / "templates/runner.json") << R"({"name": "Runner", "children": [
    {"name": "Model", "components": [
      {"type": "Animator", "_rig": "rig"}]},
    {"name": "Body", "id": "rig", "components": [
      {"type": "RunnerRig", "_leftLeg": "Thigh.L", "_strideAngle": 25, "_cycleRate": 1.0, "_carryLayer": 2}],
     "children": [{"name": "Hips", "children": [{"name": "Thigh.L"}]}]}]})";
  ComponentRegistry registry;
  RegisterAnimComponents(registry);
  game::run::Register(registry);
  DataLoader loader(root, registry);
  std::vector<std::string> errors;
  TemplateRef tmpl = loader.LoadTemplate("templates/runner.json", errors);
  ASSERT_TRUE(tmpl) << (errors.empty() ? "" : errors.front());

  LogCapture log(engine.log());
  SceneObject& runner = Instantiate(engine, *tmpl);
  Animator* a = runner.GetComponentInChildren<Animator>();
  ASSERT_NE(a, nullptr);
  auto* r = dynamic_cast<RunnerRig*>(a->rig());
  ASSERT_NE(r, nullptr);
  a->SetFloat("Speed", 1.0f);
  Transform* thigh = runner.transform().Find("Body/Hips/Thigh.L");
  float hi = 0.0f;
  for (int i = 0; i < 60; ++i) {
    engine.Frame(kFrame);
    hi = std::max(hi, -ToEuler(thigh->localRotation()).x);
  }
  EXPECT_NEAR(hi, 25.0f, 0.5f);
  EXPECT_EQ(r->bone(RunnerRig::LeftLeg), thigh);
  EXPECT_TRUE(log.ContainsSubstring("no bone named \"Spine\""));  // the model is partial
  EXPECT_FALSE(log.ContainsSubstring("\"LeftLeg\""));
}
