/*
 * Drives buttons with injected pointer events and checks which presses count and what they run.
 * Input is queued with Inject and takes effect in the next engine frame, where the UI finds the
 * button under the pointer and a completed press runs its bound actions. A binding names a target
 * component, an action and the registry that turns the name into a method call. PressCounter is
 * the target, so its count tells how many presses got through.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiTestUtil.h"
#include "engine/core/Behaviour.h"
#include "engine/data/DataLoader.h"
#include "engine/data/Registry.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"
#include "tests/common/EngineWith.h"

using namespace eng;
using namespace eng::test;

namespace {

// Counts the presses that reach it through a data-bound action.
class PressCounter : public Behaviour {
 public:
  void Count() { ++count; }
  void Fail() { throw std::runtime_error("boom"); }
  // Destroys its own object before throwing, so whoever reports the error may find the target
  // already gone. No member is touched after Destroy.
  void DropAndFail() {
    Destroy(object());
    throw std::runtime_error("gone");
  }
  int count = 0;
};

class ButtonTest : public ::testing::Test {
 protected:
  // The action names registered here are the strings that bindings use, both in code and in the
  // scene text.
  ButtonTest() {
    registry.RegisterAction<PressCounter>("Count", &PressCounter::Count);
    registry.RegisterAction<PressCounter>("Fail", &PressCounter::Fail);
    registry.RegisterAction<PressCounter>("DropAndFail", &PressCounter::DropAndFail);
    registry.Register<PressCounter>("PressCounter");
    RegisterUiComponents(registry);
  }
  void SetUp() override {
    engine.log().SetEcho(false);
    // One canvas unit becomes half a pixel, so the canvas centre is at pixel (270, 480).
    HalfReferenceScreen(engine);
  }
  // A button of 400x200 units, i.e. pixels 170..370 x 430..530.
  Button& MakeButton(SceneObject& parent, const char* name, PressCounter& target, Vec2 position = Vec2(0.0f)) {
    Button& b = MakeRect(parent, name, {400, 200}, position).AddComponent<Button>();
    b.onClick().push_back({Ref<Component>(&target), "Count", &registry});
    return b;
  }
  // Press and release go into separate frames, so the button is seen held in between.
  void Tap(Vec2 down, Vec2 up) {
    input.Inject(InputEvent::PointerDown(down));
    engine.Frame(1.0f / 60.0f);
    input.Inject(InputEvent::PointerUp(up));
    engine.Frame(1.0f / 60.0f);
  }

  ComponentRegistry registry;  // first: it outlives the scenes whose buttons run through it
  test_support::EngineWith<eng::Input, eng::UiSystem, eng::TweenSystem> engine;
  // These references are initialised in the order of declaration, so they have to stay below the
  // engine they reach into.
  Input& input = engine.System<eng::Input>();
  SceneObject& canvas = MakeCanvas(engine);
  PressCounter& counter = engine.scene().CreateObject("counter").AddComponent<PressCounter>();
};

}  // namespace

TEST_F(ButtonTest, APressThatStartsAndEndsOnTheRectRunsItsAction) {
  MakeButton(canvas, "button", counter);
  struct Case {
    Vec2 down, up;
    int runs;
  };
  // A press needs both ends on the button, so either end outside gives 0 runs. The second case
  // shows that the pointer may travel as long as it ends inside.
  const Case cases[] = {
      {{270, 480}, {270, 480}, 1},  // on it
      {{172, 432}, {368, 528}, 1},  // near opposite corners
      {{100, 480}, {100, 480}, 0},  // beside it
      {{270, 480}, {270, 700}, 0},  // slid off before letting go
      {{270, 700}, {270, 480}, 0},  // slid on from outside
  };
  for (const Case& c : cases) {
    counter.count = 0;
    Tap(c.down, c.up);
    EXPECT_EQ(counter.count, c.runs) << "down (" << c.down.x << ", " << c.down.y << ") up (" << c.up.x << ", " << c.up.y
                                     << ")";
  }
  // A tap within one frame counts too.
  counter.count = 0;
  // Both events are queued before the frame runs, so the button never sees a frame in which it is
  // just held.
  input.Inject(InputEvent::PointerDown({270, 480}));
  input.Inject(InputEvent::PointerUp({270, 480}));
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(counter.count, 1);
}

// The game hangs its click sound here: one call per press that counts, before the action.
TEST_F(ButtonTest, ThePressHookRunsOnceForEachCompletedPressBeforeTheAction) {
  MakeButton(canvas, "button", counter);
  std::vector<int> seen;  // the action count at each hook call
  // Storing the count, instead of only counting calls, also records whether the action has already
  // run.
  engine.System<eng::UiSystem>().SetPressHook([&] { seen.push_back(counter.count); });
  Tap({270, 480}, {270, 480});
  Tap({270, 480}, {270, 700});  // slid off: no press, no sound
  Tap({100, 480}, {100, 480});  // beside it
  Tap({270, 480}, {270, 480});
  // The first hook call sees 0 and the second 1, so each came before its own action; the other way
  // round would give 1 and 2. The two missed taps add no entry.
  EXPECT_EQ(seen, (std::vector<int>{0, 1}));
  EXPECT_EQ(counter.count, 2);
}

TEST_F(ButtonTest, PressFeedbackScalesWhileHeldOverIt) {
  Button& b = MakeButton(canvas, "button", counter);
  UiRect& rect = *b.GetComponent<UiRect>();
  input.Inject(InputEvent::PointerDown({270, 480}));
  engine.Frame(1.0f / 60.0f);
  EXPECT_TRUE(b.pressed());
  EXPECT_FLOAT_EQ(rect.feedbackScale(), 0.95f);
  EXPECT_FLOAT_EQ(b.transform().localScale().x, 1.0f);  // the game's scale is left alone
  // Sliding off while still holding ends the feedback but not the press: moving back brings the
  // feedback up again, and the release then counts.
  input.Inject(InputEvent::PointerMove({270, 800}));
  engine.Frame(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(rect.feedbackScale(), 1.0f);
  input.Inject(InputEvent::PointerMove({270, 480}));
  engine.Frame(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(rect.feedbackScale(), 0.95f);
  input.Inject(InputEvent::PointerUp({270, 480}));
  engine.Frame(1.0f / 60.0f);
  EXPECT_FALSE(b.pressed());
  EXPECT_FLOAT_EQ(rect.feedbackScale(), 1.0f);
  EXPECT_EQ(counter.count, 1);
}

TEST_F(ButtonTest, TheTopmostButtonTakesThePressAndHiddenOnesNone) {
  PressCounter& other = engine.scene().CreateObject("other").AddComponent<PressCounter>();
  MakeButton(canvas, "under", counter);
  // An offset of 100 units is 50 pixels, so this button covers x from 220 to 420 and shares 220 to
  // 370 with the one below it.
  Button& over = MakeButton(canvas, "over", other, {100, 0});
  Tap({300, 480}, {300, 480});  // on both: the later sibling is drawn on top
  EXPECT_EQ(counter.count, 0);
  EXPECT_EQ(other.count, 1);

  // Once hidden, it must not block the press either: the same tap now reaches the button below.
  over.object().SetActive(false);
  Tap({300, 480}, {300, 480});
  EXPECT_EQ(counter.count, 1);
  EXPECT_EQ(other.count, 1);

  // Hidden while held: the release does nothing.
  input.Inject(InputEvent::PointerDown({270, 480}));
  engine.Frame(1.0f / 60.0f);
  // Hiding the parent between press and release has to cancel the press as well.
  canvas.SetActive(false);
  input.Inject(InputEvent::PointerUp({270, 480}));
  engine.Frame(1.0f / 60.0f);
  canvas.SetActive(true);
  // One more frame with the canvas shown again, in which a press left over from before would still
  // show up in the count.
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(counter.count, 1);
}

TEST_F(ButtonTest, BadBindingsAreReportedAndTheOthersStillRun) {
  Button& b = MakeButton(canvas, "button", counter);
  // Each insert goes to the front, so all four bad bindings come before the good one that
  // MakeButton added. The good one runs only if none of them stops the loop.
  b.onClick().insert(b.onClick().begin(), {Ref<Component>(&counter), "Fail", &registry});
  b.onClick().insert(b.onClick().begin(), {Ref<Component>(&counter), "NoSuchAction", &registry});
  b.onClick().insert(b.onClick().begin(), {Ref<Component>(), "Count", &registry});
  // No registry is given, so this binding has nothing to look its action name up in.
  b.onClick().insert(b.onClick().begin(), {Ref<Component>(&counter), "Count"});
  int listened = 0;
  b.AddListener([&] { ++listened; });
  LogCapture log(engine.log());
  Tap({270, 480}, {270, 480});
  EXPECT_EQ(counter.count, 1);
  // Listeners added in code run too, despite the failed bindings.
  EXPECT_EQ(listened, 1);
  EXPECT_TRUE(log.ContainsSubstring("Button 'button': action 'Count' has no target"));
  EXPECT_TRUE(log.ContainsSubstring("Button 'button': action 'Count' has no registry to run it through"));
  EXPECT_TRUE(log.ContainsSubstring("has no action 'NoSuchAction'"));
  EXPECT_TRUE(log.ContainsSubstring("boom"));
}

TEST_F(ButtonTest, AnErrorInsideAnActionIsLoggedAgainstItsTargetAndAction) {
  PressCounter& manager = engine.scene().CreateObject("Managers").AddComponent<PressCounter>();
  Button& next = MakeButton(canvas, "Next", manager);
  // Only the name changes; the target and registry set by MakeButton stay.
  next.onClick().front().action = "Fail";
  LogCapture log(engine.log());
  Tap({270, 480}, {270, 480});
  // The error is put down to the target's type, action and object, and the button is named only as
  // the place of the binding.
  EXPECT_TRUE(log.Contains("PressCounter.Fail (bound on button 'Next') on 'Managers': boom"));
  EXPECT_FALSE(log.ContainsSubstring("Button."));

  // Outside the frame loop the destroy is immediate: the report must not need the target.
  next.onClick().front().action = "DropAndFail";
  // Press() is called directly because Tap would run it inside a frame. The object is gone by the
  // time the exception arrives, so its name has to be taken before the action runs.
  next.Press();
  EXPECT_TRUE(log.Contains("PressCounter.DropAndFail (bound on button 'Next') on 'Managers': gone"));
  EXPECT_EQ(engine.scene().FindObject("Managers"), nullptr);
}

// The results screen's path: a button written in a scene file, bound there to an action
// of another object, with every UI component type loaded from the same file.
TEST_F(ButtonTest, AButtonFromSceneDataRunsTheActionBoundThere) {
  DataLoader loader(::testing::TempDir(), registry);
  std::vector<std::string> errors;
  // The button's target is "manager", the id of the first object, not its name "Manager".
  auto recipe = loader.LoadSceneText(R"({"objects": [
    {"name": "Manager", "id": "manager", "components": [{"type": "PressCounter"}]},
    {"name": "Canvas", "components": [{"type": "Canvas", "_referenceResolution": [1080, 1920], "_sortOrder": 2}],
     "children": [
      {"name": "Next", "components": [
        {"type": "UiRect", "_anchorMin": [0.5, 0], "_anchorMax": [0.5, 0], "_pivot": [0.5, 0], "_size": [400, 200]},
        {"type": "Image", "_color": "#3366FF", "_fillAmount": 0.5, "_fillMethod": "Radial"},
        {"type": "Button", "_onClick": [{"target": "manager", "action": "Count"}], "_pressScale": 0.9}],
       "children": [{"name": "Caption", "components": [
        {"type": "UiRect", "_anchorMin": [0, 0], "_anchorMax": [1, 1], "_size": [0, 0]},
        {"type": "Text", "_text": "Continue", "_fontSize": 60, "_alignment": "Left", "_color": "#FFFFFF"}]}]},
      {"name": "Rows", "components": [{"type": "UiRect"}, {"type": "ScrollContainer", "_spacing": 10}]},
      {"name": "Stick", "components": [{"type": "Joystick", "_radius": 120, "_deadZone": 0.2}]}
    ]}
  ]})",
                                     "results.json", errors);
  ASSERT_TRUE(recipe) << (errors.empty() ? std::string() : errors.front());
  // Hands out the same recipe whatever index is asked for.
  engine.SetSceneProvider([&](int, std::string&) { return recipe; });
  ASSERT_TRUE(engine.LoadScene(0)) << engine.lastLoadError();

  // Looked up in the loaded scene, because the fixture's counter and canvas belong to the scene
  // that was there before.
  auto* manager = engine.scene().FindObject("Manager")->GetComponent<PressCounter>();
  SceneObject& next = *engine.scene().FindObject("Next");
  EXPECT_EQ(next.GetComponent<Image>()->fillMethod(), FillMethod::Radial);
  EXPECT_EQ(engine.scene().FindObject("Caption")->GetComponent<Text>()->text(), "Continue");
  EXPECT_FLOAT_EQ(engine.scene().FindObject("Stick")->GetComponent<Joystick>()->radius(), 120.0f);
  EXPECT_NE(engine.scene().FindObject("Rows")->GetComponent<ScrollContainer>(), nullptr);

  // At the bottom centre: 200x100 pixels from (170, 0).
  Tap({270, 50}, {270, 50});
  EXPECT_EQ(manager->count, 1);
  Tap({270, 150}, {270, 150});
  EXPECT_EQ(manager->count, 1);
}
