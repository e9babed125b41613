#include "game/core/PauseSceneRules.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/Registry.h"
#include "engine/data/SceneRules.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/core/PauseMenu.h"
#include "game/core/SceneReading.h"

namespace game::pause_rules {
namespace {

using namespace game::scene_reading;

// Quoted in the messages as the ready-made fix, so it has to follow the template if that moves.
constexpr const char* kPauseTemplate = "templates/ui/pause.json";

// The outermost object at or above `object` carrying a Canvas, or -1: a canvas inside another
// is only a rect of it, so the outer one alone decides whether taps reach it while paused.
int OuterCanvas(const CheckedScene& s, int object) {
  int outer = -1;
  for (int o = object; o >= 0; o = s.objects()[static_cast<std::size_t>(o)].parent)
    if (FirstOn<eng::Canvas>(s, o)) outer = o;
  return outer;
}

// A disabled canvas counts as not working, whatever its flag says.
bool WorksWhilePaused(const CheckedScene& s, const CheckedComponent& canvas) {
  return canvas.plan->enabled && s.ValueOf(canvas, "_worksWhilePaused").boolean;
}

// The object and its parents below `top` are all active: it shows whenever `top` does.
bool ShownWith(const CheckedScene& s, int object, int top) {
  // `top` itself is not tested, because an overlay is expected to be inactive until the menu
  // opens. If `top` is not an ancestor the climb runs to the root, so callers check Within first.
  for (int o = object; o >= 0 && o != top; o = s.objects()[static_cast<std::size_t>(o)].parent)
    if (!PlanOf(s, o).active) return false;
  return true;
}

// The enabled Buttons whose _onClick calls `action` on this menu.
std::vector<int> ButtonsCalling(const CheckedScene& s, const CheckedComponent& menu, const char* action) {
  std::vector<int> out;
  for (const CheckedComponent* b : s.ComponentsOf<eng::Button>()) {
    if (!b->plan->enabled) continue;
    for (const FieldValue& a : s.ValueOf(*b, "_onClick").list)
      if (ComponentAt(s, a) == &menu && a.text == action) {
        out.push_back(b->object);
        break;
      }
  }
  return out;
}

// Binding("Quit") reads {"target": <the menu's id>, "action": "Quit"}, ready to be pasted into a
// scene once the id is filled in.
std::string Binding(const char* action) {
  return "{\"target\": <the menu's id>, \"action\": \"" + std::string(action) + "\"}";
}

// The overlay's buttons: each shown with the overlay, so the open menu offers it.
void OverlayOffers(const CheckedScene& s, SceneReport& report, const CheckedComponent& menu, int overlay,
                   const char* action, const char* what) {
  // One suitable button is enough. A button inside the overlay that is itself inactive, or has an
  // inactive parent there, is passed over, since opening the menu would not reveal it.
  for (int b : ButtonsCalling(s, menu, action))
    if (Within(s, b, overlay) && ShownWith(s, b, overlay)) return;
  Tell(report, s, menu,
       "the overlay " + QuotedName(s, overlay) + " shows no " + what + " button: add one below it, shown, with a " +
           "Button whose _onClick is " + Binding(action),
       "_overlay");
}

void HudShowsASoundButton(const CheckedScene& s, SceneReport& report, const CheckedComponent& menu) {
  for (int b : ButtonsCalling(s, menu, "ToggleSound"))
    if (ActiveFromLoad(s, b) && OuterCanvas(s, b) >= 0) return;
  Tell(report, s, menu,
       "no sound button on the HUD: the player mutes from play with a button on a canvas, shown from load, whose "
       "Button's _onClick is " +
           Binding("ToggleSound") + " (" + kPauseTemplate + " has one)");
}

void SoundIconsAreNamed(const CheckedScene& s, SceneReport& report, const CheckedComponent& menu, const char* field,
                        const char* when) {
  const std::vector<FieldValue> shown = s.ValueOf(menu, field).list;
  if (shown.empty())
    Tell(report, s, menu,
         std::string("lists nothing: the sound icons would not show the choice; list what shows when sound is ") + when,
         field);
  for (std::size_t i = 0; i < shown.size(); ++i)
    if (shown[i].node < 0)
      Tell(report, s, menu, "an empty entry: name an object that shows when sound is " + std::string(when), field, i);
}

}  // namespace

void EveryLevelCanBePaused(const CheckedScene& s, SceneReport& report) {
  const std::vector<const CheckedComponent*> menus = s.ComponentsOf<PauseMenu>();
  for (std::size_t i = 1; i < menus.size(); ++i)
    Tell(report, s, *menus[i],
         "a second PauseMenu (the first is at " + s.PointerOf(*menus[0]) +
             "): Escape and Back open only one, the other's buttons would act on a menu that is not shown; remove "
             "this one");
  if (!menus.empty()) return;
  const std::optional<std::size_t> index = BuildIndexOf(s);
  if (!index || *index == 0) return;  // the boot scene shows no level to pause
  report.Error("/objects", "build index " + std::to_string(*index) +
                               " is a level and holds no PauseMenu: Escape and Back would do nothing and the HUD "
                               "would have no sound button; place {\"template\": \"" +
                               kPauseTemplate + "\"}");
}

void PauseMenuIsWired(const CheckedScene& s, SceneReport& report) {
  for (const CheckedComponent* menu : s.ComponentsOf<PauseMenu>()) {
    if (!ActiveFromLoad(s, menu->object) || !menu->plan->enabled)
      Tell(report, s, *menu,
           "sits on " + QuotedName(s, menu->object) +
               ", which is not live from load: Escape and Back look for a live menu and would find none; keep it "
               "active and enabled, and hide only its overlay");
    const int canvas = OuterCanvas(s, menu->object);
    if (canvas < 0)
      Tell(report, s, *menu,
           "sits on " + QuotedName(s, menu->object) +
               ", which is on no canvas: put it on the pause canvas's object, a Canvas with \"_worksWhilePaused\": "
               "true");
    else if (!WorksWhilePaused(s, *FirstOn<eng::Canvas>(s, canvas)))
      Tell(report, s, *FirstOn<eng::Canvas>(s, canvas),
           "holds the PauseMenu of " + QuotedName(s, menu->object) +
               " but does not work while paused: the menu's buttons would take no taps once it opens; write "
               "\"_worksWhilePaused\": true",
           "_worksWhilePaused");

    // An empty overlay is the required-field check's to tell; one off the menu's canvas gets
    // that one message, since none of its buttons could work while paused anyway.
    const FieldValue overlay = s.ValueOf(*menu, "_overlay");
    if (overlay.node >= 0 && canvas >= 0 && !Within(s, overlay.node, canvas)) {
      Tell(report, s, *menu,
           "the overlay " + QuotedName(s, overlay.node) + " is not below the menu's canvas " + QuotedName(s, canvas) +
               ": only that canvas takes taps while paused; move the overlay below it",
           "_overlay");
    } else if (overlay.node >= 0) {
      OverlayOffers(s, report, *menu, overlay.node, "Resume", "Resume");
      OverlayOffers(s, report, *menu, overlay.node, "ToggleSound", "sound");
      OverlayOffers(s, report, *menu, overlay.node, "Quit", "Quit");
    }
    HudShowsASoundButton(s, report, *menu);
    SoundIconsAreNamed(s, report, *menu, "_shownWhenSoundOn", "on");
    SoundIconsAreNamed(s, report, *menu, "_shownWhenSoundOff", "off");
  }
}

void OnlyThePauseCanvasWorksWhilePaused(const CheckedScene& s, SceneReport& report) {
  const std::vector<const CheckedComponent*> menus = s.ComponentsOf<PauseMenu>();
  for (const CheckedComponent* canvas : s.ComponentsOf<eng::Canvas>()) {
    if (!WorksWhilePaused(s, *canvas) || OuterCanvas(s, canvas->object) != canvas->object) continue;
    const bool holdsAMenu = std::any_of(
        menus.begin(), menus.end(), [&](const CheckedComponent* m) { return Within(s, m->object, canvas->object); });
    if (!holdsAMenu)
      Tell(report, s, *canvas,
           "works while paused but holds no PauseMenu: its buttons would change the game under the pause menu while "
           "everything stands still; only the pause canvas works while paused, so write \"_worksWhilePaused\": false",
           "_worksWhilePaused");
  }
}

void AddTo(eng::ComponentRegistry& r) {
  r.AddSceneRule("EveryLevelCanBePaused", EveryLevelCanBePaused);
  r.AddSceneRule("PauseMenuIsWired", PauseMenuIsWired);
  r.AddSceneRule("OnlyThePauseCanvasWorksWhilePaused", OnlyThePauseCanvasWorksWhilePaused);
}

}  // namespace game::pause_rules
