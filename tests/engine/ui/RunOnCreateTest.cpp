/*
 * Loads small scenes from JSON text and counts how often the actions bound to a RunOnCreate
 * component fire. The fixture registers a counting component and its actions by name, Load turns
 * the text into a recipe and opens it as the engine's scene, and the tests then read the counters
 * back by object name. Registration has to come before loading, because the JSON refers to types
 * and actions by those names. Actions of objects that start active run inside Load, so a test can
 * check them without running a frame.
 */
#include <gtest/gtest.h>

#include "UiTestUtil.h"
#include "engine/core/Behaviour.h"
#include "engine/data/DataLoader.h"
#include "engine/data/Registry.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RunOnCreate.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"
#include "tests/common/EngineWith.h"

using namespace eng;
using namespace eng::test;

namespace {

// Stands in for a screen's logic: Count leaves a trace that a test can read, and Fail throws so
// that error handling can be seen.
class CreateCounter : public Behaviour {
 public:
  void Count() { ++count; }
  void Fail() { throw std::runtime_error("no rows"); }
  int count = 0;
};

class RunOnCreateTest : public ::testing::Test {
 protected:
  RunOnCreateTest() {
    registry.Register<CreateCounter>("CreateCounter");
    registry.RegisterAction<CreateCounter>("Count", &CreateCounter::Count);
    registry.RegisterAction<CreateCounter>("Fail", &CreateCounter::Fail);
    RegisterUiComponents(registry);
  }
  void SetUp() override { engine.log().SetEcho(false); }

  void Load(const std::string& text) {
    std::vector<std::string> errors;
    auto recipe = loader.LoadSceneText(text, "screen.json", errors);
    ASSERT_TRUE(recipe) << (errors.empty() ? std::string() : errors.front());
    // The lambda keeps its own copy of the recipe, because the engine calls it after this
    // function's local is gone. It ignores the scene index and gives the same recipe for any.
    engine.SetSceneProvider([recipe](int, std::string&) { return recipe; });
    ASSERT_TRUE(engine.LoadScene(0)) << engine.lastLoadError();
  }
  // Looks up by the object's name, not by the id that the bindings use as their target. The
  // results are dereferenced unchecked, so the object and its counter must exist.
  int Count(const char* object) { return engine.scene().FindObject(object)->GetComponent<CreateCounter>()->count; }

  ComponentRegistry registry;  // first: it outlives the scenes whose actions run through it
  test_support::EngineWith<eng::Input, eng::UiSystem, eng::TweenSystem> engine;
  DataLoader loader{::testing::TempDir(), registry};  // the recipe builds from the loader's cache
};

}  // namespace

// The screen is filled once as the scene opens, before its first frame; one kept hidden
// is filled when first shown, and showing it again does not fill it twice.
TEST_F(RunOnCreateTest, RunsItsActionsOnceWhenItsObjectIsFirstActive) {
  // Both bindings name a target that is declared after them, so ids must be resolved once the
  // whole scene is known. The ids are lower case and the names upper case to keep the two apart.
  Load(R"({"objects": [
    {"name": "Shown", "components": [{"type": "RunOnCreate", "_actions": [{"target": "a", "action": "Count"}]}]},
    {"name": "A", "id": "a", "components": [{"type": "CreateCounter"}]},
    {"name": "Hidden", "active": false, "components": [{"type": "RunOnCreate", "_actions": [{"target": "b", "action": "Count"}]}]},
    {"name": "B", "id": "b", "components": [{"type": "CreateCounter"}]}
  ]})");
  EXPECT_EQ(Count("A"), 1) << "before any frame";
  EXPECT_EQ(Count("B"), 0);
  for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(Count("A"), 1);

  // The object is still inactive at this point, and the lookup passes true for it.
  SceneObject& hidden = *engine.scene().FindObject("Hidden", true);
  // Two full rounds of show and hide: the first must raise the counter to 1 and the second must
  // leave it there.
  for (int i = 0; i < 2; ++i) {
    hidden.SetActive(true);
    engine.Frame(1.0f / 60.0f);
    hidden.SetActive(false);
    engine.Frame(1.0f / 60.0f);
  }
  EXPECT_EQ(Count("B"), 1);
}

TEST_F(RunOnCreateTest, ABadBindingIsReportedAndTheOthersStillRun) {
  // The capture has to start before Load, since the failing action runs while the scene opens.
  LogCapture log(engine.log());
  // Fail is bound ahead of Count on purpose: a count of 1 proves that the exception did not end
  // the list of actions.
  Load(R"({"objects": [
    {"name": "A", "id": "a", "components": [{"type": "CreateCounter"}]},
    {"name": "Screen", "components": [{"type": "RunOnCreate", "_actions": [
      {"target": "a", "action": "Fail"}, {"target": "a", "action": "Count"}]}]}
  ]})");
  EXPECT_EQ(Count("A"), 1);
  EXPECT_TRUE(log.Contains("CreateCounter.Fail (bound on creation of 'Screen') on 'A': no rows"));
}
