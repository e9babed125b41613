#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/data/Fields.h"
#include "game/core/GameController.h"
#include "game/core/IInitializable.h"
#include "tests/common/GameEngine.h"

using namespace eng;
using namespace game;

namespace {
// Stands in for a runner: notes the frame it was initialised in and whether it had started.
class FakeRunner : public Behaviour, public IInitializable {
 public:
  void Init() override {
    initFrame = engine().time().frameCount;
    startedBeforeInit = IsStarted();
  }
  // Stays -1 if Init is never called, so a missed call cannot pass for one of the expected frames.
  std::int64_t initFrame = -1;
  bool startedBeforeInit = false;
};

class RunnerTemplate : public ObjectTemplate {
 public:
  // The name serves both the built object and path(), so FindObject and the error text can be
  // checked against the same word.
  explicit RunnerTemplate(std::string name, bool initializable = true) : name_(std::move(name)), init_(initializable) {}
  SceneObject& Build(Scene& scene, Transform* parent) const override {
    // The object is handed back dormant and waking it is left to the caller, which leaves room to
    // call Init before the runner starts.
    SceneObject& o = scene.CreateDormant(name_, parent);
    o.transform().SetPosition({1, 0, 2});
    if (init_) o.AddComponent<FakeRunner>();
    return o;
  }
  const std::string& path() const override { return name_; }

 private:
  std::string name_;
  bool init_;
};

// Fills a controller's editor-set fields the way a scene file would.
class FieldSetter : public FieldVisitor {
 public:
  std::function<void(const char*, const FieldInfo&)> f;
  void Visit(const char* name, const FieldInfo& info) override { f(name, info); }
};

class GameControllerTest : public ::testing::Test {
 protected:
  void SetUp() override { engine.log().SetEcho(false); }

  GameController& MakeController(std::vector<TemplateRef> templates, bool tutorial = false) {
    SceneObject& o = engine.scene().CreateDormant("GameController");
    auto& gc = o.AddComponent<GameController>();
    joy = &engine.scene().CreateObject("Joystick");
    startUi = &engine.scene().CreateObject("StartUI");
    battleUi = &engine.scene().CreateObject("BattleUI");
    battleUi->SetActive(false);
    for (const char* name : {"HealthBars", "Portraits"}) {
      delayed.push_back(&engine.scene().CreateObject(name));
      delayed.back()->SetActive(false);
    }
    // Plain Behaviours are enough, since the tests only read whether they are enabled. The order
    // is run, build, battle, which is why the battle step expects {false, false, true}.
    for (const char* name : {"RunCamera", "BuildCamera", "BattleCamera"})
      cameras.push_back(&engine.scene().CreateObject(name).AddComponent<Behaviour>());
    FieldSetter set;
    // The casts rely on the name alone, so each must repeat the declared type of the field with
    // that name; the compiler cannot catch a mismatch. Fields not named here keep their defaults.
    set.f = [&](const char* name, const FieldInfo& info) {
      const std::string n = name;
      if (n == "_objectsToSpawn") *static_cast<std::vector<TemplateRef>*>(info.ptr) = templates;
      if (n == "_joy") *static_cast<Ref<SceneObject>*>(info.ptr) = joy;
      if (n == "_disableOnRun") *static_cast<std::vector<Ref<SceneObject>>*>(info.ptr) = {startUi};
      if (n == "_battleObjects") *static_cast<Ref<SceneObject>*>(info.ptr) = battleUi;
      if (n == "_battleObjectsDelayed")
        *static_cast<std::vector<Ref<SceneObject>>*>(info.ptr) = {delayed.begin(), delayed.end()};
      if (n == "_cameraComponents")
        *static_cast<std::vector<Ref<Behaviour>>*>(info.ptr) = {cameras.begin(), cameras.end()};
      if (n == "IsTutorial") *static_cast<bool*>(info.ptr) = tutorial;
    };
    gc.Fields(set);
    engine.scene().Wake(o);
    return gc;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60.0f);
  }

  test_support::GameEngine engine;
  SceneObject* joy = nullptr;
  SceneObject* startUi = nullptr;
  SceneObject* battleUi = nullptr;
  std::vector<SceneObject*> delayed;
  std::vector<Behaviour*> cameras;
};
}  // namespace

TEST_F(GameControllerTest, OpeningCreatesOneRunnerPerFrameInOrderAndInitialisesEachBeforeItsFirstFrame) {
  // A speed other than 1 is set beforehand, so the check below proves that creating the controller
  // resets it.
  engine.time().timeScale = 0.25f;
  GameController& gc =
      MakeController({std::make_shared<RunnerTemplate>("Player"), std::make_shared<RunnerTemplate>("Rival1"),
                      std::make_shared<RunnerTemplate>("Rival2")});
  EXPECT_FLOAT_EQ(engine.time().timeScale, 1.0f) << "creation sets normal speed";
  Frames(1);  // first activation: the routine waits one frame
  EXPECT_TRUE(gc.GameLoopMethods().empty());
  Frames(3);
  // Entry 0 is the empty method, and 1 to 5 are the phase actions that the steps of the phase test
  // number in their labels.
  ASSERT_EQ(gc.GameLoopMethods().size(), 6u);
  std::vector<std::int64_t> frames;
  for (const char* name : {"Player", "Rival1", "Rival2"}) {
    SceneObject* o = engine.scene().FindObject(name);
    ASSERT_NE(o, nullptr) << name;
    frames.push_back(o->GetComponent<FakeRunner>()->initFrame);
    EXPECT_FALSE(o->GetComponent<FakeRunner>()->startedBeforeInit);
  }
  EXPECT_EQ(frames, (std::vector<std::int64_t>{2, 3, 4})) << "template k appears k+1 frames after the first activation";
  EXPECT_EQ(gc.CurrentGameState(), GameController::GameState::Start);
}

TEST_F(GameControllerTest, ATemplateWithoutAnInitializableStopsTheOpeningWithAClearError) {
  LogCapture log(engine.log());
  MakeController({std::make_shared<RunnerTemplate>("Broken", false), std::make_shared<RunnerTemplate>("Never")});
  // Four frames are enough for three templates to appear, as the test above shows, so Never is
  // absent because the opening stopped and not for lack of time.
  Frames(4);
  EXPECT_TRUE(log.ContainsSubstring("template Broken has no IInitializable on its root"));
  EXPECT_EQ(engine.scene().FindObject("Never"), nullptr);
}

TEST_F(GameControllerTest, PhaseActionsRunInOrderAndTheCounterStopsAtTheResults) {
  LogCapture log(engine.log());
  GameController& gc = MakeController({});
  Frames(2);
  gc.GameLoopMethods()[0]();
  EXPECT_TRUE(log.Contains("empty method"));

  using GS = GameController::GameState;
  auto camerasOn = [&] {
    std::vector<bool> on;
    for (Behaviour* c : cameras) on.push_back(c->enabled());
    return on;
  };
  // Each step enters the next phase from `from`. A scene without the phase's service fails
  // at that step, after the steps before it ran.
  struct Step {
    const char* label;
    GS from;
    const char* missing;  // the type the action finds missing, or nullptr
    std::function<void()> check;
    // Runs ahead of SetGameState and does nothing unless a step has to alter the scene first.
    std::function<void()> before = [] {};
  };
  // The steps share one scene, so their order matters. The battle's check that the joystick is
  // back counts on the constructor step having hidden it, and the step that destroys the joystick
  // comes after the last check that reads it.
  const Step steps[] = {
      {"1 StartGame", GS::Start, nullptr, [&] { EXPECT_FALSE(startUi->activeSelf()) << "start-phase objects hide"; }},
      {"2 StartConstructor", GS::RunningState, "PlayerController", [&] { EXPECT_FALSE(joy->activeSelf()); }},
      {"3 StartBattle", GS::BuildingState, nullptr,
       [&] {
         EXPECT_TRUE(battleUi->activeSelf());
         EXPECT_TRUE(joy->activeSelf()) << "the joystick comes back for the battle";
         EXPECT_EQ(camerasOn(), (std::vector<bool>{false, false, true}));
         Frames(234);  // 3.9 s
         EXPECT_FALSE(delayed[0]->activeSelf() || delayed[1]->activeSelf());
         // 234 + 12 = 246 frames, or 4.1 s, just past the delay.
         Frames(12);
         EXPECT_TRUE(delayed[0]->activeSelf() && delayed[1]->activeSelf()) << "shown 4 s into the battle";
       }},
      {"4 EndGame", GS::FightingState, "BattleUIController", [&] { EXPECT_FALSE(joy->activeSelf()); }},
      {"4 EndGame without a joystick", GS::FightingState, "BattleUIController", [] {}, [&] { engine.Destroy(*joy); }},
      {"5 ResultScreen", GS::Endgame, "LeaderboardController", [] {}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.label);
    step.before();
    // Sets the starting phase directly, so a step does not depend on where the one before it
    // stopped.
    gc.SetGameState(step.from);
    if (step.missing) {
      try {
        gc.NextGameState();
        ADD_FAILURE() << "expected a missing " << step.missing;
      } catch (const MissingReference& e) {
        EXPECT_TRUE(std::string(e.what()).find(step.missing) != std::string::npos) << e.what();
      }
    } else {
      gc.NextGameState();
    }
    // Holds after a throw as well: the counter moves on before the action fails, so a missing
    // service still leaves the new phase set.
    EXPECT_EQ(static_cast<int>(gc.CurrentGameState()), static_cast<int>(step.from) + 1);
    step.check();
  }
  gc.NextGameState();  // nothing past the results: reported, not a crash
  EXPECT_EQ(static_cast<int>(gc.CurrentGameState()), 5);
  EXPECT_TRUE(log.ContainsSubstring("NextGameState: no phase after 5"));
}

TEST_F(GameControllerTest, TutorialIgnoresTheTemplatesAndNeedsThePlayerInTheScene) {
  LogCapture log(engine.log());
  MakeController({std::make_shared<RunnerTemplate>("Rival")}, true);
  // A first template is normally built in the second frame, so three frames give Rival time to
  // appear if the tutorial still used the list.
  Frames(3);
  EXPECT_EQ(engine.scene().FindObject("Rival"), nullptr);
  EXPECT_TRUE(log.ContainsSubstring("missing reference to PlayerController"));
}
