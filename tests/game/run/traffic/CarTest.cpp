/*
 * Checks the traffic of a run: when waves of cars come, how one car drives and disappears, and
 * what its hit does to a runner. Wave cases hand CarSpawner a list of lanes and a CarTemplate,
 * then read the template's log of built cars. Car cases make a single car through DriveCar and
 * either call its OnTriggerEnter directly or let it drive into a collider. FakeRunner takes the
 * hit and records what the car asked for. Hit sparks go to one particle effect shared by the
 * fixture, so a case that checks them repeatedly has to stop them in between.
 */
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleEffect.h"
#include "engine/tween/Tween.h"
#include "game/core/ParticleSpawnerController.h"
#include "game/run/CarComponent.h"
#include "game/run/CarSpawner.h"
#include "game/run/IDropable.h"
#include "tests/game/run/traffic/TrafficFixture.h"

using namespace traffic_test;
using game::CarComponent;
using game::CarSpawner;

namespace {
// A runner as far as a car cares: it notes every knock-down and whether it was standing.
class FakeRunner : public Behaviour, public game::IDropable {
 public:
  Transform& ObjectTransform() override { return transform(); }
  // Records nothing, so a car that used this short form would fail the cases that count drops.
  void Drop(const Vec3&) override {}
  void Drop(const Vec3& end, float height, float time, bool& wouldDrop) override {
    // Reports the state from before this knock, then stays down: nothing here stands the runner up
    // again, so a second hit yields false but is still recorded.
    wouldDrop = standing;
    standing = false;
    drops.push_back({end, height, time});
  }
  struct Knock {
    Vec3 end;
    float height, time;
  };
  bool standing = true;
  std::vector<Knock> drops;
};

// Opens the car's hit to a direct call, so a case needs no trigger geometry.
class TestCar : public CarComponent {
 public:
  using CarComponent::OnTriggerEnter;
};

// One entry in the template's log. The car is a Ref because it is destroyed at the end of its
// drive and the Ref then tests false; time is the engine clock at the build, so cars built in one
// frame share it.
struct Built {
  double time;
  Ref<SceneObject> car;
  Transform* parent;
};

// The car: the component on the root (and a trigger when asked), three models, all hidden.
class CarTemplate : public ObjectTemplate {
 public:
  explicit CarTemplate(bool trigger = false) : trigger_(trigger) {}
  SceneObject& Build(Scene& scene, Transform* parent) const override {
    // Returned still dormant: components and models are in place before anything wakes the car.
    SceneObject& car = scene.CreateDormant("Car", parent);
    car.AddComponent<TestCar>();
    if (trigger_) {
      auto& box = car.AddComponent<BoxCollider>();
      box.SetSize({2.0f, 1.5f, 1.2f});
      box.SetCenter({0.0f, 0.75f, 0.0f});
      box.SetTrigger(true);
    }
    for (const char* model : {"Van", "Buggy", "Truck"}) scene.CreateDormant(model, &car.transform()).SetActive(false);
    built.push_back({scene.engine()->time().time, car, parent});
    return car;
  }
  const std::string& path() const override { return path_; }

  // Mutable because Build is const yet has to log each car.
  mutable std::vector<Built> built;

 private:
  bool trigger_;
  std::string path_ = "templates/car.json";
};

class CarTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    auto& effects = engine.scene().CreateObject("Effects").AddComponent<game::ParticleSpawnerController>();
    // Dormant until playOnAwake is off, so the effect is silent after waking and isPlaying later
    // proves that a hit started it.
    SceneObject& sparkObject = engine.scene().CreateDormant("Sparks");
    spark = &sparkObject.AddComponent<ParticleEffect>();
    spark->playOnAwake = false;
    engine.scene().Wake(sparkObject);
    SetField(effects, "_battleParticleSystems", std::vector<Ref<ParticleEffect>>{spark});
  }
  SceneObject& Lane(const char* name, const Vec3& at, float yaw) {
    SceneObject& p = engine.scene().CreateObject(name);
    p.transform().SetPositionAndRotation(at, Euler(0.0f, yaw, 0.0f));
    return p;
  }
  // Places one car without a spawner, so Init is called here by hand. The template lives only for
  // the Instantiate statement and its log goes with it; use a named template where the log
  // matters.
  TestCar& DriveCar(const Vec3& at, float yaw, bool trigger = false) {
    SceneObject& car = Instantiate(engine, *std::make_shared<CarTemplate>(trigger), at, Euler(0.0f, yaw, 0.0f));
    auto& c = *car.GetComponent<TestCar>();
    c.Init();
    return c;
  }
  FakeRunner& Runner(const char* name, const Vec3& at) {
    SceneObject& o = engine.scene().CreateObject(name);
    o.transform().SetPosition(at);
    auto& collider = o.AddComponent<CapsuleCollider>();
    collider.SetCenter({0.0f, 1.0f, 0.0f});
    // The car template adds no rigid body, so the runner brings the only one of the pair,
    // kinematic so that physics does not push it about.
    auto& body = o.AddComponent<RigidBody>();
    body.SetKinematic(true);
    return o.AddComponent<FakeRunner>();
  }
  static int ShownModels(const CarComponent& car) {
    int shown = 0;
    for (Transform* child : car.transform().children()) shown += child->object().activeSelf();
    return shown;
  }

  ParticleEffect* spark = nullptr;
};
}  // namespace

TEST_F(CarTest, WavesComeEveryTwoToFiveSecondsAndGiveEachLaneACarInAboutHalfOfThem) {
  engine.SeedRandom(7);
  LogCapture log(engine.log());
  auto car = std::make_shared<CarTemplate>();
  auto& spawner = engine.scene().CreateObject("Cars").AddComponent<CarSpawner>();
  // Twenty lanes, so no wave is without a car; an empty slot is drawn for and skipped.
  std::vector<Ref<Transform>> lanes;
  // With even odds a wave leaves all twenty lanes empty about once in a million, so grouping cars
  // by build time finds practically every wave.
  for (int i = 0; i < 20; ++i)
    lanes.push_back(Lane("lane", {-20.0f, 0.0f, 2.0f * i}, i % 2 ? 90.0f : -90.0f).transform());
  lanes.insert(lanes.begin() + 3, Ref<Transform>());
  SetField(spawner, "_spawnPoints", lanes);
  SetField(spawner, "_carPrefab", TemplateRef(car));

  constexpr float dt = 0.05f;
  spawner.InitSpawner();
  std::size_t checked = 0;
  for (int frame = 0; frame < 4800; ++frame) {  // four minutes
    Frames(1, dt);
    // A new car sits on its lane's pose, one frame of driving along the lane's forward.
    for (; checked < car->built.size(); ++checked) {
      // Each car is looked at once, in the frame it was built, when it has driven 4 * 0.05 = 0.2
      // units.
      const Built& b = car->built[checked];
      ASSERT_TRUE(b.car);
      Transform& t = b.car->transform();
      ASSERT_EQ(t.parent(), b.parent) << "a car drives under its lane";
      EXPECT_LT(glm::length(t.position() - (b.parent->position() + b.parent->forward() * (4.0f * dt))), 1e-3f);
      // The absolute value is needed because q and -q are the same rotation.
      EXPECT_GT(std::abs(glm::dot(t.rotation(), b.parent->rotation())), 0.9999f);
      EXPECT_EQ(ShownModels(*b.car->GetComponent<CarComponent>()), 1);
    }
  }

  std::map<double, std::vector<Transform*>> waves;
  // An exact double works as the key because cars of one wave read the same clock value in the
  // same frame.
  for (const Built& b : car->built) waves[b.time].push_back(b.parent);
  // Even if every wait took 5.05 s, 240 s would hold 47 waves.
  ASSERT_GT(waves.size(), 40u);
  EXPECT_GE(waves.begin()->first, 2.0);
  EXPECT_LE(waves.begin()->first, 5.0 + dt) << "the first wave comes 2 to 5 s after the run starts";
  // Starting from zero makes the first wait count as a gap like the others.
  double last = 0.0, shortest = 99.0, longest = 0.0;
  for (const auto& [time, cars] : waves) {
    shortest = std::min(shortest, time - last);
    longest = std::max(longest, time - last);
    last = time;
  }
  EXPECT_GE(shortest, 2.0 - 1e-6);
  // A wait can only end on a frame, so it may run up to one dt past 5 s.
  EXPECT_LE(longest, 5.0 + dt + 1e-6);
  EXPECT_LT(shortest, 3.0) << "the waits are drawn, not fixed";
  EXPECT_GT(longest, 4.0);
  // The empty slot is left out of the divisor: 68 waves, for instance, make 1360 draws over twenty
  // lanes.
  const double share = static_cast<double>(car->built.size()) / (20.0 * static_cast<double>(waves.size()));
  EXPECT_NEAR(share, 0.5, 0.1) << "a lane gets a car in about half of the waves";
  for (const Ref<Transform>& lane : lanes) {
    if (!lane) continue;
    const auto n =
        std::count_if(car->built.begin(), car->built.end(), [&](const Built& b) { return b.parent == lane.Get(); });
    // Looser than the overall share because one lane has only one draw per wave; at 68 waves 0.25
    // is about four standard deviations.
    EXPECT_NEAR(static_cast<double>(n) / static_cast<double>(waves.size()), 0.5, 0.25);
  }
  // The empty slot must be skipped quietly, without an error in the log.
  for (const LogLine& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST_F(CarTest, WavesEndOnceTheRunIsOverButCarsOnTheRoadFinishTheirDrive) {
  auto car = std::make_shared<CarTemplate>();
  auto& spawner = engine.scene().CreateObject("Cars").AddComponent<CarSpawner>();
  std::vector<Ref<Transform>> lanes;
  for (int i = 0; i < 12; ++i) lanes.push_back(Lane("lane", {0.0f, 0.0f, 3.0f * i}, 90.0f).transform());
  SetField(spawner, "_spawnPoints", lanes);
  SetField(spawner, "_carPrefab", TemplateRef(car));

  game->SetGameState(game::GameController::GameState::Start);
  spawner.InitSpawner();
  // InitSpawner looks at the phase at once and starts no routine here, so it has to be called
  // again when the run begins.
  EXPECT_EQ(spawner.RunningRoutineCount(), 0u) << "no waves before the run";

  game->SetGameState(game::GameController::GameState::RunningState);
  spawner.InitSpawner();
  while (car->built.empty()) Frames(1, 0.05f);
  Ref<SceneObject> driving = car->built.front().car;
  game->SetGameState(game::GameController::GameState::BuildingState);
  // The wave being waited for still comes; the routine ends when it looks at the phase next.
  Frames(101, 0.05f);
  EXPECT_EQ(spawner.RunningRoutineCount(), 0u);
  const std::size_t spawned = car->built.size();
  // Ten more seconds is twice the longest wait, so a routine still alive would have spawned again.
  // It also carries the first car past the end of its drive.
  Frames(200, 0.05f);
  EXPECT_EQ(car->built.size(), spawned);
  EXPECT_FALSE(driving) << "the first car finished its ten-second drive";
}

TEST_F(CarTest, ACarShowsOneOfItsModelsDrivesFortyUnitsInTenSecondsAndThenIsGone) {
  std::vector<int> picked(3, 0);
  for (int i = 0; i < 30; ++i) {
    TestCar& car = DriveCar({0, 0, 0}, 0.0f);
    ASSERT_EQ(ShownModels(car), 1);
    ASSERT_NE(car.ActiveMesh(), nullptr);
    EXPECT_TRUE(car.ActiveMesh()->object().activeSelf());
    // The sibling index serves as the model number, 0 to 2, which holds only while the models are
    // the car's only children.
    ++picked[static_cast<std::size_t>(car.ActiveMesh()->GetSiblingIndex())];
    Destroy(car.object());
  }
  // With even odds, a given model is missed in all 30 draws about five times in a million.
  EXPECT_TRUE(std::all_of(picked.begin(), picked.end(), [](int n) { return n > 0; })) << "any model may be drawn";

  Ref<SceneObject> car(DriveCar({-20, 0, 3}, 90.0f).object());  // heading +x
  // 100 frames of 0.05 s are 5 s, half the drive: from x -20 to x 0.
  Frames(100, 0.05f);
  ASSERT_TRUE(car);
  EXPECT_LT(glm::length(car->transform().position() - Vec3(0, 0, 3)), 1e-3f) << "4 units a second, linear";
  Frames(99, 0.05f);
  ASSERT_TRUE(car) << "still driving at 9.95 s";
  EXPECT_LT(glm::length(car->transform().position() - Vec3(19.8f, 0, 3)), 1e-3f);
  // Two frames rather than one, so that rounding in the summed frame times cannot leave the drive
  // just short of 10 s.
  Frames(2, 0.05f);
  EXPECT_FALSE(car) << "destroyed at the end of its drive";
}

// Calls the hit directly and reads the result before any frame runs, so the scale seen is the
// squash's starting value. The car stands half a unit off in x, which would show up in the end
// point if the throw followed the line between the two. For a runner at (2, 1, 0.3) the end is (2,
// 0, 5.3).
TEST_F(CarTest, AHitThrowsTheRunnerFiveUnitsAlongWorldZAndSquashesTheCarOnlyWhenTheRunnerWasStanding) {
  struct Case {
    const char* label;
    float runnerZ;  // the car is at z 0
    bool standing;
    float endZ;
    bool squash;
  };
  const Case cases[] = {
      {"standing, ahead in z", 0.3f, true, 5.3f, true},
      {"standing, behind in z", -0.3f, true, -5.3f, true},
      {"standing, level in z goes to -z", 0.0f, true, -5.0f, true},
      {"already down", 0.3f, false, 5.3f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Heading +x or -x, the throw is the same: it is along world z only.
    for (float yaw : {90.0f, -90.0f}) {
      TestCar& car = DriveCar({1.5f, 0, 0}, yaw);
      FakeRunner& runner = Runner("runner", {2.0f, 1.0f, c.runnerZ});
      runner.standing = c.standing;
      car.OnTriggerEnter(*runner.GetComponent<Collider>());
      ASSERT_EQ(runner.drops.size(), 1u);
      const FakeRunner::Knock& k = runner.drops[0];
      EXPECT_FLOAT_EQ(k.end.x, 2.0f);
      EXPECT_FLOAT_EQ(k.end.y, 0.0f) << "the end point is on the floor";
      EXPECT_FLOAT_EQ(k.end.z, c.endZ);
      EXPECT_FLOAT_EQ(k.height, 4.0f);
      EXPECT_FLOAT_EQ(k.time, 1.0f);
      EXPECT_EQ(car.ActiveMesh()->localScale(), Vec3(c.squash ? 0.9f : 1.0f));
      EXPECT_TRUE(spark->isPlaying()) << "sparks fly whether or not the runner was standing";
      EXPECT_EQ(spark->transform().position(), runner.transform().position());
      // Without this the next pass would find the sparks of this hit still playing.
      spark->Stop(true);
      Destroy(car.object());
      Destroy(runner.object());
    }
  }
}

TEST_F(CarTest, APartInTheRoadIsLeftAlone) {
  TestCar& car = DriveCar({0, 0, 0}, 90.0f);
  // The object has a trigger collider but no IDropable, so the hit has nobody to knock down and
  // must pass without a log line.
  SceneObject& part = engine.scene().CreateObject("Head");
  part.SetLayer(6);
  part.AddComponent<SphereCollider>().SetTrigger(true);
  LogCapture log(engine.log());
  car.OnTriggerEnter(*part.GetComponent<Collider>());
  EXPECT_EQ(part.transform().position(), Vec3(0.0f));
  EXPECT_EQ(car.ActiveMesh()->localScale(), Vec3(1.0f));
  EXPECT_FALSE(spark->isPlaying());
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(CarTest, ASecondStandingRunnerRestartsTheSquashFromItsStart) {
  TestCar& car = DriveCar({0, 0, 0}, 90.0f);
  FakeRunner& first = Runner("first", {0.5f, 0, 0.2f});
  FakeRunner& second = Runner("second", {0.8f, 0, -0.2f});
  Transform& model = *car.ActiveMesh();
  auto& tweens = engine.System<TweenSystem>();

  car.OnTriggerEnter(*first.GetComponent<Collider>());
  // Taken as the baseline instead of a fixed number, so the check below compares like with like.
  const std::size_t running = tweens.activeCount();  // the drive and one squash
  Frames(12);
  ASSERT_NE(model.localScale(), Vec3(0.9f)) << "the first squash is under way";
  car.OnTriggerEnter(*second.GetComponent<Collider>());
  EXPECT_EQ(model.localScale(), Vec3(0.9f));
  Frames(1);
  EXPECT_EQ(tweens.activeCount(), running) << "the first squash was replaced, not stacked";
  // Counted from the second hit: 1 + 45 frames at 60 a second. The model must be back at exactly
  // full size by then.
  Frames(45);  // 0.77 s
  EXPECT_EQ(model.localScale(), Vec3(1.0f));
  car.OnTriggerEnter(*second.GetComponent<Collider>());  // down already: no squash
  EXPECT_EQ(model.localScale(), Vec3(1.0f));
  // The knock itself is still passed on to a runner that is down; only the squash depends on it
  // standing.
  EXPECT_EQ(second.drops.size(), 2u);
}

TEST_F(CarTest, ACarDrivingIntoAStandingRunnerKnocksItOnceThroughItsTrigger) {
  FakeRunner& runner = Runner("runner", {0, 0, 0.4f});
  Ref<SceneObject> car(DriveCar({-6, 0, 0}, 90.0f, /*trigger=*/true).object());
  // At 4 units a second the car's centre covers the 6 units in 90 frames, so 150 leaves room and
  // still ends the loop if the trigger never fires.
  for (int i = 0; i < 150 && runner.drops.empty(); ++i) Frames(1);
  ASSERT_EQ(runner.drops.size(), 1u) << "the trigger reached the runner";
  EXPECT_FLOAT_EQ(runner.drops[0].end.z, 5.4f);
  // One second is 4 more units, enough for the 1.2-unit-long box to clear the runner's centre and
  // for the squash to finish.
  Frames(60);  // drives on through it
  EXPECT_EQ(runner.drops.size(), 1u) << "one entry, one knock";
  ASSERT_TRUE(car);
  EXPECT_EQ(car->GetComponent<CarComponent>()->ActiveMesh()->localScale(), Vec3(1.0f)) << "the squash has settled";
}
