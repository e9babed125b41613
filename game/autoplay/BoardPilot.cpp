/*
 * Works the pointer as a small state machine, moved on by one step per call of Fly. Choose presses
 * on a loose part that has not been tried, the next call reads which part the board took and fixes
 * the joint to aim at, and the calls after that slide the pointer there and let go. Whether a drop
 * worked is learnt only back in Choose, from whether the part is still a direct child of the
 * board. The board is only read here; parts move through its own answer to the pointer.
 */
#include "game/autoplay/BoardPilot.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/autoplay/JoystickFinger.h"
#include "game/construction/ConstructorCamera.h"
#include "game/construction/ConstructorManager.h"
#include "game/core/Layers.h"

namespace game {
namespace {
// Where a world point lands on the screen, or nothing when it lies behind the camera or off
// the screen, where no finger can touch it.
std::optional<eng::Vec2> OnScreen(eng::Engine& engine, const eng::Vec3& world) {
  const eng::Camera* camera = eng::Camera::Main(engine);
  if (!camera) return std::nullopt;
  const eng::Vec3 p = camera->WorldToScreenPoint(world);
  const eng::Screen& screen = engine.screen();
  if (p.z <= 0.0f || p.x < 0.0f || p.y < 0.0f || p.x >= static_cast<float>(screen.width) ||
      p.y >= static_cast<float>(screen.height))
    return std::nullopt;
  return eng::Vec2(p);
}

// With no live ConstructorCamera this is false, so a missing camera does not hold the pilot up.
bool CameraFlying(eng::Engine& engine) {
  bool flying = false;
  eng::ForEachLive<ConstructorCamera>(engine, [&](ConstructorCamera& c) { flying = flying || c.IsFlying(); });
  return flying;
}
}  // namespace

bool BoardPilot::Flies(GameController::GameState phase) const {
  return phase == GameController::GameState::BuildingState;
}

std::vector<eng::Transform*> BoardPilot::LooseParts(const ConstructorManager& board) {
  std::vector<eng::Transform*> out;
  for (eng::Transform* child : board.transform().children())
    if (IsLoose(board, *child)) out.push_back(child);
  return out;
}

bool BoardPilot::IsLoose(const ConstructorManager& board, const eng::Transform& child) {
  const auto& joints = board.Joints();
  const bool joint = std::any_of(joints.begin(), joints.end(), [&](const auto& j) { return j.Get() == &child; });
  return !joint && child.object().activeInHierarchy() && child.object().layer() == layers::kParts;
}

eng::Transform* BoardPilot::NearestEmptyJoint(const ConstructorManager& board, const eng::Vec3& point) {
  eng::Transform* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (const auto& ref : board.Joints()) {
    eng::Transform* joint = ref.Get();
    // A joint counts as taken once it has any child; a reference whose joint is gone is passed
    // over.
    if (!joint || joint->childCount() > 0) continue;
    if (const float d = glm::length(joint->position() - point); d < bestDistance) {
      best = joint;
      bestDistance = d;
    }
  }
  return best;
}

void BoardPilot::Point(eng::Engine& engine, bool down, eng::Vec2 at) {
  engine.System<eng::Input>().SetPointer(down, at);
  // Remembered so that Fly can release a press still held when the board goes away.
  down_ = down;
}

bool BoardPilot::Tried(const eng::Transform& part) const {
  return std::any_of(tried_.begin(), tried_.end(), [&](const auto& t) { return t.Get() == &part; });
}

void BoardPilot::SetAside(eng::Transform& part) {
  // A full list is emptied whole before the new entry goes in, so adding never overruns its fixed
  // size.
  if (tried_.full()) tried_.clear();
  tried_.emplace_back(part);
}

void BoardPilot::Fly(JoystickFinger& finger) {
  eng::Engine& engine = finger.engine();
  finger.Lift();  // the board takes the pointer the stick's finger held
  const ConstructorManager* board = ConstructorManager::Instance(engine);
  if (!board) {
    if (down_) Point(engine, false, engine.System<eng::Input>().PointerPosition());
    step_ = Step::Choose;
    return;
  }
  if (step_ == Step::Choose)
    Choose(*board);
  else
    Drag(*board);
}

// The last part is judged only after snapping is over, so its parent shows how the drop ended.
void BoardPilot::Choose(const ConstructorManager& board) {
  eng::Engine& engine = board.engine();
  // A player waits for the camera to settle and for the last part to seat.
  if (CameraFlying(engine) || board.IsSnapping()) return;
  // The last drop that did not seat its part is not tried again before the others.
  if (eng::Transform* last = part_.Get(); last && last->parent() == &board.transform() && !Tried(*last))
    SetAside(*last);
  part_.Reset();
  // The board's children are looked at where they are: a look collects nothing.
  const auto& children = board.transform().children();
  bool anyLoose = false, allTried = true;
  for (eng::Transform* child : children)
    if (IsLoose(board, *child)) {
      anyLoose = true;
      allTried = allTried && Tried(*child);
    }
  // Only whether an empty joint exists matters here, so the point passed in is arbitrary; the real
  // target is chosen in Drag.
  if (!anyLoose || !NearestEmptyJoint(board, board.transform().position())) return;
  // With every loose part tried, the loop below would skip them all; clearing starts a new round.
  if (allTried) tried_.clear();
  for (eng::Transform* part : children) {
    if (!IsLoose(board, *part) || Tried(*part)) continue;
    const std::optional<eng::Vec2> at = OnScreen(engine, part->position());
    if (!at) {
      // An unreachable part is set aside and the search goes on in the same frame; if none can be
      // pressed, the step stays Choose.
      SetAside(*part);
      continue;
    }
    part_ = part;
    from_ = *at;
    Point(engine, true, from_);
    step_ = Step::Pressed;
    return;
  }
}

void BoardPilot::Drag(const ConstructorManager& board) {
  eng::Engine& engine = board.engine();
  if (step_ == Step::Pressed) {
    // The press may have picked a neighbour lying over the aimed part: carry whatever it took.
    eng::Transform* picked = board.DraggingPart.Get();
    eng::Transform* joint = picked ? NearestEmptyJoint(board, picked->position()) : nullptr;
    const std::optional<eng::Vec2> at = joint ? OnScreen(engine, joint->position()) : std::nullopt;
    // Nothing was picked, no joint is empty, or the joint is off the screen: the aimed part is set
    // aside and the finger lifts where it pressed.
    if (!at) {
      if (eng::Transform* aimed = part_.Get()) SetAside(*aimed);
      part_.Reset();
      Point(engine, false, from_);
      step_ = Step::Choose;
      return;
    }
    // From here the carried part is the one followed, so Choose judges what was really dropped,
    // not what was aimed at.
    part_ = picked;
    to_ = *at;
    frame_ = 0;
    step_ = Step::Dragging;
  }
  // The call that finds the picked part falls through to here and already makes the first move.
  ++frame_;
  // With 8 frames, the first move is at t = 0.125 and the seventh at 0.875; the eighth call
  // releases at the joint itself.
  const float t = static_cast<float>(frame_) / static_cast<float>(kDragFrames);
  if (frame_ < kDragFrames) {
    Point(engine, true, glm::mix(from_, to_, t));
    return;
  }
  Point(engine, false, to_);
  step_ = Step::Choose;
}

}  // namespace game
