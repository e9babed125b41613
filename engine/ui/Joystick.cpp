/*
 * Turns the pointer or the direction keys into a stick direction. Each Step ends a finished touch,
 * may begin a new one, and then computes the direction; an injected direction replaces the result.
 * Begin moves the visuals to the finger, and LetGo returns them to their saved home position.
 */
#include "engine/ui/Joystick.h"

#include <array>

#include "engine/core/Engine.h"
#include "engine/data/Fields.h"
#include "engine/input/Input.h"
#include "engine/ui/UiRect.h"

namespace eng {
namespace {
// Bit i: kDirectionKeys[i]; x then y contributions are read from the same table.
constexpr std::array<Key, 8> kDirectionKeys = {Key::Left, Key::A, Key::Right, Key::D,
                                               Key::Down, Key::S, Key::Up,    Key::W};
constexpr std::array<Vec2, 8> kKeyAxes = {Vec2(-1, 0), Vec2(-1, 0), Vec2(1, 0), Vec2(1, 0),
                                          Vec2(0, -1), Vec2(0, -1), Vec2(0, 1), Vec2(0, 1)};

std::uint8_t HeldKeys(const Input* input) {
  std::uint8_t m = 0;
  if (!input) return m;
  for (std::size_t i = 0; i < kDirectionKeys.size(); ++i)
    if (input->KeyHeld(kDirectionKeys[i])) m |= static_cast<std::uint8_t>(1u << i);
  return m;
}
}  // namespace

void Joystick::Fields(FieldVisitor& v) {
  // Reference units: a thumb must reach the rim on the narrowest screen (540 across), and a
  // dead zone past 0.9 of the radius leaves the stick no travel.
  v.Field("_radius", radius_, {10.0, 500.0});
  v.Field("_deadZone", deadZone_, {0.0, 0.9});
  v.Field("_background", background_);
  v.Field("_handle", handle_);
  v.Field("_hideWhenReleased", hideWhenReleased_);
  v.Field("_keyboard", keyboard_);
}

Joystick* Joystick::Find(Engine& engine) { return FindFirst<Joystick>(engine, true); }

Vec2 Joystick::Direction() const { return IsLive() ? direction_ : Vec2(0.0f); }

void Joystick::SetVisuals(UiRect* background, UiRect* handle) {
  background_ = background;
  handle_ = handle;
  // Makes LetGo record where the new rects stand now, instead of moving them to the old ones'
  // home.
  homeSaved_ = false;
  LetGo();
}

float Joystick::PixelsPerUnit() const {
  const auto l = UiRect::LayoutOf(transform());
  const float s = l ? l->AxisScale().x : 1.0f;
  return s > 0.0f ? s : 1.0f;
}

void Joystick::OnEnable() {
  Engine& e = engine();
  // Keys already down are masked here, and KeyDirection ignores them until they are released.
  keyMask_ = HeldKeys(e.FindSystem<Input>());
  LetGo();
}

// Leaves the visuals where they are; LetGo in the next OnEnable puts them back.
void Joystick::OnDisable() {
  tracking_ = false;
  direction_ = Vec2(0.0f);
}

void Joystick::Begin(Vec2 at) {
  tracking_ = true;
  centre_ = at;
  if (UiRect* bg = background_.Get()) {
    if (hideWhenReleased_) bg->object().SetActive(true);
    bg->SetScreenPosition(at);
  }
  if (UiRect* h = handle_.Get()) h->SetScreenPosition(at);
}

void Joystick::LetGo() {
  tracking_ = false;
  direction_ = Vec2(0.0f);
  UiRect* bg = background_.Get();
  UiRect* h = handle_.Get();
  // Home is read before Begin has moved the rects; read later, it would be the place of a touch.
  if (!homeSaved_) {
    if (bg) backgroundHome_ = bg->transform().localPosition();
    if (h) handleHome_ = h->transform().localPosition();
    homeSaved_ = true;
  }
  if (bg) {
    bg->transform().SetLocalPosition(backgroundHome_);
    if (hideWhenReleased_) bg->object().SetActive(false);
  }
  if (h) h->transform().SetLocalPosition(handleHome_);
}

Vec2 Joystick::KeyDirection(const Input& input) {
  const std::uint8_t held = HeldKeys(&input);
  keyMask_ &= held;  // a key released once counts again
  // With Left (bit 0) masked and D (bit 3) also down, held is 1001 and live is 1000, so the stick
  // points right. Once Left is up its mask bit clears, and its next press counts.
  const std::uint8_t live = held & static_cast<std::uint8_t>(~keyMask_);
  Vec2 d(0.0f);
  for (std::size_t i = 0; i < kDirectionKeys.size(); ++i)
    if (live & (1u << i)) d += kKeyAxes[i];
  d = glm::clamp(d, Vec2(-1.0f), Vec2(1.0f));  // A and Left together are one push
  const float len = glm::length(d);
  // A diagonal (1, 1) has length 1.41 and becomes about (0.71, 0.71), so it is no faster than a
  // straight push.
  return len > 1.0f ? d / len : d;
}

void Joystick::Step(const Input& input, bool pressedBefore, bool startBlocked) {
  const PointerState& p = input.pointer();
  // When a release and a new press fall in the same frame, the old touch must end first, or
  // tracking_ would block the new one.
  if (pressedBefore && p.wentUp) LetGo();
  if (p.wentDown && !startBlocked && !tracking_) {
    const auto area = UiRect::LayoutOf(transform());
    if (area && area->Contains(p.position)) Begin(p.position);
  }
  // Also ends a touch that began just above but was already released within this frame.
  if (!p.pressed && tracking_) LetGo();

  if (tracking_) {
    const float radiusPx = std::max(radius_ * PixelsPerUnit(), 1e-3f);
    Vec2 offset = p.position - centre_;
    const float len = glm::length(offset);
    // With radius 160 at 0.5 pixels per unit the limit is 80: a finger 120 to the right is pulled
    // back to 80 and gives direction (1, 0).
    if (len > radiusPx) offset *= radiusPx / len;
    if (UiRect* h = handle_.Get()) h->SetScreenPosition(centre_ + offset);
    direction_ = offset / radiusPx;
    // The rest of the range is not stretched: just past a dead zone of 0.1 the length starts near
    // 0.1, not 0.
    if (glm::length(direction_) < deadZone_) direction_ = Vec2(0.0f);
  } else {
    direction_ = keyboard_ ? KeyDirection(input) : Vec2(0.0f);
  }
  // Applied last, so it wins over finger and keys and skips the dead zone; only its length is
  // limited to 1.
  if (const auto& injected = input.injectedJoystickDirection()) {
    const float len = glm::length(*injected);
    direction_ = len > 1.0f ? *injected / len : *injected;
  }
}

}  // namespace eng
