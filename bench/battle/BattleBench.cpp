// A frame of the robot battle, headless: two robots built from ten parts (each part's capsule
// rides its robot's body), the player's under the bot walking in and tapping, the rival
// pushing and punching without pause, on an arena floor. Health is deep enough that nobody
// is knocked out while measured, so every frame holds the same work.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/common/AllocCounter.h"
#include "bench/common/FrameTiming.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/Fields.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "game/autoplay/BattlePilot.h"
#include "game/autoplay/JoystickFinger.h"
#include "game/battle/BattleUIController.h"
#include "game/battle/RobotController.h"
#include "game/construction/ConstructorManager.h"
#include "game/construction/RobotPartKind.h"
#include "game/core/GameController.h"
#include "game/run/ParticleSpawnerController.h"

namespace {

using namespace eng;
using namespace game;
// A fixed step, so the simulated work does not depend on how long a frame really took.
constexpr float kDt = 1.0f / 60.0f;

// Sets an editor field by its data name, as a scene file does.
template <class T>
void Set(Component& c, const char* field, T value) {
  // The visitor matches by name alone and casts the field's address to T without a check, so T
  // must be exactly the field's type. That is why callers spell out Ref<Image> or
  // std::vector<int>. A name that matches no field changes nothing and reports nothing.
  struct Setter : FieldVisitor {
    const char* name;
    T* value;
    void Visit(const char* n, const FieldInfo& info) override {
      if (std::string(n) == name) *static_cast<T*>(info.ptr) = std::move(*value);
    }
  } s;
  s.name = field;
  s.value = &value;
  c.Fields(s);
}

// A part: its kind, the pickup trigger and the fighting capsule, two variants and the glow.
class PartTemplate : public ObjectTemplate {
 public:
  PartTemplate(int kind, float reach) : kind_(kind), reach_(reach), name_("Part" + std::to_string(kind)) {}
  // Builds the part dormant and returns it that way, leaving the wake-up to the caller.
  SceneObject& Build(Scene& scene, Transform* parent) const override {
    SceneObject& root = scene.CreateDormant(name_, parent);
    // The same layer the arena excludes from colliding with itself, so parts pass through one
    // another.
    root.SetLayer(6);
    if (kind_ == 0) root.AddComponent<HeadComponent>();
    if (kind_ == 1) root.AddComponent<ArmComponent>();
    if (kind_ == 2) root.AddComponent<LegComponent>();
    root.AddComponent<SphereCollider>().SetTrigger(true);
    auto& capsule = root.AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.2f);
    capsule.SetHeight(reach_);
    capsule.SetDirection(Axis::Z);
    // Shifted by half the height so the capsule reaches out from the part's origin rather than
    // straddling it: an arm with reach 1.2 has its centre at 0.6.
    capsule.SetCenter({0, 0, reach_ * 0.5f});
    capsule.SetEnabled(false);
    for (int i = 0; i < 2; ++i) {
      SceneObject& v = scene.CreateDormant("Variant", &root.transform());
      v.AddComponent<MeshRenderer>();
      v.SetActive(false);
    }
    scene.CreateDormant("Glow", &root.transform()).AddComponent<ParticleEffect>();
    return root;
  }
  // The name doubles as the path, so parts of one kind share it: both arms are "Part1".
  const std::string& path() const override { return name_; }

 private:
  int kind_;
  float reach_;
  std::string name_;
};

// The constructor builds the whole scene and plays it past its opening; after that, each Frame()
// is one step of a fight already under way. It keeps a reference to the engine, which must outlive
// it.
class BattleArena {
 public:
  explicit BattleArena(Engine& engine) : engine_(engine) {
    Log::SetEcho(false);
    // A fixed seed, so the random draws start from the same point in each run.
    Random::Seed(3);
    Scene& scene = engine.scene();
    PhysicsWorld::Of(scene).SetLayersCollide(6, 6, false);
    SceneObject& floor = scene.CreateObject("Floor");
    floor.SetLayer(14);
    // Centred at -0.5 with a height of 1, the floor has its top at y = 0. It is 10 deep around z =
    // 200, the line both robots stand on.
    floor.transform().SetPosition({0, -0.5f, 200});
    floor.AddComponent<BoxCollider>().SetSize({30, 1, 10});
    scene.CreateObject("Camera").AddComponent<Camera>();
    SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    scene.CreateObject("Joystick", &canvas.transform()).AddComponent<Joystick>();

    SceneObject& gcObject = scene.CreateDormant("Game");
    game_ = &gcObject.AddComponent<GameController>();
    scene.Wake(gcObject);
    // Kept dormant while its fields are set, so the component already has its panel, image and
    // health when it wakes. The effects object below follows the same order.
    SceneObject& ui = scene.CreateDormant("BattleUI");
    auto& health = ui.AddComponent<BattleUIController>();
    SceneObject& banner = scene.CreateObject("KO");
    Set(health, "_hpPanel", Ref<SceneObject>(scene.CreateObject("Panel")));
    Set(health, "_koImage", Ref<Image>(banner.AddComponent<Image>()));
    // Index 0 is the player and 1 the rival. The benchmark subtracts the remaining health from
    // this same 1000000, so the numbers must change together.
    Set(health, "_maxHP", std::vector<int>{1000000, 1000000});
    Set(health, "_hp", std::vector<int>{1000000, 1000000});
    scene.Wake(ui);
    SceneObject& fxObject = scene.CreateDormant("Effects");
    auto& fx = fxObject.AddComponent<ParticleSpawnerController>();
    Set(fx, "_battleParticleSystems", std::vector<Ref<ParticleEffect>>{scene.CreateObject("Spark").AddComponent<ParticleEffect>()});
    Set(fx, "_deathParticle", Ref<ParticleEffect>(scene.CreateObject("Blast").AddComponent<ParticleEffect>()));
    scene.Wake(fxObject);
    auto& board = scene.CreateObject("Board").AddComponent<ConstructorManager>();
    for (int i = 0; i < 3; ++i) engine.Frame(kDt);
    // Set before the robots are made, so they wake into a fight that is already on.
    game_->SetGameState(GameController::GameState::FightingState);

    const TemplateRef arm = std::make_shared<PartTemplate>(1, 1.2f);
    const TemplateRef leg = std::make_shared<PartTemplate>(2, 0.4f);
    const TemplateRef head = std::make_shared<PartTemplate>(0, 0.4f);
    // The order matches the joint offsets in Robot(): slots 0 and 1 are arms, 2 and 3 legs, 4 the
    // head.
    const TemplateRef layout[] = {arm, arm, leg, leg, head};
    for (int k = 0; k < 5; ++k) board.GetMemedParts()[static_cast<std::size_t>(k)].emplace(layout[k], k, 0);
    SceneObject& battle = scene.CreateDormant("Battle");
    // The player gets an empty pool because its parts are on the board filled above; the rival
    // gets its own list of templates. Both wake together with their parent, once the board is
    // ready.
    Robot(battle, true, -3.0f, {});
    Robot(battle, false, 3.0f, {arm, leg, head});
    scene.Wake(battle);
    // 300 frames, five simulated seconds, all spent before the timed loop starts.
    for (int i = 0; i < 60 * 5; ++i) Frame();  // built, and the camera's opening over
  }

  void Frame() {
    // The pilot moves the finger first, so the engine step that follows can act on it.
    pilot_.Fly(finger_);
    engine_.Frame(kDt);
  }

 private:
  void Robot(SceneObject& battle, bool player, float x, std::vector<TemplateRef> pool) {
    Scene& scene = engine_.scene();
    const Quat pose = Euler(-90.0f, 180.0f, 0.0f);
    SceneObject& root = scene.CreateDormant(player ? "Player" : "Rival", &battle.transform());
    root.SetLayer(13);
    root.transform().SetPositionAndRotation({x, 1.2f, 200}, pose);
    auto& body = root.AddComponent<RigidBody>();
    body.SetDrag(2.0f);
    body.SetFriction(0.0f);
    body.SetInterpolate(true);
    // With rotation and Z locked, a robot can only move along X and Y, which keeps the fight on
    // the z = 200 line.
    body.SetFreeze(kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ | kFreezePositionZ);
    auto& torso = root.AddComponent<CapsuleCollider>();
    torso.SetDirection(Axis::Z);
    SceneObject& frame = scene.CreateDormant("Frame", &root.transform());
    // Cancels the root's rotation, so the joint offsets below read in world directions. With the
    // root at y = 1.2, the head offset of 1.1 lands at 2.3 and the legs at 0.6.
    frame.transform().SetLocalRotation(glm::inverse(pose));
    const Vec3 offsets[] = {{0, 0, 0.4f}, {0, 0, -0.4f}, {0, -0.6f, 0.25f}, {0, -0.6f, -0.25f}, {0, 1.1f, 0}};
    std::vector<Ref<Transform>> joints;
    for (const Vec3& o : offsets) {
      SceneObject& j = scene.CreateDormant("Joint", &frame.transform());
      j.transform().SetLocalPosition(o);
      joints.emplace_back(j.transform());
    }
    auto& robot = root.AddComponent<RobotController>();
    Set(robot, "_joints", joints);
    Set(robot, "IsPlayer", player);
    Set(robot, "_armCurve", Curve({{0, 0, 1, 1}, {1, 1, 1, 1}}));
    // Left unset for the player, whose pool is empty.
    if (!pool.empty()) Set(robot, "_parts", pool);
  }

  Engine& engine_;
  GameController* game_ = nullptr;
  BattlePilot pilot_;
  JoystickFinger finger_;
};

void BM_BattleFrameHeadless(benchmark::State& state) {
  Engine engine;
  // Built once, outside the timed loop, and declared after the engine so that it is destroyed
  // first.
  BattleArena arena(engine);
  std::uint64_t allocs = 0, frames = 0;
  std::vector<double> ms;
  // More room than the 3000 iterations need, so storing a sample never reallocates.
  ms.reserve(4096);
  for (auto _ : state) {
    // The allocation counter is read outside the clock's span, so reading it is not timed. It
    // covers every thread, so allocations made by workers during the frame count too.
    const std::uint64_t a0 = bench::HeapAllocations();
    const auto t0 = std::chrono::steady_clock::now();
    arena.Frame();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    allocs += bench::HeapAllocations() - a0;
    ++frames;
    state.SetIterationTime(s);
    ms.push_back(s * 1000.0);
  }
  bench::ReportFrameQuantiles(state, ms);
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
  // The fight went on while measured: hits landed on both sides.
  if (BattleUIController* health = BattleUIController::Instance()) {
    // This is health lost, not a number of blows: 999940 left gives 60. Health is set when the
    // arena is built, so damage from the five seconds before timing is included.
    state.counters["hits_on_rival"] = 1000000.0 - health->GetHPs()[1];
    state.counters["hits_on_player"] = 1000000.0 - health->GetHPs()[0];
  }
}
// Manual time makes the library use the seconds passed to SetIterationTime. The fixed count, 50
// simulated seconds, also spares it trial runs to choose one, each of which would rebuild the
// arena.
BENCHMARK(BM_BattleFrameHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3000);

}  // namespace
