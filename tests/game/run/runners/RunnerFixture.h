#pragma once
// A small arena for the runners: a 20 x 20 navmesh floor with its top at y 0, a game controller
// whose phase the test sets, spawn points, the effect spawner, a main camera and a joystick fed
// by injected directions; runners, parts and bases built in code the way their templates are.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/data/Fields.h"
#include "engine/input/Input.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavWalkable.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/core/GameController.h"
#include "game/core/ParticleSpawnerController.h"
#include "game/core/ProfileController.h"
#include "game/run/EnemyComponent.h"
#include "game/run/PartComponent.h"
#include "game/run/PartContainerComponent.h"
#include "game/run/PartsCollector.h"
#include "game/run/PlayerController.h"
#include "tests/common/GameFixture.h"
#include "tests/common/NearlyEqual.h"
#include "tests/common/SetField.h"

namespace runner_test {

using namespace eng;
using namespace game;
using GS = GameController::GameState;

using test_support::SetField;

using testcommon::SameRotation;

// The runner tests keep their own, looser default.
inline void ExpectNear(const Vec3& a, const Vec3& b, const std::string& why = "", float tol = 1e-3f) {
  testcommon::ExpectNear(a, b, why, tol);
}
inline float Flat(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

// A rival's name tag: a pill with a frame and the portrait, and the nickname.
class TagTemplate : public ObjectTemplate {
 public:
  SceneObject& Build(Scene& scene, Transform* parent) const override {
    SceneObject& root = scene.CreateDormant("Tag", parent);
    root.AddComponent<UiRect>();
    root.AddComponent<Image>();
    for (const char* piece : {"Frame", "Portrait"}) {
      SceneObject& o = scene.CreateDormant(piece, &root.transform());
      o.AddComponent<UiRect>();
      o.AddComponent<Image>();
    }
    SceneObject& name = scene.CreateDormant("Name", &root.transform());
    name.AddComponent<UiRect>();
    name.AddComponent<Text>();
    return root;
  }
  const std::string& path() const override { return path_; }

 private:
  std::string path_ = "templates/name_tag.json";
};

class RunnerTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;
  static constexpr int kRunnerLayer = 3;

  void SetUp() override {
    engine.log().SetEcho(false);
    engine.SeedRandom(7);
    SceneObject& floor = engine.scene().CreateObject("floor");
    floor.transform().SetPosition({0, -0.1f, 0});
    floor.AddComponent<NavWalkable>().SetSize({20, 0.2f, 20});

    SceneObject& gcObject = engine.scene().CreateDormant("GameController");
    game = &gcObject.AddComponent<GameController>();
    for (int i = 0; i < 7; ++i) {
      SceneObject& spawn = engine.scene().CreateObject("Spawn" + std::to_string(i));
      spawn.transform().SetPosition({-6.0f + 2.0f * static_cast<float>(i), 0, -8});
      game->EnemySpawnPoints.emplace_back(spawn.transform());
    }
    engine.scene().Wake(gcObject);

    SceneObject& effects = engine.scene().CreateDormant("Effects");
    auto& spawner = effects.AddComponent<ParticleSpawnerController>();
    auto& spark = engine.scene().CreateDormant("Spark", &effects.transform()).AddComponent<ParticleEffect>();
    SetField(spawner, "_battleParticleSystems", std::vector<Ref<ParticleEffect>>{spark});
    engine.scene().Wake(effects);

    SceneObject& canvas = engine.scene().CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& profilesObject = engine.scene().CreateDormant("Profiles");
    profiles = &profilesObject.AddComponent<ProfileController>();
    SetField(*profiles, "_canvasTransform", Ref<Transform>(canvas.transform()));
    SetField(*profiles, "_hudPrefab", TemplateRef(std::make_shared<TagTemplate>()));
    SetField(*profiles, "_portraits",
             std::vector<Picture>{{"pictures/portraits/portrait01.png"},
                                  {"pictures/portraits/portrait02.png"},
                                  {"pictures/portraits/portrait03.png"}});
    engine.scene().Wake(profilesObject);

    SceneObject& cam = engine.scene().CreateObject("Camera");
    camera = &cam.AddComponent<Camera>();
    SetCameraYaw(0.0f);
    joystick = &engine.scene().CreateObject("Joystick").AddComponent<Joystick>();

    Frames(2);  // the controller builds its phase actions
  }

  void SetPhase(GS state) { game->SetGameState(state); }
  // The run camera's pose: looking down at the field, turned by `yaw` about the vertical.
  void SetCameraYaw(float yaw) { camera->transform().SetRotation(Euler(50.0f, yaw, 0.0f)); }

  // A runner as the templates build it: capsule and kinematic body on the root (so contacts
  // name the root), an agent, the model with its animator and hand, the carrying spot.
  template <class R>
  R& MakeRunner(const std::string& name, bool containerOnRoot = false) {
    SceneObject& root = engine.scene().CreateDormant(name);
    root.SetLayer(kRunnerLayer);
    auto& capsule = root.AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.4f);
    capsule.SetHeight(1.8f);
    capsule.SetCenter({0, 0.9f, 0});
    auto& body = root.AddComponent<RigidBody>();
    body.SetKinematic(true);
    body.SetUseGravity(false);
    root.AddComponent<NavAgent>().SetRadius(0.4f);
    R& runner = root.AddComponent<R>();
    SceneObject& model = engine.scene().CreateDormant("Model", &root.transform());
    model.AddComponent<Animator>();
    SceneObject& hand = engine.scene().CreateDormant("Hand", &model.transform());
    hand.transform().SetLocalPosition({0, 1.2f, 0.4f});
    SceneObject* spot = &root;
    if (!containerOnRoot) {
      spot = &engine.scene().CreateDormant("Carry", &root.transform());
      spot->transform().SetLocalPosition({0, 2.2f, 0});
    }
    auto& container = spot->AddComponent<PartContainerComponent>();
    SetField(container, "_hand", Ref<Transform>(hand.transform()));
    engine.scene().Wake(root);
    return runner;
  }
  PlayerController& MakePlayer(float maxSpeed = 5.0f, bool containerOnRoot = false) {
    auto& p = MakeRunner<PlayerController>("Player", containerOnRoot);
    SetField(p, "_maxSpeed", maxSpeed);
    p.Init();
    return p;
  }
  // Created and initialised as the level opening does, each taking the next team index.
  EnemyComponent& MakeRival(const std::string& name = "Rival") {
    auto& r = MakeRunner<EnemyComponent>(name);
    r.Init();
    return r;
  }

  // A pickup: the trigger sphere on the root, on the parts' layer.
  PartComponent& MakePart(const Vec3& at, Transform* parent = nullptr) {
    SceneObject& o = engine.scene().CreateDormant("Part", parent);
    o.SetLayer(6);
    o.transform().SetPosition(at);
    o.transform().SetLocalScale(Vec3(0.75f));
    auto& part = o.AddComponent<PartComponent>();
    o.AddComponent<SphereCollider>().SetTrigger(true);
    engine.scene().Wake(o);
    return part;
  }
  PartsCollector& MakeBase(int team, const Vec3& at) {
    SceneObject& o = engine.scene().CreateDormant("Base" + std::to_string(team));
    o.SetLayer(8);
    o.transform().SetPosition(at);
    auto& trigger = o.AddComponent<BoxCollider>();
    trigger.SetSize({2, 2, 2});
    trigger.SetCenter({0, 1, 0});
    trigger.SetTrigger(true);
    auto& base = o.AddComponent<PartsCollector>();
    auto& bar = engine.scene().CreateDormant("Bar", &o.transform()).AddComponent<Image>();
    SetField(base, "_teamIndex", team);
    SetField(base, "_progressImage", Ref<Image>(bar));
    engine.scene().Wake(o);
    return base;
  }

  // Clears the field between the rows of a table: parts, bases and runners go.
  void ClearRun() {
    std::vector<SceneObject*> doomed;
    for (PartComponent* p : engine.scene().Live<PartComponent>()) doomed.push_back(&p->object());
    for (PartsCollector* b : engine.scene().Live<PartsCollector>()) doomed.push_back(&b->object());
    for (PlayerController* p : engine.scene().Live<PlayerController>()) doomed.push_back(&p->object());
    for (EnemyComponent* e : engine.scene().Live<EnemyComponent>()) doomed.push_back(&e->object());
    // Parts first: one may hang below a runner or a base that goes after it.
    for (SceneObject* o : doomed) engine.Destroy(*o);
  }

  static Transform* Carried(const PartContainerComponent* c) { return c ? c->GetPartInContainer() : nullptr; }
  static Animator& AnimatorOf(Component& runner) { return *runner.GetComponentInChildren<Animator>(); }
  static NavAgent& AgentOf(Component& runner) { return *runner.GetComponent<NavAgent>(); }

  // One frame with the stick held at `stick` (zero: let go).
  void Stick(Vec2 stick, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      if (stick != Vec2(0.0f)) engine.System<eng::Input>().SetJoystickDirection(stick);
      engine.Frame(kDt);
    }
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kDt);
  }
  void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kDt))); }

  testcommon::GameFixture fixture;  // the shipped nicknames
  Engine& engine = fixture.engine();
  GameController* game = nullptr;
  ProfileController* profiles = nullptr;
  Camera* camera = nullptr;
  Joystick* joystick = nullptr;
};

}  // namespace runner_test
