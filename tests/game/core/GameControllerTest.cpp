#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "game/core/GameController.h"
#include "game/core/IInitializable.h"

using namespace eng;
using namespace game;

namespace {
// Stands in for a runner: notes the frame it was initialised in and whether it had started.
class FakeRunner : public Behaviour, public IInitializable {
 public:
  void Init() override {
    initFrame = Engine::Get().time().frameCount;
    startedBeforeInit = IsStarted();
  }
  std::int64_t initFrame = -1;
  bool startedBeforeInit = false;
};

class RunnerTemplate : public ObjectTemplate {
 public:
  explicit RunnerTemplate(std::string name, bool initializable = true) : name_(std::move(name)), init_(initializable) {}
  SceneObject& Build(Scene& scene, Transform* parent) const override {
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
  void SetUp() override { Log::SetEcho(false); }

  GameController& MakeController(std::vector<TemplateRef> templates, bool tutorial = false) {
    SceneObject& o = engine.scene().CreateDormant("GameController");
    auto& gc = o.AddComponent<GameController>();
    joy = &engine.scene().CreateObject("Joystick");
    startUi = &engine.scene().CreateObject("StartUI");
    FieldSetter set;
    set.f = [&](const char* name, const FieldInfo& info) {
      const std::string n = name;
      if (n == "_objectsToSpawn") *static_cast<std::vector<TemplateRef>*>(info.ptr) = templates;
      if (n == "_joy") *static_cast<Ref<SceneObject>*>(info.ptr) = joy;
      if (n == "_disableOnRun") *static_cast<std::vector<Ref<SceneObject>>*>(info.ptr) = {startUi};
      if (n == "IsTutorial") *static_cast<bool*>(info.ptr) = tutorial;
    };
    gc.Fields(set);
    engine.scene().Wake(o);
    return gc;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60.0f);
  }

  Engine engine;
  SceneObject* joy = nullptr;
  SceneObject* startUi = nullptr;
};
}  // namespace

TEST_F(GameControllerTest, OpeningCreatesOneRunnerPerFrameInOrderAndInitialisesEachBeforeItsFirstFrame) {
  engine.time().timeScale = 0.25f;
  GameController& gc = MakeController({std::make_shared<RunnerTemplate>("Player"), std::make_shared<RunnerTemplate>("Rival1"),
                                       std::make_shared<RunnerTemplate>("Rival2")});
  EXPECT_FLOAT_EQ(engine.time().timeScale, 1.0f) << "creation sets normal speed";
  Frames(1);  // first activation: the routine waits one frame
  EXPECT_TRUE(gc.GameLoopMethods().empty());
  Frames(3);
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
  LogCapture log;
  MakeController({std::make_shared<RunnerTemplate>("Broken", false), std::make_shared<RunnerTemplate>("Never")});
  Frames(4);
  EXPECT_TRUE(log.ContainsSubstring("template Broken has no IInitializable on its root"));
  EXPECT_EQ(engine.scene().FindObject("Never"), nullptr);
}

TEST_F(GameControllerTest, PhaseActionsRunInOrderAndTheCounterStopsAtTheResults) {
  LogCapture log;
  GameController& gc = MakeController({});
  Frames(2);
  gc.GameLoopMethods()[0]();
  EXPECT_TRUE(log.Contains("empty method"));

  gc.NextGameState();  // Start -> RunningState: StartGame
  EXPECT_EQ(gc.CurrentGameState(), GameController::GameState::RunningState);
  EXPECT_FALSE(startUi->activeSelf()) << "start-phase objects hide";

  // The construction needs the player's runner and the board: a scene without them fails
  // at that step, after the steps before it ran.
  EXPECT_THROW(gc.NextGameState(), MissingReference);
  EXPECT_EQ(gc.CurrentGameState(), GameController::GameState::BuildingState);
  EXPECT_FALSE(joy->activeSelf());

  gc.SetGameState(GameController::GameState::Endgame);
  EXPECT_THROW(gc.NextGameState(), MissingReference) << "-> 5: the leaderboard is missing here";
  EXPECT_EQ(static_cast<int>(gc.CurrentGameState()), 5);
  gc.NextGameState();  // nothing past the results: reported, not a crash
  EXPECT_EQ(static_cast<int>(gc.CurrentGameState()), 5);
  EXPECT_TRUE(log.ContainsSubstring("NextGameState: no phase after 5"));
}

TEST_F(GameControllerTest, TutorialIgnoresTheTemplatesAndNeedsThePlayerInTheScene) {
  LogCapture log;
  MakeController({std::make_shared<RunnerTemplate>("Rival")}, true);
  Frames(3);
  EXPECT_EQ(engine.scene().FindObject("Rival"), nullptr);
  EXPECT_TRUE(log.ContainsSubstring("missing reference to PlayerController"));
}
