#include "game/autoplay/JoystickFinger.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiRect.h"
#include "game/autoplay/StickSpace.h"

namespace game {

float JoystickFinger::RadiusPixels(const eng::Joystick& stick) {
  const auto layout = eng::UiRect::LayoutOf(stick.transform());
  const float scale = layout ? layout->AxisScale().x : 1.0f;
  return stick.radius() * (scale > 0.0f ? scale : 1.0f);
}

eng::Vec2 JoystickFinger::PressPointFor(const eng::Joystick& stick, const eng::Engine& engine) {
  const eng::Vec2 screen(static_cast<float>(engine.screen().width), static_cast<float>(engine.screen().height));
  eng::Vec2 lo(0.0f), hi = screen;
  if (const auto layout = eng::UiRect::LayoutOf(stick.transform())) layout->ScreenBounds(lo, hi);
  // Where a thumb rests: centred, low in the area, so the finger does not cover the runner
  // the camera keeps in the middle of the screen.
  const eng::Vec2 middle((lo.x + hi.x) * 0.5f, lo.y + (hi.y - lo.y) * kThumbHeight);
  // A stick area too small to keep the whole reach on screen still gets its middle: the
  // slide is then cut at the edge, a shorter push rather than a press outside the area.
  const float reach = RadiusPixels(stick) + 1.0f;
  const eng::Vec2 inLo = glm::max(lo, eng::Vec2(reach)), inHi = glm::min(hi, screen - eng::Vec2(reach));
  const eng::Vec2 at(inLo.x <= inHi.x ? std::clamp(middle.x, inLo.x, inHi.x) : middle.x,
                     inLo.y <= inHi.y ? std::clamp(middle.y, inLo.y, inHi.y) : middle.y);
  // A finger presses only on the screen: an area off it is one nobody can work, the bot included.
  return glm::clamp(at, eng::Vec2(0.0f), screen - eng::Vec2(1.0f));
}

eng::Joystick* JoystickFinger::Stick() {
  if (!stick_) stick_ = eng::Joystick::Find(*engine_);
  return stick_.Get();
}

void JoystickFinger::Push(eng::Vec2 push) {
  eng::Engine& engine = *engine_;
  eng::Input& input = engine.System<eng::Input>();
  eng::Joystick* stick = Stick();
  if (!stick || !stick->IsLive()) {
    Lift();
    return;
  }
  if (!down_) {
    pressPoint_ = PressPointFor(*stick, engine);
    input.SetPointer(true, pressPoint_);
    down_ = true;
    return;
  }
  // The press went down last frame: a stick that does not hold it now never took it, or
  // let go of it since; only a fresh press can work it again.
  if (!stick->held()) {
    Lift();
    return;
  }
  const eng::Vec2 screen(static_cast<float>(engine.screen().width - 1), static_cast<float>(engine.screen().height - 1));
  const float length = glm::length(push);
  if (length > 1.0f) push /= length;
  input.SetPointer(true, glm::clamp(pressPoint_ + push * RadiusPixels(*stick), eng::Vec2(0.0f), screen));
}

void JoystickFinger::PushWorld(const eng::Vec3& direction) {
  const eng::Camera* camera = eng::Camera::Main(*engine_);
  Push(WorldToStick(direction, camera ? camera->transform().eulerAngles().y : 0.0f));
}

void JoystickFinger::Lift() {
  if (!down_) return;
  eng::Input& input = engine_->System<eng::Input>();
  input.SetPointer(false, input.PointerPosition());
  down_ = false;
}

}  // namespace game
