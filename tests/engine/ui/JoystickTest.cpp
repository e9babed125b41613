/*
 * Drives the on-screen joystick with injected pointer and key events, then checks the direction it
 * reports, the places of its base and knob, and the quads drawn for them. Input goes in through
 * Frame, which queues events and runs one engine step, so assertions made after it see the outcome
 * of that step. The fixture shares one engine, one canvas and one joystick whose handle is a child
 * of its background. With a radius of 80 pixels, a finger's offset divided by 80 and cut to length
 * 1 gives the expected direction, except inside the dead zone, where it is zero.
 */
#include <gtest/gtest.h>

#include "UiTestUtil.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiSystem.h"
#include "tests/common/EngineWith.h"

using namespace eng;
using namespace eng::test;

namespace {

// A joystick over the lower half of a 540x960 screen; radius 160 units = 80 pixels.
class JoystickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.log().SetEcho(false);
    HalfReferenceScreen(engine);
    UiRect& area = *stick.GetComponent<UiRect>();
    // With a size of zero the rect is exactly what the anchors span: the full width and the bottom
    // 480 of 960 pixels. Presses above that must not start the stick.
    area.SetAnchors({0, 0}, {1, 0.5f});
    area.SetSize({0, 0});
    joystick.SetRadius(160);
    joystick.SetDeadZone(0.1f);
    joystick.SetVisuals(background.GetComponent<UiRect>(), handle.GetComponent<UiRect>());
  }
  // Events passed together are handled in the same step. Tests that need a press and a move to be
  // seen one after the other call this twice, and an empty call just lets time pass.
  void Frame(std::initializer_list<InputEvent> events = {}) {
    for (const auto& e : events) input.Inject(e);
    engine.Frame(1.0f / 60.0f);
  }
  // A rect's local origin is its pivot, so mapping (0, 0) gives the pivot in pixels. The layout is
  // dereferenced unchecked, so the object must sit under a canvas.
  Vec2 PivotOnScreen(const SceneObject& o) const { return UiRect::LayoutOf(o.transform())->ToScreen(Vec2(0.0f)); }

  // The members below are initialised in this order, and the later ones build on the earlier: the
  // engine must exist before its input and canvas, and the canvas before the stick.
  test_support::EngineWith<eng::Input, eng::UiSystem, eng::TweenSystem> engine;
  Input& input = engine.System<eng::Input>();
  SceneObject& canvas = MakeCanvas(engine);
  SceneObject& stick = MakeRect(canvas, "stick", {0, 0});
  Joystick& joystick = stick.AddComponent<Joystick>();
  // The handle hangs under the background, so moving the base carries the knob along and hiding
  // the base hides both.
  SceneObject& background = MakeRect(stick, "background", {320, 320});
  SceneObject& handle = MakeRect(background, "handle", {120, 120});
};

}  // namespace

TEST_F(JoystickTest, DirectionForFingerPositions) {
  struct Case {
    const char* name;
    Vec2 offset;  // pixels from where the finger went down
    Vec2 direction;
  };
  // The dead zone of 0.1 is 8 pixels here. An offset of (4, 4) is 5.7 pixels long and gives zero,
  // while 9 pixels give 9/80: the direction is not rescaled to start from zero at the zone's edge.
  // The diagonal (-300, -400) is 500 long, so it is cut to the unit vector (-0.6, -0.8).
  const Case cases[] = {
      {"half way right", {40, 0}, {0.5f, 0}},  {"full up", {0, 80}, {0, 1}},
      {"beyond the radius", {160, 0}, {1, 0}}, {"beyond, diagonal", {-300, -400}, {-0.6f, -0.8f}},
      {"in the dead zone", {4, 4}, {0, 0}},    {"just out of it", {0, -9}, {0, -9.0f / 80}},
  };
  const Vec2 start(200, 200);
  for (const Case& c : cases) {
    Frame({InputEvent::PointerDown(start)});
    EXPECT_EQ(joystick.Direction(), Vec2(0.0f)) << c.name;
    Frame({InputEvent::PointerMove(start + c.offset)});
    EXPECT_NEAR(joystick.Direction().x, c.direction.x, 1e-5f) << c.name;
    EXPECT_NEAR(joystick.Direction().y, c.direction.y, 1e-5f) << c.name;
    EXPECT_LE(glm::length(joystick.Direction()), 1.0f + 1e-6f) << c.name;
    // The handle follows, held within the radius.
    const float reach = std::min(glm::length(c.offset), 80.0f);
    // This holds in the dead zone too: the knob moves by 5.7 pixels there although the direction
    // stays zero.
    EXPECT_NEAR(glm::length(PivotOnScreen(handle) - start), reach, 1e-3f) << c.name;
    // The release returns the stick to rest, so the next case can start from a fresh press.
    Frame({InputEvent::PointerUp(start + c.offset)});
    EXPECT_EQ(joystick.Direction(), Vec2(0.0f)) << c.name;
  }
}

TEST_F(JoystickTest, AppearsWhereTheFingerGoesDownInsideItsArea) {
  // The base is hidden before any frame has run.
  EXPECT_FALSE(background.activeSelf());
  Frame({InputEvent::PointerDown({400, 300})});
  EXPECT_TRUE(background.activeSelf());
  EXPECT_NEAR(PivotOnScreen(background).x, 400, 1e-3f);
  EXPECT_NEAR(PivotOnScreen(background).y, 300, 1e-3f);
  Frame({InputEvent::PointerUp({400, 300})});
  EXPECT_FALSE(background.activeSelf());

  // Outside the area (upper half): nothing starts, however far the finger then goes.
  Frame({InputEvent::PointerDown({270, 700})});
  Frame({InputEvent::PointerMove({270, 100})});
  EXPECT_FALSE(joystick.held());
  EXPECT_EQ(joystick.Direction(), Vec2(0.0f));
  Frame({InputEvent::PointerUp({270, 100})});

  // A press on a button in the area goes to the button.
  MakeRect(canvas, "button", {200, 200}, {0, -600}).AddComponent<Button>();
  Frame({InputEvent::PointerDown({270, 180})});
  Frame({InputEvent::PointerMove({350, 180})});
  EXPECT_FALSE(joystick.held());
  EXPECT_EQ(joystick.Direction(), Vec2(0.0f));
}

// What a player sees, read from the UI's draw list: circles centred at a screen point.
int CirclesDrawnAt(const UiBatch& batch, Vec2 at) {
  int n = 0;
  for (std::size_t q = 0; q < batch.quadCount(); ++q) {
    Vec2 centre(0.0f);
    // A quarter of each of the four corners adds up to the quad's centre. Size and shape are not
    // looked at, so base and knob both count while they share a centre.
    for (int i = 0; i < 4; ++i) centre += batch.vertices()[q * 4 + i].position * 0.25f;
    if (glm::length(centre - at) < 0.5f) ++n;
  }
  return n;
}

TEST_F(JoystickTest, IsDrawnUnderTheFingerOnlyWhileItIsHeld) {
  background.AddComponent<Image>().SetCircle(true);
  handle.AddComponent<Image>().SetCircle(true);
  UiSystem& ui = engine.System<eng::UiSystem>();
  Frame();
  EXPECT_EQ(ui.BuildBatch().quadCount(), 0u) << "no finger, no stick";

  const Vec2 start(150, 250);
  Frame({InputEvent::PointerDown(start)});
  EXPECT_EQ(CirclesDrawnAt(ui.BuildBatch(), start), 2) << "base and knob where the finger landed";
  // The finger goes 200 pixels out but the knob stops at 80, so the two centres part and the count
  // at the start falls from 2 to 1.
  Frame({InputEvent::PointerMove(start + Vec2(200, 0))});
  EXPECT_EQ(CirclesDrawnAt(ui.BuildBatch(), start), 1) << "the base stays";
  EXPECT_EQ(CirclesDrawnAt(ui.BuildBatch(), start + Vec2(80, 0)), 1) << "the knob at the rim, toward the finger";
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(ui.BuildBatch().quadCount(), 2u) << "a finger held still keeps it shown";

  // The release comes at another point than the last move; where the finger lifts makes no
  // difference to the hiding.
  Frame({InputEvent::PointerUp(start)});
  EXPECT_EQ(ui.BuildBatch().quadCount(), 0u);
}

TEST_F(JoystickTest, HidingOrShowingLetsGoOfTheFinger) {
  Frame({InputEvent::PointerDown({200, 200})});
  Frame({InputEvent::PointerMove({280, 200})});
  EXPECT_EQ(joystick.Direction(), Vec2(1, 0));

  // The direction must drop to zero at once, without a frame in between, so code reading it right
  // after the hide gets no stale value.
  stick.SetActive(false);
  EXPECT_EQ(joystick.Direction(), Vec2(0.0f));
  Frame({InputEvent::PointerMove({200, 280})});
  EXPECT_EQ(joystick.Direction(), Vec2(0.0f));

  // Shown again with the same finger still down: it stays at rest while the finger moves.
  stick.SetActive(true);
  EXPECT_EQ(joystick.Direction(), Vec2(0.0f));
  // This point is 80 pixels left of the original press, so a stick still following that finger
  // would report (-1, 0).
  Frame({InputEvent::PointerMove({120, 200})});
  EXPECT_EQ(joystick.Direction(), Vec2(0.0f));
  EXPECT_FALSE(background.activeSelf());
  Frame({InputEvent::PointerUp({120, 200})});

  // A new press works as before.
  Frame({InputEvent::PointerDown({200, 200})});
  Frame({InputEvent::PointerMove({200, 120})});
  EXPECT_EQ(joystick.Direction(), Vec2(0, -1));
}

TEST_F(JoystickTest, KeysSteerWhenNoFingerIsOnIt) {
  // Right and up add to (1, 1), which is scaled to length 1, giving 0.707 on both axes, so that
  // diagonals are no faster.
  Frame({InputEvent::KeyDown(Key::Right), InputEvent::KeyDown(Key::W)});
  EXPECT_NEAR(joystick.Direction().x, std::sqrt(0.5f), 1e-6f);
  EXPECT_NEAR(joystick.Direction().y, std::sqrt(0.5f), 1e-6f);
  Frame({InputEvent::KeyDown(Key::Left)});  // opposite keys cancel
  EXPECT_NEAR(joystick.Direction().x, 0.0f, 1e-6f);
  EXPECT_NEAR(joystick.Direction().y, 1.0f, 1e-6f);
  // Right has been down since the first frame, so it takes effect again once Left stops cancelling
  // it.
  Frame({InputEvent::KeyUp(Key::Left), InputEvent::KeyUp(Key::W)});
  EXPECT_EQ(joystick.Direction(), Vec2(1, 0));

  // A key held through a hide and show counts again only after it is released.
  stick.SetActive(false);
  stick.SetActive(true);
  Frame();
  EXPECT_EQ(joystick.Direction(), Vec2(0.0f));
  // Release and press go in separate frames, so the joystick sees the key up before it goes down
  // again.
  Frame({InputEvent::KeyUp(Key::Right)});
  Frame({InputEvent::KeyDown(Key::Right)});
  EXPECT_EQ(joystick.Direction(), Vec2(1, 0));

  // A finger takes over from the keys.
  Frame({InputEvent::PointerDown({200, 200})});
  Frame({InputEvent::PointerMove({200, 240})});
  EXPECT_EQ(joystick.Direction(), Vec2(0, 0.5f));
}

TEST_F(JoystickTest, InjectedDirectionLastsOneFrameAndIsFoundFromAnywhere) {
  // The vector (3, 4) has length 5 and comes out as (0.6, 0.8), so injected input keeps the same
  // limit of length 1.
  input.SetJoystickDirection({3, 4});
  Frame();
  EXPECT_EQ(joystick.Direction(), Vec2(0.6f, 0.8f));
  Frame();
  EXPECT_EQ(joystick.Direction(), Vec2(0.0f));
  stick.SetActive(false);
  // The lookup has to find the joystick even though its object was just switched off.
  EXPECT_EQ(Joystick::Find(engine), &joystick);
}
