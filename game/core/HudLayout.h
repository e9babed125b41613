#pragma once
#include <vector>

#include "engine/math/Math.h"

namespace eng {
class Scene;
class SceneObject;
}  // namespace eng

namespace game {

// One thing the HUD shows, where it is on the screen now.
struct HudPanel {
  const eng::SceneObject* object = nullptr;
  eng::Vec2 min{0.0f}, max{0.0f};  // screen pixels from the lower left
};

// The HUD of a level as the current screen lays it out. Its panels are the drawn pieces
// that sit straight on a canvas or in a group filling one (the HUD, the start screen, the
// battle's): bars, labels, buttons, hints. Each keeps to a region of its own, anchored to
// an edge and scaled with the canvas, so that at no screen shape does one cover another.
// Things that follow the world (name tags, the home label) live in the tag area instead,
// the part of the screen the panels leave them; the floating stick and the sliding battle
// panel are not panels.
class HudLayout {
 public:
  // The panels shown now, skipping everything at or below `skip` (the tag area, say).
  static void Collect(const eng::Scene& scene, const std::vector<const eng::SceneObject*>& skip,
                      std::vector<HudPanel>& out);

  // The two rects share more than a hairline.
  static bool Overlap(const HudPanel& a, const HudPanel& b);
  // The rect lies inside [0, screen] (a pixel of rounding allowed).
  static bool OnScreen(const HudPanel& p, eng::Vec2 screen);

  // The screen shapes the HUD is laid out for: the portrait reference and its half and
  // third, and a landscape desktop window.
  static constexpr int kScreens[4][2] = {{540, 960}, {360, 640}, {1080, 1920}, {1280, 720}};
};

}  // namespace game
