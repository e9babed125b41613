/*
 * Builds a small playable scene in code and lets the bot run it, to check that it gets round a
 * wall and past a moving car by stick input. Each test calls Build first, which sets up floor,
 * stick, camera, game phase and runner and starts the bot, and then adds its own part and
 * obstacle. From there it only steps frames of 1/60 s and reads the runner and the stick. The
 * stick and player pointers are null until Build has run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/data/Fields.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavWalkable.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiRect.h"
#include "game/autoplay/Autoplay.h"
#include "game/autoplay/StickSpace.h"
#include "game/core/GameController.h"
#include "game/core/ParticleSpawnerController.h"
#include "game/run/CarComponent.h"
#include "game/run/IDropable.h"
#include "game/run/PartComponent.h"
#include "game/run/PartContainerComponent.h"
#include "game/run/PlayerController.h"
#include "tests/common/GameEngine.h"
#include "tests/common/SetField.h"

using namespace eng;
using namespace game;

namespace {
constexpr float kCameraYaw = 90.0f;  // the camera looks along +x: stick up runs along +x

using test_support::FieldSetter;

// Something in the road that notes when it is knocked over.
class Dummy : public Behaviour, public IDropable {
 public:
  Transform& ObjectTransform() override { return transform(); }
  void Drop(const Vec3&) override {}
  // Gives true for the first hit only: dropped is set right after, so a second hit gets false.
  void Drop(const Vec3&, float, float, bool& wouldDrop) override {
    wouldDrop = !dropped;
    dropped = true;
  }
  bool dropped = false;
};

void Solid(SceneObject& o) {
  o.AddComponent<RigidBody>().SetKinematic(true);
  auto& capsule = o.AddComponent<CapsuleCollider>();
  capsule.SetRadius(0.4f);
  capsule.SetCenter({0, 0.9f, 0});
}

// A 24 x 24 floor, the stick over the lower half of a 540x960 screen, a camera turned to
// look along +x, the phase controller with the player's spawn point, the effects a car
// hit plays, the player's runner and the bot. The run starts with the bot's first push.
class BotRunTest : public ::testing::Test {
 protected:
  void SetUp() override { engine.log().SetEcho(false); }

  // spawnAt goes to the spawn point the game controller holds; the runner object itself is created
  // at the origin.
  void Build(Vec3 spawnAt) {
    engine.screen() = Screen{540, 960, 1.0f};
    SceneObject& floor = engine.scene().CreateObject("floor");
    // Half the 0.2 thickness below zero, so the top of the floor lies at y = 0.
    floor.transform().SetPosition({0, -0.1f, 0});
    floor.AddComponent<NavWalkable>().SetSize({24, 0.2f, 24});

    SceneObject& canvas = engine.scene().CreateObject("canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& stickObject = engine.scene().CreateObject("stick", &canvas.transform());
    UiRect& area = stickObject.AddComponent<UiRect>();
    area.SetAnchors({0, 0}, {1, 0.5f});
    area.SetSize({0, 0});
    stick = &stickObject.AddComponent<Joystick>();

    SceneObject& camera = engine.scene().CreateObject("camera");
    camera.AddComponent<Camera>();
    camera.transform().SetRotation(Euler(52, kCameraYaw, 0));

    SceneObject& spawn = engine.scene().CreateObject("spawn");
    spawn.transform().SetPosition(spawnAt);
    // Created dormant so that the spawn points are filled in before the controller wakes.
    SceneObject& gc = engine.scene().CreateDormant("game");
    gc.AddComponent<GameController>().EnemySpawnPoints = {&spawn.transform()};
    engine.scene().Wake(gc);

    SceneObject& effects = engine.scene().CreateObject("effects");
    ParticleEffect& spark = engine.scene().CreateObject("spark", &effects.transform()).AddComponent<ParticleEffect>();
    // Fills the field by name through Fields. The pointer comes untyped, so the cast has to match
    // the field's real type.
    FieldSetter sparks([&](const std::string& n, const FieldInfo& info) {
      if (n == "_battleParticleSystems") *static_cast<std::vector<Ref<ParticleEffect>>*>(info.ptr) = {&spark};
    });
    effects.AddComponent<ParticleSpawnerController>().Fields(sparks);

    SceneObject& runner = engine.scene().CreateObject("player");
    runner.AddComponent<NavAgent>().SetRadius(0.4f);
    Solid(runner);
    player = &runner.AddComponent<PlayerController>();
    SceneObject& model = engine.scene().CreateObject("model", &runner.transform());
    model.AddComponent<Animator>();
    SceneObject& hand = engine.scene().CreateObject("hand", &model.transform());
    FieldSetter handField([&](const std::string& n, const FieldInfo& info) {
      if (n == "_hand") *static_cast<Ref<Transform>*>(info.ptr) = &hand.transform();
    });
    engine.scene().CreateObject("spot", &runner.transform()).AddComponent<PartContainerComponent>().Fields(handField);

    Autoplay::Begin(engine);
    Frame();
    player->Init();
  }
  SceneObject& Part(Vec3 at) {
    SceneObject& o = engine.scene().CreateObject("part");
    o.transform().SetPosition(at);
    o.AddComponent<PartComponent>();
    return o;
  }
  void Frame() { engine.Frame(1.0f / 60.0f); }
  Vec3 RunnerAt() const { return player->transform().position(); }
  // Leaves height out: a part at y = 0.5 straight above the runner's position counts as distance
  // 0.
  static float FlatDistance(Vec3 a, Vec3 b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

  test_support::GameEngine engine;
  Joystick* stick = nullptr;
  PlayerController* player = nullptr;
};
}  // namespace

TEST_F(BotRunTest, StartsTheRunAndRunsAroundAWallToThePartOnTheStickAlone) {
  Build({0, 0, -7});
  // The wall covers x from -7 to 7 and z from -0.5 to 0.5, while the floor reaches x = 12 on both
  // sides. The straight way is shut and 5 units stay open at each end.
  engine.scene().CreateObject("wall").AddComponent<NavObstacle>().SetSize({14, 2, 1});
  const Vec3 part = Part({0, 0.5f, 7}).transform().position();
  GameController& gc = *GameController::Instance(engine);

  float widest = 0.0f, closest = 1e9f;
  int frames = 0, checked = 0;
  for (; frames < 600 && closest > 0.6f; ++frames) {
    Frame();
    const Vec3 at = RunnerAt();
    widest = std::max(widest, std::abs(at.x));
    closest = std::min(closest, FlatDistance(at, part));
    const Vec2 read = stick->Direction();
    EXPECT_TRUE(read == Vec2(0.0f) || glm::length(read) >= stick->deadZone()) << "frame " << frames;
    // Past the wall the part is in plain sight: the stick reads the way to it, camera-relative.
    if (at.z > 2.0f && FlatDistance(at, part) > 1.5f) {
      const Vec3 runs = StickToWorld(read, kCameraYaw);
      const Vec3 toPart = glm::normalize(Vec3(part.x - at.x, 0, part.z - at.z));
      // Between unit vectors a dot product of 0.98 allows an angle of about 11 degrees.
      EXPECT_GT(glm::dot(runs, toPart), 0.98f) << "frame " << frames << " at " << at.x << ", " << at.z;
      ++checked;
    }
  }
  EXPECT_EQ(gc.CurrentGameState(), GameController::GameState::RunningState) << "the first push started the run";
  EXPECT_LT(closest, 0.6f) << "reached the part in " << frames << " frames";
  EXPECT_GT(widest, 7.0f) << "went round the wall's end";
  // Without this count the direction check above could pass by never having run.
  EXPECT_GT(checked, 10);
  EXPECT_FALSE(player->IsFallen());
}

TEST_F(BotRunTest, WaitsForACarCrossingItsWayAndCrossesBehindIt) {
  Build({0, 0, -4});
  const Vec3 part = Part({0, 0.5f, 5}).transform().position();
  // A lane along x through z = 0: the car comes from the left as the run starts, and would
  // meet a runner that ran straight on; a dummy further down the lane shows it hits.
  SceneObject& car = engine.scene().CreateObject("car");
  // Turned by 90 degrees, the 2 x 4 trigger box lies lengthwise along x: it starts over x from -8
  // to -4 and covers z from -1 to 1.
  car.transform().SetPositionAndRotation({-6, 0, 0}, Euler(0, 90, 0));
  engine.scene().CreateObject("model", &car.transform()).SetActive(false);
  auto& trigger = car.AddComponent<BoxCollider>();
  trigger.SetSize({2, 1.5f, 4});
  trigger.SetCenter({0, 0.75f, 0});
  trigger.SetTrigger(true);
  car.AddComponent<CarComponent>().Init();
  SceneObject& dummyObject = engine.scene().CreateObject("dummy");
  // Beyond the crossing at x = 0, so the car has to pass the runner's way before it reaches the
  // dummy.
  dummyObject.transform().SetPosition({9, 0, 0});
  Solid(dummyObject);
  Dummy& dummy = dummyObject.AddComponent<Dummy>();

  float closest = 1e9f;
  int waited = 0;
  // Goes on after the part is reached until the dummy is hit too, for at most 480 frames or eight
  // seconds.
  for (int frames = 0; frames < 480 && (closest > 0.6f || !dummy.dropped); ++frames) {
    Frame();
    closest = std::min(closest, FlatDistance(RunnerAt(), part));
    // Counts frames with the finger down, no push, and the runner still short of the lane's edge
    // at z = -1. A fresh press also reads zero for a frame, so a count of one or two would not
    // show waiting.
    if (stick->held() && stick->Direction() == Vec2(0.0f) && RunnerAt().z < -1.0f) ++waited;
    ASSERT_FALSE(player->IsFallen()) << "hit by the car at frame " << frames;
  }
  EXPECT_TRUE(dummy.dropped) << "the car hits what stands in its lane";
  EXPECT_GT(waited, 20) << "held the stick still at the kerb while the car went by";
  EXPECT_LT(closest, 0.6f) << "then crossed to the part";
}
