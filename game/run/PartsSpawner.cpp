/*
 * Stocks a level with parts: on start it either puts a random part on each place of a fixed grid
 * or, in a tutorial, initialises the parts the scene already holds. A spawn turns a random draw
 * into a kind, instantiates that kind's template under this object and finishes the new part
 * through its kind component. A template or kind component that is not there ends in a
 * runtime_error naming it. Boxes are scattered by a separate call that draws from the same random
 * source.
 */
#include "game/run/PartsSpawner.h"

#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/data/Fields.h"
#include "game/core/GameController.h"
#include "game/core/RobotPartKind.h"
#include "game/run/PartComponent.h"

namespace game {
namespace {
constexpr int kDraws = 100;  // 0..99
constexpr int kLastHead = 24;
// Arms take draws 25 to 37, thirteen in a hundred; 38 and up fall through to legs.
constexpr int kLastArm = 37;
constexpr float kBoxHalfWidth = 8.0f;
constexpr float kBoxHalfDepth = 3.0f;
constexpr float kBoxHeight = 0.5f;

// A template field left empty is a scene mistake; say which one instead of crashing on it.
const eng::ObjectTemplate& Need(const eng::TemplateRef& tmpl, const char* field) {
  if (!tmpl) throw std::runtime_error(std::string("PartsSpawner.") + field + " is not set: give it a template");
  return *tmpl;
}

template <class K>
RobotPartKind& KindOn(eng::SceneObject& part, const char* kindName) {
  if (K* k = part.GetComponent<K>()) return *k;
  throw std::runtime_error("part template " + part.name() + " has no " + kindName + " on its root");
}

// The tutorial's hand-placed parts: the first kind found, arms before legs before heads.
RobotPartKind* FirstKindOf(PartComponent& part) {
  if (auto* arm = part.GetComponent<ArmComponent>()) return arm;
  if (auto* leg = part.GetComponent<LegComponent>()) return leg;
  if (auto* head = part.GetComponent<HeadComponent>()) return head;
  return nullptr;
}
}  // namespace

void PartsSpawner::Fields(eng::FieldVisitor& v) {
  v.Field("_head", _head, eng::Required);
  v.Field("_arm", _arm, eng::Required);
  v.Field("_leg", _leg, eng::Required);
  v.Field("_box", _box);
  v.Field("_positionScale", _positionScale, eng::FieldRange{-100.0, 100.0});
}

void PartsSpawner::OnStart() {
  const GameController* gc = GameController::Instance(engine());
  // With no controller in the scene the level counts as a normal one, so the grid is still laid
  // out.
  if (!gc || !gc->IsTutorial) {
    eng::Transform* part = nullptr;
    for (const eng::Vec3& p : FieldPositions(_positionScale)) SpawnRandomPart(p, part);
    return;
  }
  eng::ForEachLive<PartComponent>(engine(), [](PartComponent& part) {
    if (RobotPartKind* kind = FirstKindOf(part)) kind->Init(-1);
  });
}

void PartsSpawner::SpawnRandomPart(const eng::Vec3& position, eng::Transform*& part) {
  const Kind kind = KindForDraw(engine().random().Range(0, kDraws));
  // Need throws before anything is instantiated, so an unset template adds no object to the scene.
  const eng::ObjectTemplate& tmpl = kind == Kind::Head  ? Need(_head, "_head")
                                    : kind == Kind::Arm ? Need(_arm, "_arm")
                                                        : Need(_leg, "_leg");
  eng::SceneObject& o = eng::Instantiate(engine(), tmpl, position, eng::kIdentity, &transform());
  RobotPartKind& k = kind == Kind::Head  ? KindOn<HeadComponent>(o, "HeadComponent")
                     : kind == Kind::Arm ? KindOn<ArmComponent>(o, "ArmComponent")
                                         : KindOn<LegComponent>(o, "LegComponent");
  part = &k.transform();
  part->SetLocalScale(eng::Vec3(kFieldScale));
  k.Init(-1);
}

void PartsSpawner::SpawnBoxes() {
  // _box is not a required field, so it is checked at its first use, ahead of the loop and of any
  // random draw.
  const eng::ObjectTemplate& box = Need(_box, "_box");
  for (int i = 0; i < kBoxes; ++i) {
    // Separate statements fix the order of the draws (x, z, yaw); reordering them changes the
    // layout a given random sequence produces.
    const float x = engine().random().Range(-kBoxHalfWidth, kBoxHalfWidth);
    const float z = engine().random().Range(-kBoxHalfDepth, kBoxHalfDepth);
    const float yaw = engine().random().Range(-180.0f, 180.0f);
    eng::Instantiate(engine(), box, {x, kBoxHeight, z}, eng::Euler(-90.0f, yaw, 0.0f), &transform());
  }
}

// With a spacing of {1, 1} the fifth place is (4, 0.5, 0) and the last is (3, 0.5, -3). The scene
// rules check this same list, and number its places from 1 in their messages.
std::array<eng::Vec3, PartsSpawner::kFieldParts> PartsSpawner::FieldPositions(eng::Vec2 positionScale) {
  const float sx = positionScale.x;
  const float sy = positionScale.y;
  const float y = kFieldHeight;
  // Two rows of five, then four set between the columns above them.
  return {{
      {-4 * sx, y, 0.0f},
      {-2 * sx, y, 0.0f},
      {0.0f, y, 0.0f},
      {2 * sx, y, 0.0f},
      {4 * sx, y, 0.0f},
      {-4 * sx, y, -2 * sy},
      {-2 * sx, y, -2 * sy},
      {0.0f, y, -2 * sy},
      {2 * sx, y, -2 * sy},
      {4 * sx, y, -2 * sy},
      {-3 * sx, y, -3 * sy},
      {-sx, y, -3 * sy},
      {sx, y, -3 * sy},
      {3 * sx, y, -3 * sy},
  }};
}

PartsSpawner::Kind PartsSpawner::KindForDraw(int r) {
  if (r <= kLastHead) return Kind::Head;
  if (r <= kLastArm) return Kind::Arm;
  return Kind::Leg;
}

}  // namespace game
