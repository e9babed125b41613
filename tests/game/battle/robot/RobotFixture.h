#pragma once
// A small battle arena for the fighting robots: a floor on the arena's layer, the services a
// fight calls (phase, health, effects, the board's layout) and two robots laid out the way
// the robot templates are: the root stood upright by its pose, a body collider of its own,
// and under it a frame holding the five joints. The frame cancels the root's pose, so joint
// offsets here read in world axes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/input/Input.h"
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
#include "game/battle/BattleUIController.h"
#include "game/battle/RobotController.h"
#include "game/construction/ConstructorManager.h"
#include "game/core/GameController.h"
#include "game/core/Layers.h"
#include "game/core/ParticleSpawnerController.h"
#include "game/core/RobotPartKind.h"
#include "tests/common/GameEngine.h"
#include "tests/common/NearlyEqual.h"
#include "tests/common/SetField.h"

namespace robot_test {

using namespace eng;
using namespace game;
using GS = GameController::GameState;
using test_support::SetField;

inline constexpr int kPartLayer = game::layers::kParts;
inline constexpr int kRobotLayer = 13;
inline constexpr int kArenaLayer = 14;

enum class Kind { Head, Arm, Leg };

// A part as the part templates lay it out: its kind on the root, the pickup trigger and the
// solid capsule (off until the battle) there too, two hidden variants with a mesh each and
// the glow last. The capsule runs from the joint along the part's local z: a fist `reach` away.
class PartTemplate : public ObjectTemplate {
 public:
  PartTemplate(Kind kind, float reach) : kind_(kind), reach_(reach) {
    name_ = kind == Kind::Head ? "Head" : kind == Kind::Arm ? "Arm" : "Leg";
  }
  SceneObject& Build(Scene& scene, Transform* parent) const override {
    SceneObject& root = scene.CreateDormant(name_, parent);
    root.SetLayer(kPartLayer);
    if (kind_ == Kind::Head) root.AddComponent<HeadComponent>();
    if (kind_ == Kind::Arm) root.AddComponent<ArmComponent>();
    if (kind_ == Kind::Leg) root.AddComponent<LegComponent>();
    auto& pickup = root.AddComponent<SphereCollider>();
    pickup.SetTrigger(true);
    pickup.SetRadius(0.2f);
    auto& fist = root.AddComponent<CapsuleCollider>();
    fist.SetRadius(0.2f);
    fist.SetHeight(reach_);
    fist.SetDirection(Axis::Z);
    fist.SetCenter({0.0f, 0.0f, reach_ * 0.5f});
    fist.SetEnabled(false);
    for (int i = 0; i < 2; ++i) {
      SceneObject& v = scene.CreateDormant("Variant" + std::to_string(i), &root.transform());
      v.AddComponent<MeshRenderer>();
      v.SetActive(false);
    }
    scene.CreateDormant("Glow", &root.transform()).AddComponent<ParticleEffect>();
    return root;
  }
  const std::string& path() const override { return name_; }

 private:
  Kind kind_;
  float reach_;
  std::string name_;
};

inline TemplateRef PartOf(Kind kind, float reach = 0.4f) { return std::make_shared<PartTemplate>(kind, reach); }

using testcommon::ExpectNear;
using testcommon::SameRotation;

struct RobotSetup {
  bool player = true;
  float x = 0.0f;
  float armReach = 1.2f;
  float mass = 1.0f;
  float drag = 2.0f;
  std::vector<TemplateRef> pool;  // the rival's parts
  // The shoulders along the battle axis, arm 0 on the side towards the opponent, as the robot
  // templates stand them; else to either side in z, both as near.
  bool sideOn = false;
};

class RobotTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;
  static constexpr float kStep = 0.02f;
  static constexpr float kRootHeight = 1.2f;  // the body capsule rests on the floor from here
  static constexpr float kShoulder = 0.4f;    // arm joints sit this far to either side in z

  void SetUp() override {
    engine.log().SetEcho(false);
    engine.time().fixedDeltaTime = kStep;
    PhysicsWorld::Of(engine.scene()).SetLayersCollide(kPartLayer, kPartLayer, false);
    SceneObject& floor = engine.scene().CreateObject("Floor");
    floor.SetLayer(kArenaLayer);
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().SetSize({40, 1, 40});
    engine.scene().CreateObject("Camera").AddComponent<Camera>();
    SceneObject& canvas = engine.scene().CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    joystick = &engine.scene().CreateObject("Joystick", &canvas.transform()).AddComponent<Joystick>();
  }

  // The phase service, fighting already (the robots' contacts count only then).
  GameController& MakeController(GS state = GS::FightingState) {
    SceneObject& o = engine.scene().CreateDormant("GameController");
    game = &o.AddComponent<GameController>();
    engine.scene().Wake(o);
    Frames(2);
    game->SetGameState(state);
    return *game;
  }
  // Health with `player` and `rival` hit points (each its own maximum), a panel and banner.
  BattleUIController& MakeHealth(int player, int rival) {
    SceneObject& o = engine.scene().CreateDormant("BattleUI");
    health = &o.AddComponent<BattleUIController>();
    SceneObject& panel = engine.scene().CreateObject("HpPanel");
    SceneObject& banner = engine.scene().CreateObject("KO");
    banner.SetActive(false);
    SetField(*health, "_hpPanel", Ref<SceneObject>(panel));
    SetField(*health, "_koImage", Ref<Image>(banner.AddComponent<Image>()));
    SetField(*health, "_maxHP", std::vector<int>{player, rival});
    SetField(*health, "_hp", std::vector<int>{player, rival});
    engine.scene().Wake(o);
    return *health;
  }
  ParticleSpawnerController& MakeEffects() {
    SceneObject& o = engine.scene().CreateDormant("Effects");
    auto& fx = o.AddComponent<ParticleSpawnerController>();
    spark = &engine.scene().CreateObject("Spark").AddComponent<ParticleEffect>();
    blast = &engine.scene().CreateObject("Blast").AddComponent<ParticleEffect>();
    SetField(fx, "_battleParticleSystems", std::vector<Ref<ParticleEffect>>{spark});
    SetField(fx, "_deathParticle", Ref<ParticleEffect>(blast));
    engine.scene().Wake(o);
    return fx;
  }
  // The board with its layout filled: slot k holds `layout[k]` with mesh variant `mesh[k]`.
  ConstructorManager& MakeBoard(const std::vector<TemplateRef>& layout, const std::vector<int>& mesh) {
    board = &engine.scene().CreateObject("Board").AddComponent<ConstructorManager>();
    Frames(1);  // its first activation makes the layout empty
    for (std::size_t k = 0; k < layout.size(); ++k)
      board->GetMemedParts()[k].emplace(layout[k], static_cast<int>(k), mesh[k]);
    return *board;
  }
  // Every service a fight calls, with 3 hit points a side, and the board's layout of plain
  // parts: arms on the arm joints, legs on the leg joints, a head on the head joint.
  void MakeServices(int playerHp = 3, int rivalHp = 3, GS state = GS::FightingState, float armReach = 1.2f) {
    MakeController(state);
    MakeHealth(playerHp, rivalHp);
    MakeEffects();
    MakeBoard({PartOf(Kind::Arm, armReach), PartOf(Kind::Arm, armReach), PartOf(Kind::Leg), PartOf(Kind::Leg),
               PartOf(Kind::Head)},
              {0, 1, 0, 1, 0});
  }

  // A robot root, hidden until Show (as the battle objects are until the battle).
  RobotController& MakeRobot(const RobotSetup& setup) {
    SceneObject& root = engine.scene().CreateDormant(setup.player ? "PlayerRobot" : "RivalRobot");
    root.SetLayer(kRobotLayer);
    root.transform().SetPositionAndRotation({setup.x, kRootHeight, 0}, kPose);
    auto& body = root.AddComponent<RigidBody>();
    body.SetMass(setup.mass);
    body.SetDrag(setup.drag);
    body.SetFriction(0.0f);  // robots slide on the arena floor
    body.SetFreeze(kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ | kFreezePositionZ);
    body.SetInterpolate(true);
    auto& torso = root.AddComponent<CapsuleCollider>();
    torso.SetRadius(0.5f);
    torso.SetHeight(2.0f);
    torso.SetDirection(Axis::Z);  // the root's z is world up
    SceneObject& frame = engine.scene().CreateDormant("Frame", &root.transform());
    frame.transform().SetLocalRotation(glm::inverse(kPose));
    frame.AddComponent<MeshRenderer>();
    const float towards = setup.player ? kShoulder : -kShoulder;
    const Vec3 arm0 = setup.sideOn ? Vec3(towards, 0, 0) : Vec3(0, 0, kShoulder);
    const Vec3 arm1 = setup.sideOn ? Vec3(-towards, 0, 0) : Vec3(0, 0, -kShoulder);
    const Vec3 offsets[] = {arm0, arm1, {0, -0.6f, 0.25f}, {0, -0.6f, -0.25f}, {0, 1.1f, 0}};
    const char* names[] = {"arm0", "arm1", "leg0", "leg1", "head"};
    std::vector<Ref<Transform>> joints;
    for (int i = 0; i < 5; ++i) {
      SceneObject& j = engine.scene().CreateDormant(names[i], &frame.transform());
      j.transform().SetLocalPosition(offsets[i]);
      joints.emplace_back(j.transform());
    }
    auto& robot = root.AddComponent<RobotController>();
    SetField(robot, "_joints", joints);
    SetField(robot, "IsPlayer", setup.player);
    SetField(robot, "_armCurve", Curve({{0, 0, 1, 1}, {1, 1, 1, 1}}));  // the swing follows the progress
    if (!setup.pool.empty())
      SetField(robot, "_parts", setup.pool);
    else if (!setup.player)
      SetField(robot, "_parts", std::vector<TemplateRef>{PartOf(Kind::Arm, setup.armReach)});
    return robot;
  }
  void Show(RobotController& robot) { engine.scene().Wake(robot.object()); }

  // Both robots shown together, then the start delay and the last assembly frame behind them.
  void MakeFight(const RobotSetup& playerSetup, const RobotSetup& rivalSetup) {
    player = &MakeRobot(playerSetup);
    rival = &MakeRobot(rivalSetup);
    Show(*player);
    Show(*rival);
    Seconds(RobotController::kStartDelay + 0.1f);
  }

  static RigidBody& BodyOf(RobotController& r) { return *r.GetComponent<RigidBody>(); }
  static Transform& JointOf(RobotController& r, int i) {
    return r.transform().GetChild(0).GetChild(static_cast<std::size_t>(i));
  }
  static Transform* PartOn(RobotController& r, int i) {
    Transform& j = JointOf(r, i);
    return j.childCount() ? &j.GetChild(0) : nullptr;
  }
  int Hp(int side) const { return health->GetHPs()[static_cast<std::size_t>(side)]; }

  void Tap() {
    engine.System<eng::Input>().SetPointer(true, {270, 300});
    Frames(1);
    engine.System<eng::Input>().SetPointer(false, {270, 300});
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kDt);
  }
  void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kDt))); }

  // The root's pose: the part models stand z-up, so this stands them upright facing -z.
  inline static const Quat kPose = Euler(-90.0f, 180.0f, 0.0f);

  test_support::GameEngine engine;
  Joystick* joystick = nullptr;
  GameController* game = nullptr;
  BattleUIController* health = nullptr;
  ConstructorManager* board = nullptr;
  ParticleEffect* spark = nullptr;
  ParticleEffect* blast = nullptr;
  RobotController* player = nullptr;
  RobotController* rival = nullptr;
};

}  // namespace robot_test
