/*
 * Lists the HUD's visible panels as screen rectangles and tests them. Collect goes down from the
 * scene's roots to the first root canvas on each branch, and Walk then opens the groups below it
 * and records the pieces that draw.
 */
#include "game/core/HudLayout.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"

namespace game {
namespace {

constexpr float kHairline = 1.0f;  // pixels two neighbours may share where they round

bool Draws(const eng::SceneObject& o) {
  for (const auto& c : o.components())
    if (dynamic_cast<const eng::Graphic*>(c.get()) || dynamic_cast<const eng::Button*>(c.get())) return true;
  return false;
}

// Fills its parent and draws nothing itself: a way of showing or hiding panels together.
bool IsGroup(const eng::SceneObject& o) {
  if (Draws(o)) return false;
  const eng::UiRect* r = o.GetComponent<eng::UiRect>();
  // Without a UiRect there is no rectangle to measure, so the object is only a holder and its
  // children are looked at.
  if (!r) return true;
  // Any inset or offset makes it no group, and Walk then does not look at its children.
  return r->anchorMin() == eng::Vec2(0.0f) && r->anchorMax() == eng::Vec2(1.0f) && r->size() == eng::Vec2(0.0f) &&
         eng::Vec2(o.transform().localPosition()) == eng::Vec2(0.0f);
}

bool Skipped(const eng::SceneObject& o, const std::vector<const eng::SceneObject*>& skip) {
  return std::find(skip.begin(), skip.end(), &o) != skip.end();
}

void Walk(const eng::SceneObject& group, const std::vector<const eng::SceneObject*>& skip, std::vector<HudPanel>& out) {
  for (const eng::Transform* t : group.transform().children()) {
    const eng::SceneObject& o = t->object();
    // The object's own flag is enough, because the walk only comes down through active parents.
    if (!o.activeSelf() || Skipped(o, skip)) continue;
    if (IsGroup(o)) {
      Walk(o, skip, out);
      continue;
    }
    if (!Draws(o)) continue;  // an input area (the stick's) or a place for world labels
    const auto layout = eng::UiRect::LayoutOf(*t);
    if (!layout) continue;
    HudPanel p;
    p.object = &o;
    layout->ScreenBounds(p.min, p.max);
    // Children of a recorded panel are not visited; the panel's own bounds stand for them.
    out.push_back(p);
  }
}

}  // namespace

void HudLayout::Collect(const eng::Scene& scene, const std::vector<const eng::SceneObject*>& skip,
                        std::vector<HudPanel>& out) {
  out.clear();
  // The lambda is handed itself as `self`, since it cannot name itself to recurse.
  auto visit = [&](auto& self, const eng::SceneObject& o) -> void {
    if (!o.activeSelf() || Skipped(o, skip)) return;
    if (const eng::Canvas* c = o.GetComponent<eng::Canvas>(); c && c->IsRoot()) {
      Walk(o, skip, out);
      return;
    }
    for (const eng::Transform* t : o.transform().children()) self(self, t->object());
  };
  for (const eng::SceneObject* root : scene.roots()) visit(visit, *root);
}

bool HudLayout::Overlap(const HudPanel& a, const HudPanel& b) {
  const eng::Vec2 lo = glm::max(a.min, b.min), hi = glm::min(a.max, b.max);
  // Panels spanning x 0 to 100 and 99 to 200 share one pixel and pass; starting the second at 98
  // makes it two, an overlap if y agrees. Rects that lie apart give a negative difference.
  return hi.x - lo.x > kHairline && hi.y - lo.y > kHairline;
}

bool HudLayout::OnScreen(const HudPanel& p, eng::Vec2 screen) {
  return p.min.x >= -kHairline && p.min.y >= -kHairline && p.max.x <= screen.x + kHairline &&
         p.max.y <= screen.y + kHairline;
}

}  // namespace game
