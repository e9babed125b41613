#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace eng {

class Input;
class UiRect;
struct PointerState;

// The floating on-screen stick. A press anywhere in its object's rect (a UI object
// without a UiRect fills its parent) sets the centre there and shows the background;
// the handle follows the finger, held within the radius. Direction() is the offset over
// the radius: x right, y up the screen, length at most 1, zero inside the dead zone.
// With no finger on it, arrow keys / WASD give the same direction. Hiding or showing the
// object lets go of the finger: it reads (0, 0) until a new press (keys held through the
// change count again only once released), so a finger left down from one phase never
// drives the next. Updated by the UI system at the input stage, before any game logic.
class Joystick final : public Component {
 public:
  std::string TypeName() const override { return "Joystick"; }
  void Fields(FieldVisitor& v) override;

  // The first joystick in the loaded scenes, hidden ones included (nullptr if none).
  static Joystick* Find(Engine& engine);

  Vec2 Direction() const;
  // A finger is on it now.
  bool held() const { return tracking_; }

  float radius() const { return radius_; }
  void SetRadius(float r) { radius_ = r; }
  float deadZone() const { return deadZone_; }
  void SetDeadZone(float d) { deadZone_ = d; }
  void SetVisuals(UiRect* background, UiRect* handle);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UiSystem;
  // One frame of input. `pressedBefore`: the pointer was pressed at the end of the last
  // frame; `startBlocked`: this frame's press went to a button.
  void Step(const Input& input, bool pressedBefore, bool startBlocked);
  void Begin(Vec2 at);
  void LetGo();
  Vec2 KeyDirection(const Input& input);
  float PixelsPerUnit() const;

  float radius_ = 160.0f;  // reference units
  float deadZone_ = 0.1f;  // fraction of the radius
  Ref<UiRect> background_;
  Ref<UiRect> handle_;
  bool hideWhenReleased_ = true;
  bool keyboard_ = true;

  bool tracking_ = false;
  Vec2 centre_{0.0f};  // pixels
  Vec2 direction_{0.0f};
  std::uint8_t keyMask_ = 0;  // direction keys held when last shown or hidden, ignored until released
  bool homeSaved_ = false;
  Vec3 backgroundHome_{0.0f}, handleHome_{0.0f};
};

}  // namespace eng
