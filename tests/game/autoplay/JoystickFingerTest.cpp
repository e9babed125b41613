/*
 * Drives a real joystick through the simulated finger and checks what the input system and the
 * stick report after each frame. A push only takes effect when the next frame reads it, and the
 * first push after a lift merely presses; the slide that gives a direction comes with the push
 * after that. Most tests therefore push and step a frame twice before they expect a reading. The
 * later tests cover a stick that hides, a button that takes the press and an area smaller than the
 * stick's reach.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/autoplay/JoystickFinger.h"
#include "game/autoplay/StickSpace.h"
#include "tests/common/GameEngine.h"

using namespace eng;
using namespace game;

namespace {

// A 540x960 screen (half the reference, so a unit is half a pixel), the stick over its lower
// half with a radius of 160 units (80 px) and a dead zone of a tenth, and a main camera
// looking down at the field the way the run camera does.
class JoystickFingerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.log().SetEcho(false);
    engine.screen() = Screen{540, 960, 1.0f};
    canvas.AddComponent<Canvas>();
    UiRect& area = stickObject.AddComponent<UiRect>();
    area.SetAnchors({0, 0}, {1, 0.5f});
    area.SetSize({0, 0});
    stick.SetRadius(160);
    stick.SetDeadZone(0.1f);
    camera.AddComponent<Camera>();
    Aim(0);
  }
  void Aim(float yaw) { camera.transform().SetRotation(Euler(52, yaw, 0)); }
  void Frame() { engine.Frame(1.0f / 60.0f); }
  // The finger pushes, then a frame reads it.
  void PushWorld(const Vec3& direction) {
    finger.PushWorld(direction);
    Frame();
  }

  // The members below are built in this order and use the engine, so it has to stay first.
  test_support::GameEngine engine;
  Input& input = engine.System<eng::Input>();
  SceneObject& canvas = engine.scene().CreateObject("canvas");
  SceneObject& stickObject = engine.scene().CreateObject("stick", &canvas.transform());
  Joystick& stick = stickObject.AddComponent<Joystick>();
  SceneObject& camera = engine.scene().CreateObject("camera");
  JoystickFinger finger{engine};
};

}  // namespace

TEST_F(JoystickFingerTest, PressesInTheStickAreaThenSlidesSoTheStickReadsTheWorldDirectionFromTheCamera) {
  // 160 units at half a pixel each.
  EXPECT_EQ(JoystickFinger::RadiusPixels(stick), 80.0f);
  struct Case {
    float yaw;
    Vec3 world;
  };
  // The world vectors all have length 1, so each asks for a full push. A camera at yaw 90 looks
  // along +x, which makes {1, 0, 0} a push straight up on the stick; at yaw 180 the same holds for
  // {0, 0, -1}.
  const Case cases[] = {{0, {0, 0, 1}},   {0, {1, 0, 0}},    {90, {1, 0, 0}},
                        {90, {0, 0, -1}}, {180, {0, 0, -1}}, {180, {0.6f, 0, 0.8f}}};
  for (const Case& c : cases) {
    Aim(c.yaw);
    PushWorld(c.world);
    EXPECT_TRUE(input.PointerWentDown()) << "yaw " << c.yaw;
    EXPECT_TRUE(stick.held());
    EXPECT_EQ(stick.Direction(), Vec2(0.0f)) << "the press frame reads no push";
    // Kept from the press frame, as the slide below is measured from here. At least 80 px above
    // the bottom edge, a full push down still ends on the screen.
    const Vec2 press = input.PointerPosition();
    EXPECT_GE(press.y, 80.0f) << "the full reach stays on screen";
    EXPECT_LT(press.y, 480.0f) << "in the stick's area";

    PushWorld(c.world);
    EXPECT_NEAR(glm::length(input.PointerPosition() - press), 80.0f, 1e-3f) << "a full push slides one radius";
    const Vec3 runs = StickToWorld(stick.Direction(), camera.transform().eulerAngles().y);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(runs[i], c.world[i], 1e-4f) << "yaw " << c.yaw << " axis " << i;

    // Ends the touch so that the next case starts with a press of its own.
    finger.Lift();
    Frame();
    EXPECT_TRUE(input.PointerWentUp());
    EXPECT_FALSE(stick.held());
    EXPECT_EQ(stick.Direction(), Vec2(0.0f));
  }
}

TEST_F(JoystickFingerTest, ThePushLengthGoesThroughTheStickDeadZone) {
  struct Case {
    float push;
    float reads;
  };
  // With the dead zone at 0.1, a push of 0.099 reads 0, while 0.2 reads 0.2 and is not rescaled to
  // start from zero at the zone's edge. A push of 3 is cut to 1.
  const Case cases[] = {{0.0f, 0.0f}, {0.05f, 0.0f}, {0.099f, 0.0f}, {0.2f, 0.2f},
                        {0.5f, 0.5f}, {1.0f, 1.0f},  {3.0f, 1.0f}};
  // This push only presses; the pushes in the loop then slide the same finger.
  finger.Push({0, 0});
  Frame();
  for (const Case& c : cases) {
    finger.Push({c.push, 0});
    Frame();
    EXPECT_NEAR(stick.Direction().x, c.reads, 1e-4f) << c.push;
    EXPECT_EQ(stick.Direction().y, 0.0f) << c.push;
  }
}

TEST_F(JoystickFingerTest, AHiddenStickGetsTheFingerLiftedAndAFreshPressWhenItShowsAgain) {
  finger.Push({0, 1});
  Frame();
  finger.Push({0, 1});
  Frame();
  ASSERT_EQ(stick.Direction(), Vec2(0, 1));

  stickObject.SetActive(false);
  // With no stick to hold, this push lifts the finger instead of sliding it.
  finger.Push({0, 1});
  Frame();
  EXPECT_TRUE(input.PointerWentUp());
  EXPECT_FALSE(finger.down());

  stickObject.SetActive(true);
  finger.Push({1, 0});
  Frame();
  EXPECT_TRUE(input.PointerWentDown());
  EXPECT_EQ(stick.Direction(), Vec2(0.0f));
  finger.Push({1, 0});
  Frame();
  EXPECT_EQ(stick.Direction(), Vec2(1, 0));

  // Shown again under a finger that stayed down (the stick let go of it): the finger
  // lifts and presses afresh rather than sliding a finger the stick ignores.
  stickObject.SetActive(false);
  // No frame runs between hiding and showing, so the finger is still down. Three pushes follow:
  // one lifts, one presses and one slides.
  stickObject.SetActive(true);
  finger.Push({-1, 0});
  Frame();
  EXPECT_TRUE(input.PointerWentUp());
  finger.Push({-1, 0});
  Frame();
  EXPECT_TRUE(input.PointerWentDown());
  finger.Push({-1, 0});
  Frame();
  EXPECT_EQ(stick.Direction(), Vec2(-1, 0));
}

TEST_F(JoystickFingerTest, APressThatGoesToAButtonIsLiftedAndTriedAgainOnceTheButtonIsGone) {
  SceneObject& button = engine.scene().CreateObject("button", &canvas.transform());
  // At half a pixel per unit this covers the full 540x960 screen, so no spot in the stick's area
  // is free of the button.
  button.AddComponent<UiRect>().SetSize({1080, 1920});
  button.AddComponent<Button>();
  finger.Push({0, 1});
  Frame();
  EXPECT_FALSE(stick.held());
  finger.Push({0, 1});
  Frame();
  EXPECT_FALSE(finger.down());
  EXPECT_TRUE(input.PointerWentUp());

  button.SetActive(false);
  // One push to press and one to slide.
  for (int i = 0; i < 2; ++i) {
    finger.Push({0, 1});
    Frame();
  }
  EXPECT_EQ(stick.Direction(), Vec2(0, 1));
}

TEST_F(JoystickFingerTest, ASmallStickAreaInACornerKeepsEveryPushOnTheScreen) {
  UiRect& area = *stickObject.GetComponent<UiRect>();
  area.SetAnchors({0, 0}, {0, 0});
  area.SetPivot({0, 0});
  area.SetSize({60, 60});  // 30 px square in the lower-left corner
  // A press inside the 30 px square cannot be 80 px from the left or bottom edge. From x = 30 a
  // full slide left would end at -50, off the screen.
  for (const Vec2 push : {Vec2(-1, 0), Vec2(0, -1), Vec2(-0.6f, -0.8f)}) {
    finger.Push(push);
    Frame();
    EXPECT_TRUE(stick.held()) << "the press lands in the area";
    finger.Push(push);
    Frame();
    const Vec2 p = input.PointerPosition();
    EXPECT_GE(p.x, 0.0f);
    EXPECT_GE(p.y, 0.0f);
    finger.Lift();
    Frame();
  }
}
