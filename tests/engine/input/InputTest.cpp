/*
 * Feeds made-up SDL events, injected events and timed scripts to the Input system, runs engine
 * frames, and checks what a game would read. Events handed over between frames show in the
 * readings after the next engine.Frame, so the tests go in that order: events, frame, checks. The
 * fixture holds the engine and a reference to its Input, with a 1080 by 1920 screen at pixel ratio
 * 2. Free functions build the events and pack the pointer state into a short string.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

using namespace eng;

namespace {

// x and y are fractions of the window, with y going down from the top, as SDL reports touches.
SDL_Event Finger(Uint32 type, SDL_TouchID touch, SDL_FingerID finger, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}
// Motion and button events are separate members of the SDL_Event union, so the type decides which
// one is filled. Positions are in window units, not pixels.
SDL_Event Mouse(Uint32 type, Uint32 which, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}
// Only the scancode, the key's place on the keyboard, is set; the keycode stays 0.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// "D" went down, "H" held, "U" went up, "-" none of them.
std::string Flags(const Input& in) {
  std::string s;
  if (in.PointerWentDown()) s += 'D';
  if (in.PointerHeld()) s += 'H';
  if (in.PointerWentUp()) s += 'U';
  return s.empty() ? "-" : s;
}

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.screen().width = 1080;
    engine.screen().height = 1920;
    engine.screen().pixelRatio = 2.0f;
  }
  // Runs one frame so that waiting events take effect, and returns the input so a check can follow
  // in the same expression.
  const Input& Frame() {
    engine.Frame(1.0f / 60.0f);
    return input;
  }
  Engine engine;
  // Must stay below engine: members are built in the order they are declared, and this one calls
  // into the engine.
  Input& input = engine.AddSystem<Input>();
};

}  // namespace

TEST_F(InputTest, PointerReadsDownHeldAndUpOnTheRightFrames) {
  struct Step {
    std::vector<InputEvent> events;
    const char* flags;
  };
  // Each step is one frame. Held is already false on the frame of a release, except when the press
  // came in that same frame, which reads "DHU".
  const std::vector<Step> steps = {
      {{InputEvent::PointerDown({10, 20})}, "DH"},
      {{}, "H"},
      {{InputEvent::PointerMove({30, 40})}, "H"},
      {{InputEvent::PointerUp({35, 45})}, "U"},
      {{}, "-"},
      {{InputEvent::PointerDown({5, 5}), InputEvent::PointerUp({6, 6})}, "DHU"},  // a tap within one frame
      {{}, "-"},
      {{InputEvent::PointerUp({1, 1})}, "-"},  // a release without a press is nothing
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    for (const auto& e : steps[i].events) input.Inject(e);
    EXPECT_EQ(Flags(Frame()), steps[i].flags) << "frame " << i;
  }
  EXPECT_EQ(input.PointerPosition(), Vec2(6, 6));  // the last known point stays
}

TEST_F(InputTest, SdlPositionsBecomePixelsFromTheLowerLeft) {
  // Mouse in window units (half the drawable at pixel ratio 2), y down from the top.
  input.HandleSdlEvent(Mouse(SDL_MOUSEBUTTONDOWN, 0, 100, 50));
  // 100 units across times 2 is 200 pixels; 50 units down is 100 pixels below the top, so 1820
  // above the bottom.
  EXPECT_EQ(Frame().PointerPosition(), Vec2(200, 1920 - 100));
  input.HandleSdlEvent(Mouse(SDL_MOUSEBUTTONUP, 0, 100, 50));
  Frame();
  // Fingers in 0..1 of the window.
  input.HandleSdlEvent(Finger(SDL_FINGERDOWN, 1, 3, 0.25f, 0.75f));
  // 0.25 of 1080 is 270; 0.75 down leaves 0.25 of 1920, which is 480, below the finger.
  EXPECT_EQ(Frame().PointerPosition(), Vec2(270, 480));
}

TEST_F(InputTest, TouchAndItsSynthesisedMouseCountOnce) {
  // A tap, then SDL's mouse copy of it arriving after the finger already let go.
  input.HandleSdlEvent(Finger(SDL_FINGERDOWN, 1, 3, 0.5f, 0.5f));
  input.HandleSdlEvent(Finger(SDL_FINGERUP, 1, 3, 0.5f, 0.5f));
  // SDL marks a mouse event made from a touch with SDL_TOUCH_MOUSEID, and a touch made from a
  // mouse with SDL_MOUSE_TOUCHID. Were this copy taken as a press, the pointer would still be held
  // on the next frame.
  input.HandleSdlEvent(Mouse(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 270, 480));
  EXPECT_EQ(Flags(Frame()), "DHU");
  input.HandleSdlEvent(Mouse(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, 270, 480));
  EXPECT_EQ(Flags(Frame()), "-");

  // A click, then the touch copy of it.
  input.HandleSdlEvent(Mouse(SDL_MOUSEBUTTONDOWN, 0, 10, 10));
  input.HandleSdlEvent(Mouse(SDL_MOUSEBUTTONUP, 0, 10, 10));
  input.HandleSdlEvent(Finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.1f, 0.1f));
  EXPECT_EQ(Flags(Frame()), "DHU");
  input.HandleSdlEvent(Finger(SDL_FINGERUP, SDL_MOUSE_TOUCHID, 0, 0.1f, 0.1f));
  EXPECT_EQ(Flags(Frame()), "-");

  // A copied motion does not move the pointer either.
  input.HandleSdlEvent(Mouse(SDL_MOUSEMOTION, SDL_TOUCH_MOUSEID, 500, 500));
  // Still the point of the click: 10 units is 20 pixels, and 1920 - 20 is 1900. The copied finger
  // at 0.1 would have moved it to (108, 1728).
  EXPECT_EQ(Frame().PointerPosition(), Vec2(20, 1900));
}

TEST_F(InputTest, OnlyTheFirstFingerIsThePointer) {
  input.HandleSdlEvent(Finger(SDL_FINGERDOWN, 1, 1, 0.5f, 0.5f));
  input.HandleSdlEvent(Finger(SDL_FINGERDOWN, 1, 2, 0.9f, 0.9f));
  // Both fingers land in one frame, and the first one handed over wins: half of 1080 and half of
  // 1920.
  EXPECT_EQ(Frame().PointerPosition(), Vec2(540, 960));
  input.HandleSdlEvent(Finger(SDL_FINGERMOTION, 1, 2, 0.1f, 0.1f));
  input.HandleSdlEvent(Finger(SDL_FINGERUP, 1, 2, 0.1f, 0.1f));
  EXPECT_EQ(Flags(Frame()), "H");
  EXPECT_EQ(input.PointerPosition(), Vec2(540, 960));
  input.HandleSdlEvent(Mouse(SDL_MOUSEBUTTONDOWN, 0, 1, 1));  // a real mouse, while a finger is down
  EXPECT_EQ(Flags(Frame()), "H");
  input.HandleSdlEvent(Finger(SDL_FINGERUP, 1, 1, 0.5f, 0.25f));
  EXPECT_EQ(Flags(Frame()), "U");
  // The release point counts as well: 0.25 down leaves 0.75 of 1920, which is 1440.
  EXPECT_EQ(input.PointerPosition(), Vec2(540, 1440));
}

TEST_F(InputTest, RightButtonAndLostFocus) {
  input.HandleSdlEvent(Mouse(SDL_MOUSEBUTTONDOWN, 0, 1, 1, SDL_BUTTON_RIGHT));
  EXPECT_EQ(Flags(Frame()), "-");
  input.HandleSdlEvent(Mouse(SDL_MOUSEBUTTONDOWN, 0, 1, 1));
  input.HandleSdlEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W));
  Frame();
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  input.HandleSdlEvent(focus);
  // Losing focus lets go of the pointer and the keys though no up event came. Without this they
  // would stay held if the real release went to another window.
  EXPECT_EQ(Flags(Frame()), "U");
  EXPECT_TRUE(input.KeyWentUp(Key::W));
  EXPECT_FALSE(input.KeyHeld(Key::W));
}

TEST_F(InputTest, KeysByPositionWithRepeatsIgnored) {
  input.HandleSdlEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A));
  input.HandleSdlEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_LEFT));
  Frame();
  EXPECT_TRUE(input.KeyWentDown(Key::A));
  EXPECT_TRUE(input.KeyHeld(Key::A));
  EXPECT_TRUE(input.KeyHeld(Key::Left));
  EXPECT_FALSE(input.KeyHeld(Key::D));

  // A repeat keeps the key held but is not a new press.
  input.HandleSdlEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A, true));
  Frame();
  EXPECT_FALSE(input.KeyWentDown(Key::A));
  EXPECT_TRUE(input.KeyHeld(Key::A));

  input.HandleSdlEvent(KeyEvent(SDL_KEYUP, SDL_SCANCODE_A));
  // SDL numbers the scancode of 0 after that of 9, so 0 is the digit that a plain offset from the
  // others could get wrong.
  input.HandleSdlEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_0));
  Frame();
  EXPECT_TRUE(input.KeyWentUp(Key::A));
  EXPECT_FALSE(input.KeyHeld(Key::A));
  EXPECT_TRUE(input.KeyWentDown(Key::Num0));
  EXPECT_EQ(KeyFromName(KeyName(Key::F7)), Key::F7);
}

TEST_F(InputTest, ScriptEventsLandOnTheFramesOfTheirTimes) {
  // 0.1 s frames: frame k (from 0) starts at 0.1 k.
  input.PlayScript({
      {0.25, InputEvent::PointerUp({3, 3})},
      {0.0, InputEvent::PointerDown({1, 1})},
      {0.1, InputEvent::PointerMove({2, 2})},
      {0.1, InputEvent::KeyDown(Key::Space)},
  });
  std::vector<std::string> seen;
  for (int k = 0; k < 5; ++k) {
    engine.Frame(0.1f);
    seen.push_back(Flags(input) + (input.KeyWentDown(Key::Space) ? "+space" : ""));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"DH", "H+space", "H", "U", "-"}));
  EXPECT_EQ(input.PointerPosition(), Vec2(3, 3));
  EXPECT_FALSE(input.ScriptPlaying());
}

TEST_F(InputTest, PointerStateAndJoystickInjection) {
  // SetPointer gives a state, not an event: a second true is a move, not another press.
  input.SetPointer(true, {50, 60});
  EXPECT_EQ(Flags(Frame()), "DH");
  input.SetPointer(true, {70, 80});
  EXPECT_EQ(Flags(Frame()), "H");
  EXPECT_EQ(input.PointerPosition(), Vec2(70, 80));
  input.SetPointer(false, {70, 80});
  EXPECT_EQ(Flags(Frame()), "U");

  input.SetJoystickDirection({0.5f, -0.5f});
  Frame();
  ASSERT_TRUE(input.injectedJoystickDirection().has_value());
  EXPECT_EQ(*input.injectedJoystickDirection(), Vec2(0.5f, -0.5f));
  // An injected direction lasts one frame, so it has to be set again before each frame that needs
  // it.
  Frame();
  EXPECT_FALSE(input.injectedJoystickDirection().has_value());
}
