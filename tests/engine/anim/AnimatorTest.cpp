/*
 * Drives Animator components through whole engine frames and checks what arrives at the rig. Tests
 * set parameters, triggers, layer weights or clock settings, run engine.Frame, then read the
 * fields a ProbeRig filled in while it was animated, or the captured log. The count of a scene's
 * AnimatorModule tells how many animators it is driving. The last test uses a RunnerRig loaded
 * from a JSON template instead of the probe and measures the angle of a bone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/AnimComponents.h"
#include "engine/anim/AnimatorModule.h"
#include "engine/data/DataLoader.h"
#include "engine/data/Registry.h"
#include "tests/engine/anim/Humanoid.h"

using namespace eng;
using namespace animtest;

namespace {
// Each test gets a new engine, so names such as "a" can repeat and module counts start from
// nothing.
class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  Engine engine;
};

// Counts the frames it is driven and keeps what it last saw.
class ProbeRig final : public Rig {
 public:
  int frames = 0;
  float lastDt = 0.0f;
  float weight = 0.0f;
  bool sawHop = false;

 protected:
  void DeclareBones() override {}
  void Animate(Animator& a, float dt) override {
    ++frames;
    lastDt = dt;
    weight = a.GetLayerWeight(2);
    // Consuming clears the trigger, and this runs on each driven frame, so sawHop is true only for
    // the frame that used the trigger up.
    sawHop = a.ConsumeTrigger(Animator::ParameterId("Hop"));
  }
};
}  // namespace

TEST_F(AnimatorTest, ParametersReadTheSameByNameAndById) {
  Animator& a = engine.scene().CreateObject("a").AddComponent<Animator>();
  const int speed = Animator::ParameterId("Speed");
  // The joined string has storage of its own, so equal ids must come from the characters and not
  // from a shared literal's address. The next check shows that case counts.
  EXPECT_EQ(speed, Animator::ParameterId(std::string("Spe") + "ed"));
  EXPECT_NE(speed, Animator::ParameterId("speed"));
  EXPECT_NE(speed, Animator::ParameterId("Fall"));

  EXPECT_EQ(a.GetFloat("Speed"), 0.0f);  // never set
  a.SetFloat(speed, 0.75f);
  EXPECT_EQ(a.GetFloat("Speed"), 0.75f);
  a.SetFloat("Speed", 0.25f);
  EXPECT_EQ(a.GetFloat(speed), 0.25f);

  EXPECT_FALSE(a.GetBool("Grounded"));
  a.SetBool("Grounded", true);
  EXPECT_TRUE(a.GetBool(Animator::ParameterId("Grounded")));
  a.SetBool("Grounded", false);
  EXPECT_FALSE(a.GetBool("Grounded"));
}

TEST_F(AnimatorTest, TriggersStaySetUntilUsedOnceOrReset) {
  SceneObject& o = engine.scene().CreateObject("a");
  ProbeRig& rig = o.AddComponent<ProbeRig>();
  Animator& a = o.AddComponent<Animator>();
  a.SetTrigger("Hop");
  a.SetTrigger("Hop");  // twice before use is still one
  EXPECT_TRUE(a.IsTriggerSet("Hop"));
  engine.Frame(kFrame);
  EXPECT_TRUE(rig.sawHop);
  EXPECT_FALSE(a.IsTriggerSet("Hop"));
  // The rig overwrites sawHop on each frame, so false here proves that the two SetTrigger calls
  // did not queue a second hop.
  engine.Frame(kFrame);
  EXPECT_FALSE(rig.sawHop);

  // A trigger no rig reads waits; reset clears it.
  a.SetTrigger("Wave");
  engine.Frame(kFrame);
  EXPECT_TRUE(a.IsTriggerSet("Wave"));
  a.ResetTrigger("Wave");
  EXPECT_FALSE(a.IsTriggerSet("Wave"));
  EXPECT_FALSE(a.ConsumeTrigger(Animator::ParameterId("Never")));
}

TEST_F(AnimatorTest, LayerWeightsAreClampedAndBadLayersRefused) {
  SceneObject& o = engine.scene().CreateObject("a");
  ProbeRig& rig = o.AddComponent<ProbeRig>();
  Animator& a = o.AddComponent<Animator>();
  EXPECT_EQ(a.GetLayerWeight(0), 1.0f);
  EXPECT_EQ(a.GetLayerWeight(1), 0.0f);
  struct Case {
    float set, read;
  };
  // The weight is checked as the rig saw it during the frame: 3 is cut to 1 and -1 raised to 0,
  // while 0.4 passes unchanged.
  for (const Case c : {Case{0.4f, 0.4f}, Case{3.0f, 1.0f}, Case{-1.0f, 0.0f}}) {
    a.SetLayerWeight(2, c.set);
    engine.Frame(kFrame);
    EXPECT_EQ(rig.weight, c.read) << c.set;
  }
  LogCapture log;
  a.SetLayerWeight(0, 0.0f);  // the base layer always counts in full
  EXPECT_EQ(a.GetLayerWeight(0), 1.0f);
  EXPECT_TRUE(log.lines().empty());
  // kMaxLayers is 8, one past the last layer, and -1 misses the range at the other end. Each call
  // logs one line, hence the 2 below.
  a.SetLayerWeight(Animator::kMaxLayers, 1.0f);
  a.SetLayerWeight(-1, 1.0f);
  EXPECT_EQ(log.lines().size(), 2u);
  EXPECT_TRUE(log.Contains("Animator on 'a': no layer 8 (layers are 1 to 7; 0 is the base and weighs 1)"));
  // Reading a layer that does not exist gives 0, and the refused 1.0 was stored nowhere it could
  // be read back.
  EXPECT_EQ(a.GetLayerWeight(Animator::kMaxLayers), 0.0f);
}

TEST_F(AnimatorTest, RunsOnItsOwnClockAndAfterTweens) {
  SceneObject& o = engine.scene().CreateObject("a");
  ProbeRig& scaledRig = o.AddComponent<ProbeRig>();
  o.AddComponent<Animator>();
  SceneObject& u = engine.scene().CreateObject("u");
  ProbeRig& unscaledRig = u.AddComponent<ProbeRig>();
  u.AddComponent<Animator>().SetUnscaledTime(true);
  SceneObject& h = engine.scene().CreateObject("h");
  ProbeRig& halfRig = h.AddComponent<ProbeRig>();
  h.AddComponent<Animator>().SetSpeed(0.5f);

  // Stopped time does not stop the driving: animators on scaled time still run, with a step of 0,
  // while the unscaled one gets the full 0.02.
  engine.time().timeScale = 0.0f;
  engine.Frame(0.02f);
  EXPECT_EQ(scaledRig.lastDt, 0.0f);
  EXPECT_FLOAT_EQ(unscaledRig.lastDt, 0.02f);
  engine.time().timeScale = 1.0f;
  engine.Frame(0.02f);
  // 0.02 × time scale 1 × speed 0.5 = 0.01.
  EXPECT_FLOAT_EQ(halfRig.lastDt, 0.01f);
  EXPECT_EQ(engine.scene().Module<AnimatorModule>().count(), 3u);

  // Hidden animators are not driven, and leave the list.
  h.SetActive(false);
  engine.Frame(0.02f);
  // The 2 are the stopped frame and the normal one; the frame after SetActive(false) adds none.
  EXPECT_EQ(halfRig.frames, 2);
  EXPECT_EQ(engine.scene().Module<AnimatorModule>().count(), 2u);
}

TEST_F(AnimatorTest, WithoutARigItWarnsOnceAndKeepsItsParameters) {
  LogCapture log;
  Animator& a = engine.scene().CreateObject("Lonely").AddComponent<Animator>();
  a.SetFloat("Speed", 1.0f);
  for (int i = 0; i < 5; ++i) engine.Frame(kFrame);
  EXPECT_EQ(log.Count("Animator on 'Lonely' has no rig to drive: add one to its object or set _rig"), 1);
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(a.GetFloat("Speed"), 1.0f);
}

TEST_F(AnimatorTest, KeptAcrossLoadsItGoesOnAnimating) {
  SceneObject& o = engine.scene().CreateObject("Kept");
  ProbeRig& rig = o.AddComponent<ProbeRig>();
  o.AddComponent<Animator>();
  engine.Frame(kFrame);
  engine.KeepAcrossLoads(o);
  engine.SetScene(std::make_unique<Scene>("next"));
  for (int i = 0; i < 3; ++i) engine.Frame(kFrame);
  // One frame ran before the scene change and three after it, so 3 is out of reach unless the rig
  // is driven in the new scene too.
  EXPECT_GE(rig.frames, 3);
  EXPECT_EQ(engine.persistentScene().Module<AnimatorModule>().count(), 1u);
}

namespace {
class AnimDataTest : public HumanoidTest {};
}  // namespace

TEST_F(AnimDataTest, RunnerRigFromATemplateFindsRenamedBonesAndUsesItsFields) {
  const auto root = std::filesystem::path(::testing::TempDir()) / "sr_anim_data";
  std::filesystem::create_directories(root / "templates");
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // the loader opens it. The Animator's _rig names the id of an object that comes later in the
  // file and is not its own.
  std::ofstream(root / "templates/runner.json") << R"({"name": "Runner", "children": [
    {"name": "Model", "components": [
      {"type": "Animator", "_rig": "rig"}]},
    {"name": "Body", "id": "rig", "components": [
      {"type": "RunnerRig", "_leftLeg": "Thigh.L", "_strideAngle": 25, "_cycleRate": 1.0, "_carryLayer": 2}],
     "children": [{"name": "Hips", "children": [{"name": "Thigh.L"}]}]}]})";
  ComponentRegistry registry;
  RegisterAnimComponents(registry);
  DataLoader loader(root, registry);
  std::vector<std::string> errors;
  TemplateRef tmpl = loader.LoadTemplate("templates/runner.json", errors);
  ASSERT_TRUE(tmpl) << (errors.empty() ? "" : errors.front());

  LogCapture log;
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
    // The leg swings back and forth, so the largest negated x angle over the run is kept and
    // compared with _strideAngle. The half degree of tolerance allows for frames that step past
    // the exact peak.
    hi = std::max(hi, -ToEuler(thigh->localRotation()).x);
  }
  EXPECT_NEAR(hi, 25.0f, 0.5f);
  EXPECT_EQ(r->bone(RunnerRig::LeftLeg), thigh);
  // The template renames only the left leg, so the spine is looked for under its default name,
  // which this skeleton lacks. That costs a log line, not the animation.
  EXPECT_TRUE(log.ContainsSubstring("no bone named \"Spine\""));  // the model is partial
  EXPECT_FALSE(log.ContainsSubstring("\"LeftLeg\""));
}
