#pragma once
// A small assembly board built in code, away from the origin (where a level's field lies):
// five joint markers in a row over a drag surface, five loose parts in a row in front of
// them, a main camera straight above, and the services the board calls. The finger is the
// injected primary pointer, aimed through the camera as a player's touch lands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/construction/ConstructorCamera.h"
#include "game/construction/ConstructorManager.h"
#include "game/core/Layers.h"
#include "game/core/ParticleSpawnerController.h"
#include "game/run/PartsSpawner.h"
#include "tests/game/run/parts/PartsFixture.h"

namespace board_test {

using namespace parts_test;

// A part as the templates lay one out, its variants each holding a mesh renderer.
class BoardPartTemplate : public ObjectTemplate {
 public:
  BoardPartTemplate(KindOf kind, std::string name) : kind_(kind), name_(std::move(name)) {}
  SceneObject& Build(Scene& scene, Transform* parent) const override {
    SceneObject& root = scene.CreateDormant(name_, parent);
    root.SetLayer(game::layers::kParts);
    if (kind_ == KindOf::Head) root.AddComponent<HeadComponent>();
    if (kind_ == KindOf::Arm) root.AddComponent<ArmComponent>();
    if (kind_ == KindOf::Leg) root.AddComponent<LegComponent>();
    auto& pickup = root.AddComponent<SphereCollider>();
    pickup.SetTrigger(true);
    pickup.SetRadius(0.4f);
    root.AddComponent<CapsuleCollider>().SetEnabled(false);
    for (int i = 0; i < 3; ++i) {
      SceneObject& v = scene.CreateDormant("Variant" + std::to_string(i), &root.transform());
      v.AddComponent<MeshRenderer>();
      v.SetActive(false);
    }
    scene.CreateDormant("Glow", &root.transform()).AddComponent<ParticleEffect>().playOnAwake = false;
    return root;
  }
  const std::string& path() const override { return name_; }

 private:
  KindOf kind_;
  std::string name_;
};

class BoardTest : public PartsTest {
 protected:
  static constexpr float kJointHeight = 0.3f;
  inline static const Vec3 kBoardAt{40.0f, 0.0f, 30.0f};

  void SetUp() override {
    PartsTest::SetUp();
    game = &MakeController(GS::BuildingState);
    GiveTheBattleWhatItShows();
    MakeServices();
    MakeCamera();
    MakeBoard();
  }

  // What StartBattle shows and switches, so the battle's start is seen and nothing fails.
  void GiveTheBattleWhatItShows() {
    battle = &engine.scene().CreateObject("Battle");
    battle->SetActive(false);
    std::vector<Ref<Behaviour>> cameras;
    for (int i = 0; i < 3; ++i)
      cameras.emplace_back(
          engine.scene().CreateObject("CameraBehaviour" + std::to_string(i)).AddComponent<ConstructorCamera>());
    SetField(*game, "_battleObjects", Ref<SceneObject>(battle));
    SetField(*game, "_joy", Ref<SceneObject>(&engine.scene().CreateObject("Joystick")));
    SetField(*game, "_cameraComponents", cameras);
  }

  void MakeServices() {
    SceneObject& effects = engine.scene().CreateDormant("Effects");
    puff = &engine.scene().CreateDormant("Puff", &effects.transform()).AddComponent<ParticleEffect>();
    puff->playOnAwake = false;
    SetField(effects.AddComponent<ParticleSpawnerController>(), "_partConnectionParticle", Ref<ParticleEffect>(puff));
    engine.scene().Wake(effects);

    SceneObject& spawner = engine.scene().CreateDormant("PartsSpawner");
    auto& s = spawner.AddComponent<PartsSpawner>();
    SetField(s, "_head", TemplateRef(headTemplate));
    SetField(s, "_arm", TemplateRef(armTemplate));
    SetField(s, "_leg", TemplateRef(legTemplate));
    engine.scene().Wake(spawner);  // its field parts lie around the origin, far from the board
  }

  void MakeCamera() {
    SceneObject& o = engine.scene().CreateObject("MainCamera");
    o.transform().SetPositionAndRotation(kBoardAt + Vec3(0, 8, 0), Euler(90, 0, 0));
    camera = &o.AddComponent<Camera>();
  }

  // Joints arm0, arm1, leg0, leg1, head at x -2..2 (board space), z 1; loose parts at z -1.5.
  void MakeBoard() {
    SceneObject& o = engine.scene().CreateDormant("Board");
    o.transform().SetPosition(kBoardAt);
    std::vector<Ref<Transform>> joints;
    for (int i = 0; i < 5; ++i) {
      SceneObject& joint = engine.scene().CreateDormant("Joint" + std::to_string(i), &o.transform());
      joint.transform().SetLocalPosition(JointLocal(i));
      joint.AddComponent<MeshRenderer>().SetEmission(0.2f);
      joints.emplace_back(joint.transform());
    }
    SceneObject& surface = engine.scene().CreateDormant("DragSurface", &o.transform());
    surface.SetLayer(game::layers::kDragSurface);
    surface.transform().SetLocalPosition({0, kJointHeight - 0.05f, 0});
    surface.AddComponent<BoxCollider>().SetSize({8, 0.1f, 8});
    board = &o.AddComponent<ConstructorManager>();
    SetField(*board, "_joints", joints);
    engine.scene().Wake(o);
    Frames(1);
  }

  static Vec3 JointLocal(int i) { return {-2.0f + static_cast<float>(i), kJointHeight, 1.0f}; }
  Vec3 JointAt(int i) const { return kBoardAt + JointLocal(i); }
  Transform& Joint(int i) const { return *board->Joints()[static_cast<std::size_t>(i)]; }

  // A loose part lying on the board, showing `variant`.
  Transform& LoosePart(KindOf kind, const Vec3& local, int variant = 0) {
    const BoardPartTemplate& t = kind == KindOf::Head  ? *headTemplate
                                 : kind == KindOf::Arm ? *armTemplate
                                 : kind == KindOf::Leg ? *legTemplate
                                                       : *plainTemplate;
    SceneObject& part = Instantiate(engine, t, kBoardAt + local, Euler(-90, 180, 0), &board->transform());
    part.transform().GetChild(static_cast<std::size_t>(variant)).object().SetActive(true);
    return part.transform();
  }

  Vec2 Screen(const Vec3& world) const { return Vec2(camera->WorldToScreenPoint(world)); }
  // The finger down, moved or up over a world point, then one frame.
  void Press(const Vec3& world) { Finger(true, world); }
  void DragTo(const Vec3& world) { Finger(true, world); }
  void Release(const Vec3& world) { Finger(false, world); }
  void Finger(bool down, const Vec3& world) {
    engine.System<eng::Input>().SetPointer(down, Screen(world));
    Frames(1);
  }
  // Press on the part, drag over two frames toward the point and let go there.
  void DragAndDrop(const Transform& part, const Vec3& to) {
    const Vec3 from = part.position();
    Press(from);
    DragTo(glm::mix(from, to, 0.5f));
    DragTo(to);
    Release(to);
  }

  bool Shown(int joint) const { return board->Indication(static_cast<std::size_t>(joint))->enabled(); }
  std::vector<bool> Markers() const {
    std::vector<bool> on;
    for (int j = 0; j < 5; ++j) on.push_back(Shown(j));
    return on;
  }

  std::shared_ptr<BoardPartTemplate> headTemplate = std::make_shared<BoardPartTemplate>(KindOf::Head, "Head");
  std::shared_ptr<BoardPartTemplate> armTemplate = std::make_shared<BoardPartTemplate>(KindOf::Arm, "Arm");
  std::shared_ptr<BoardPartTemplate> legTemplate = std::make_shared<BoardPartTemplate>(KindOf::Leg, "Leg");
  std::shared_ptr<BoardPartTemplate> plainTemplate = std::make_shared<BoardPartTemplate>(KindOf::None, "Plain");

  GameController* game = nullptr;
  SceneObject* battle = nullptr;
  ParticleEffect* puff = nullptr;
  Camera* camera = nullptr;
  ConstructorManager* board = nullptr;
};

}  // namespace board_test
