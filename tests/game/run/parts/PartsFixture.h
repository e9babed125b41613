#pragma once
// Small scenes for the carried part, pickups, bases and part kinds: parts built in code the
// way the part templates lay them out, a game controller to set the phase, and a way to fill
// private editor-set fields as a scene file would.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleEffect.h"
#include "game/core/GameController.h"
#include "game/core/RobotPartKind.h"
#include "game/run/PartComponent.h"
#include "tests/common/GameEngine.h"
#include "tests/common/NearlyEqual.h"
#include "tests/common/SetField.h"

namespace parts_test {

using namespace eng;
using namespace game;
using GS = GameController::GameState;

using test_support::SetField;

enum class KindOf { Head, Arm, Leg, None };

// A part as the templates have it: PartComponent and a kind on the root, a pickup trigger
// sphere and a disabled capsule there too, `variants` inactive mesh children, and the
// looping highlight as the last child.
class PartTemplate : public ObjectTemplate {
 public:
  explicit PartTemplate(KindOf kind, int variants = 3, std::string name = "") : kind_(kind), variants_(variants) {
    name_ = name.empty() ? std::string(kind == KindOf::Head  ? "Head"
                                       : kind == KindOf::Arm ? "Arm"
                                       : kind == KindOf::Leg ? "Leg"
                                                             : "Part")
                         : std::move(name);
  }
  SceneObject& Build(Scene& scene, Transform* parent) const override {
    SceneObject& root = scene.CreateDormant(name_, parent);
    root.SetLayer(6);
    root.AddComponent<PartComponent>();
    if (kind_ == KindOf::Head) root.AddComponent<HeadComponent>();
    if (kind_ == KindOf::Arm) root.AddComponent<ArmComponent>();
    if (kind_ == KindOf::Leg) root.AddComponent<LegComponent>();
    auto& trigger = root.AddComponent<SphereCollider>();
    trigger.SetTrigger(true);
    root.AddComponent<CapsuleCollider>().SetEnabled(false);
    for (int i = 0; i < variants_; ++i)
      scene.CreateDormant("Variant" + std::to_string(i), &root.transform()).SetActive(false);
    auto& glow = scene.CreateDormant("Glow", &root.transform()).AddComponent<ParticleEffect>();
    glow.loop = true;
    glow.rate = 10.0f;
    return root;
  }
  const std::string& path() const override { return name_; }

 private:
  KindOf kind_;
  int variants_;
  std::string name_;
};

using testcommon::ExpectNear;
using testcommon::SameRotation;

// The headless engine at 60 frames a second with a game controller whose phase the test sets.
class PartsTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  void SetUp() override { engine.log().SetEcho(false); }

  // Built with its phase-action list (one frame after it wakes), then put in `state`.
  GameController& MakeController(GS state, bool tutorial = false) {
    SceneObject& o = engine.scene().CreateDormant("GameController");
    auto& gc = o.AddComponent<GameController>();
    SetField(gc, "IsTutorial", tutorial);
    engine.scene().Wake(o);
    Frames(2);
    gc.SetGameState(state);
    return gc;
  }
  SceneObject& MakePart(KindOf kind = KindOf::Arm, const Vec3& at = Vec3(0.0f), Transform* parent = nullptr,
                        int variants = 3) {
    PartTemplate t(kind, variants);
    return Instantiate(engine, t, at, kIdentity, parent);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kDt);
  }
  void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kDt))); }

  test_support::GameEngine engine;
};

}  // namespace parts_test
