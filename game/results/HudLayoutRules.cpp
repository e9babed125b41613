/*
 * Lays a built scene's HUD out at each listed screen size and reports panels that leave the
 * screen, cover each other or lie under the name tags' area. For each ProfileController the rule
 * sets the engine's screen to one size, collects the panels' rects and compares them, first with
 * each other and then with the tag area. The engine's screen is shared state, so it is saved
 * before the loops and put back after them.
 */
#include "game/results/HudLayoutRules.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/data/Registry.h"
#include "engine/ui/UiRect.h"
#include "game/core/GameController.h"
#include "game/core/HudLayout.h"
#include "game/core/ProfileController.h"
#include "game/core/SceneReading.h"

namespace game::hud_rules {
namespace {

using namespace game::scene_reading;

std::string ScreenName(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

// The objects GameController hides as the run starts: the start screen's panels may sit
// where tags go, since no tag moves before the run.
std::vector<const eng::SceneObject*> HiddenOnRun(const eng::BuiltScene& scene) {
  std::vector<const eng::SceneObject*> out;
  // The references come from the checked data and are looked up as built objects. Empty ones (node
  // below 0) and ones with no built object are dropped, so the list holds no nulls.
  const CheckedScene& s = scene.checked();
  for (const CheckedComponent* gc : s.ComponentsOf<GameController>())
    for (const FieldValue& v : s.ValueOf(*gc, "_disableOnRun").list)
      if (const eng::SceneObject* o = v.node >= 0 ? scene.Object(v.node) : nullptr) out.push_back(o);
  return out;
}

// The walk starts at the object's own transform, so an object in `tops` counts as below itself.
bool Below(const eng::SceneObject& o, const std::vector<const eng::SceneObject*>& tops) {
  for (const eng::Transform* t = &o.transform(); t; t = t->parent())
    if (std::find(tops.begin(), tops.end(), &t->object()) != tops.end()) return true;
  return false;
}

}  // namespace

void HudPanelsKeepApart(const eng::BuiltScene& scene, eng::SceneReport& report) {
  if (!scene.scene().engine()) return;  // checked only where it is built in an engine of its own
  eng::Engine& engine = *scene.scene().engine();
  // A copy, not a reference: the loops below write into the engine's own screen.
  const eng::Screen saved = engine.screen();
  const std::vector<const eng::SceneObject*> hiddenOnRun = HiddenOnRun(scene);
  std::set<std::string> told;  // each fault once, at the first shape that shows it
  // Keys are made of object names, so two panels sharing a name also share a key, and the same
  // kind of fault is told for only one of them.
  auto tell = [&](const eng::SceneObject& o, const std::string& key, const std::string& what) {
    if (told.insert(key).second) report.Error(scene.PointerOf(o), what);
  };
  std::vector<HudPanel> panels;
  for (const ProfileController* profiles : scene.All<ProfileController>()) {
    const eng::Transform* tagArea = profiles->TagArea();
    const eng::SceneObject* slider = profiles->BattleProfilePanel();
    // The tag area is compared with the panels separately further down, so it must not be among
    // them.
    std::vector<const eng::SceneObject*> skip;
    if (tagArea) skip.push_back(&tagArea->object());
    if (slider) skip.push_back(slider);
    for (const auto& size : HudLayout::kScreens) {
      // Layout follows the engine's screen, so the size is set before anything is collected. Leave
      // these loops with continue, not return, or the engine keeps a test size.
      engine.screen().width = size[0];
      engine.screen().height = size[1];
      const std::string at = "at " + ScreenName(size[0], size[1]) + " ";
      const eng::Vec2 screen(static_cast<float>(size[0]), static_cast<float>(size[1]));
      HudLayout::Collect(scene.scene(), skip, panels);
      for (std::size_t i = 0; i < panels.size(); ++i) {
        const eng::SceneObject& a = *panels[i].object;
        if (!HudLayout::OnScreen(panels[i], screen))
          tell(a, "edge " + a.name(),
               at + "the HUD's '" + a.name() + "' reaches past the screen's edge: anchor it to the edge it keeps to, " +
                   "48 units in");
        // Starting at i + 1 takes each pair once and no panel with itself: three panels give 0-1,
        // 0-2 and 1-2. The report points at the later of the two.
        for (std::size_t j = i + 1; j < panels.size(); ++j) {
          const eng::SceneObject& b = *panels[j].object;
          if (HudLayout::Overlap(panels[i], panels[j]))
            tell(b, "pair " + a.name() + " " + b.name(),
                 at + "the HUD's '" + a.name() + "' and '" + b.name() + "' cover each other: give each a region " +
                     "of its own, anchored to its edge, so neither hides the other at any screen shape");
        }
      }
      // Comes after the panel checks, so a scene without a tag area still has its panels checked.
      if (!tagArea) continue;
      const auto area = eng::UiRect::LayoutOf(*tagArea);
      if (!area) continue;
      HudPanel tags;
      tags.object = &tagArea->object();
      area->ScreenBounds(tags.min, tags.max);
      // The size is tested as well as the position: an area from x 100 to x 100 lies on the screen
      // but has no room for a tag.
      if (!HudLayout::OnScreen(tags, screen) || tags.max.x - tags.min.x <= 0.0f || tags.max.y - tags.min.y <= 0.0f)
        tell(*tags.object, "tags edge",
             at + "the name tags' area '" + tags.object->name() + "' is not a rect on the screen: tags are kept " +
                 "inside it, so stretch it over the screen within the margins");
      for (const HudPanel& p : panels)
        if (!Below(*p.object, hiddenOnRun) && HudLayout::Overlap(tags, p))
          tell(*p.object, "tags " + p.object->name(),
               at + "the name tags' area '" + tags.object->name() + "' covers the HUD's '" + p.object->name() +
                   "': a rival's tag would hide it; keep the area below the HUD's top band and clear of its panels");
    }
  }
  // Undoes the last test size for whatever uses this engine next.
  engine.screen() = saved;
}

void AddTo(eng::ComponentRegistry& r) {
  r.AddBuiltSceneRule<ProfileController>("HudPanelsKeepApart", HudPanelsKeepApart);
}

}  // namespace game::hud_rules
