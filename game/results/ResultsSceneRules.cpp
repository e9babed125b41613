/*
 * Checks that a scene's results screen can do its job, in two passes. The first reads only the
 * scene's data: the screen's scale, the number and kind of its rows, the action that fills them,
 * and the button's size and binding. The second takes the built scene and lays the continue button
 * out at each listed screen size; for that it changes the board's scale and the engine's screen,
 * and puts both back. AddTo registers the two passes.
 */
#include "game/results/ResultsSceneRules.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/data/BuiltScene.h"
#include "engine/data/SceneRules.h"
#include "engine/ui/Button.h"
#include "engine/ui/RunOnCreate.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiRect.h"
#include "game/core/HudLayout.h"
#include "game/core/LevelManager.h"
#include "game/core/SceneReading.h"
#include "game/results/LeaderboardController.h"
#include "game/results/LeaderbordItem.h"

namespace game::results_rules {
namespace {

using namespace game::scene_reading;

// The least width and height of a fixed-size button, in the canvas's reference units, not screen
// pixels.
constexpr float kLeastButton = 40.0f;

template <class T>
bool Binds(const CheckedScene& s, const FieldValue& action, const char* name, int object = -1) {
  // Null when the action names no component, so it is tested before the type is asked. An `object`
  // of -1 accepts a target on any object; 5 accepts only one on object 5.
  const CheckedComponent* target = ComponentAt(s, action);
  return target && Is<T>(s, *target) && action.text == name && (object < 0 || target->object == object);
}

void RowsAreEnough(const CheckedScene& s, SceneReport& report, const CheckedComponent& c) {
  const FieldValue list = s.ValueOf(c, "_scrollContainer");
  if (list.node < 0) return;  // the required-field check says so
  const std::vector<int>& rows = s.ChildrenOf(list.node);
  // Row numbers start at 0, so a list that reaches the loss row, 42, has 43 rows. A short list is
  // still searched for bad rows below.
  if (rows.size() < kMinRows)
    Tell(report, s, c,
         QuotedName(s, list.node) + " holds " + std::to_string(rows.size()) + " rows, the screen needs at least " +
             std::to_string(kMinRows) + ": the player's rows are 8 (a win) and 42 (a loss)",
         "_scrollContainer");
  for (int row : rows)
    if (!FirstOn<LeaderbordItem>(s, row))
      report.Error(s.PointerOf(row), "row " + QuotedName(s, row) +
                                         " of the leaderboard has no LeaderbordItem: every child of " +
                                         QuotedName(s, list.node) + " is a row");
}

// Looks for a RunOnCreate action that calls InitLeaderboardData on this very board; one that fills
// another board does not count.
void FilledOnCreation(const CheckedScene& s, SceneReport& report, const CheckedComponent& c) {
  for (const CheckedComponent* run : s.ComponentsOf<eng::RunOnCreate>())
    for (const FieldValue& a : s.ValueOf(*run, "_actions").list)
      if (Binds<LeaderboardController>(s, a, "InitLeaderboardData", c.object)) {
        // A sleeping object would not run its creation actions at load, so the binding alone is
        // not enough.
        if (!ActiveFromLoad(s, run->object))
          Tell(report, s, *run,
               "sits on " + QuotedName(s, run->object) +
                   ", inactive at load: the rows would still be blank when the screen grows in; keep it active");
        // The first binding to this board settles the rule, so a sleeping one does not also bring
        // the message that nothing fills the rows.
        return;
      }
  Tell(report, s, c,
       "nothing fills the rows: add {\"type\": \"RunOnCreate\", \"_actions\": [{\"target\": <this object's id>, "
       "\"action\": \"InitLeaderboardData\"}]} to an object active from load");
}

void ButtonLoadsTheNextLevel(const CheckedScene& s, SceneReport& report, const CheckedComponent& c) {
  const FieldValue button = s.ValueOf(c, "_continueButton");
  if (button.node < 0) return;  // the required-field check says so
  const CheckedComponent* press = FirstOn<eng::Button>(s, button.node);
  if (!press) {
    Tell(report, s, c, QuotedName(s, button.node) + " has no Button to press", "_continueButton");
    // Size and binding are both read through the Button, so there is nothing more to check without
    // one.
    return;
  }
  // ShowButton activates the object but does not enable the component, so a disabled Button would
  // stay that way.
  if (!press->plan->enabled)
    Tell(report, s, *press, "starts disabled: the results' only way on would take no tap; leave it enabled");
  // A rect of fixed size (its anchors together) smaller than a fingertip cannot be hit.
  if (const CheckedComponent* rect = FirstOn<eng::UiRect>(s, button.node);
      rect && s.ValueOf(*rect, "_anchorMin").vec == s.ValueOf(*rect, "_anchorMax").vec) {
    // Only fixed rects get here: with the anchors apart the rect stretches with its parent, and
    // _size alone does not give its extent.
    const eng::Vec3 size = s.ValueOf(*rect, "_size").vec;
    // Either side can fail: 200 by 30 is told, 40 by 40 passes. Written as a negated >= so that a
    // NaN size is told too.
    if (!(size.x >= kLeastButton && size.y >= kLeastButton))
      Tell(report, s, *rect,
           "is " + Num(size.x) + " by " + Num(size.y) + " on the results' button " + QuotedName(s, button.node) +
               ": a fingertip needs at least " + Num(kLeastButton) + " by " + Num(kLeastButton) + " (reference units)",
           "_size");
  }
  // One LoadLevel binding among the click actions is enough, on whichever LevelManager it names.
  for (const FieldValue& a : s.ValueOf(*press, "_onClick").list)
    if (Binds<LevelManager>(s, a, "LoadLevel")) return;
  Tell(report, s, *press,
       "is not bound to LevelManager.LoadLevel: the button would not load the next level; add {\"target\": <the "
       "level manager's id>, \"action\": \"LoadLevel\"}",
       "_onClick");
}

}  // namespace

// The checks do not depend on each other, so one pass over a board can report several faults.
void ResultsScreenIsReady(const CheckedScene& s, SceneReport& report) {
  for (const CheckedComponent* c : s.ComponentsOf<LeaderboardController>()) {
    // Asleep at load is the services rule's to tell.
    const eng::Vec3 scale = PlanOf(s, c->object).scale;
    // ShowLeaderboard's tween starts from 0; at another scale the screen could be seen before it
    // is asked to show.
    if (scale != eng::Vec3(0.0f))
      Tell(report, s, *c,
           "sits on " + QuotedName(s, c->object) +
               ", which is not at scale 0: it grows in from nothing, so write "
               "\"transform\": {\"scale\": 0}");
    RowsAreEnough(s, report, *c);
    FilledOnCreation(s, report, *c);
    ButtonLoadsTheNextLevel(s, report, *c);
  }
}

void ContinueButtonIsOnTheScreen(const eng::BuiltScene& scene, SceneReport& report) {
  if (!scene.scene().engine()) return;  // checked only where it is built in an engine of its own
  eng::Engine& engine = *scene.scene().engine();
  // Copied before the loops overwrite the engine's width and height.
  const eng::Screen saved = engine.screen();
  for (LeaderboardController* board : scene.All<LeaderboardController>()) {
    const eng::SceneObject* button = board->continueButton();
    if (!button) continue;  // the data rules said so
    // Laid out as it stands once grown in.
    eng::Transform& grows = board->transform();
    // Kept for the restore below. At its waiting scale of 0 the board would shrink the button's
    // rect to a point, and its real reach could not be judged.
    const eng::Vec3 scale = grows.localScale();
    grows.SetLocalScale(eng::Vec3(1.0f));
    for (const auto& size : HudLayout::kScreens) {
      engine.screen().width = size[0];
      engine.screen().height = size[1];
      const std::optional<eng::UiLayout> layout = eng::UiRect::LayoutOf(button->transform());
      // A break, not a return, so that the board's scale is still put back.
      if (!layout) break;  // not on a canvas: the button has no rect to tap
      HudPanel rect;
      rect.object = button;
      layout->ScreenBounds(rect.min, rect.max);
      const eng::Vec2 screen(static_cast<float>(size[0]), static_cast<float>(size[1]));
      if (!HudLayout::OnScreen(rect, screen)) {
        const std::string what = "at " + std::to_string(size[0]) + "x" + std::to_string(size[1]) + " the button '" +
                                 button->name() + "' reaches past the screen's edge (" + Num(rect.min.x) + ", " +
                                 Num(rect.min.y) + " to " + Num(rect.max.x) + ", " + Num(rect.max.y) +
                                 "): the player could not tap on; anchor it to the bottom edge, inside the screen";
        // With checked data the report can name the field, or the template that brought it;
        // without, it points at the board's object.
        if (const CheckedComponent* data = scene.CheckedOf(*board))
          Tell(report, scene.checked(), *data, what, "_continueButton");
        else
          report.Error(scene.PointerOf(*board), what);
        // One report a board, for the first screen size that fails.
        break;
      }
    }
    // Must run for each board that was scaled up, or the built scene would keep its results screen
    // at full size.
    grows.SetLocalScale(scale);
  }
  // Both the boards' scales and the screen are now as the rule found them.
  engine.screen() = saved;
}

// The data rule finds the leaderboards itself, while the built-scene rule is registered for that
// component type.
void AddTo(eng::ComponentRegistry& r) {
  r.AddSceneRule("ResultsScreenIsReady", ResultsScreenIsReady);
  r.AddBuiltSceneRule<LeaderboardController>("ContinueButtonIsOnTheScreen", ContinueButtonIsOnTheScreen);
}

}  // namespace game::results_rules
