#include "engine/ui/UiSceneRules.h"

#include <string>
#include <vector>

#include "engine/data/DataMessages.h"
#include "engine/data/SceneRules.h"
#include "engine/ui/UiRect.h"

namespace eng {

// The objects of the scene and of every template its fields spawn (a runner, a car), each
// told in its own file.
void OnlyPanelsStartFlat(const CheckedScene& scene, SceneReport& report) {
  for (const CheckedScene& s : scene.WithTemplates()) {
    std::vector<bool> panel(s.objects().size(), false);
    for (const CheckedComponent& c : s.components())
      if (dynamic_cast<const UiRect*>(s.Prototype(c))) panel[static_cast<std::size_t>(c.object)] = true;
    for (std::size_t o = 0; o < s.objects().size(); ++o) {
      const Vec3& scale = s.objects()[o].plan->scale;
      if (panel[o] || (scale.x != 0.0f && scale.y != 0.0f && scale.z != 0.0f)) continue;
      report.ErrorIn(s.file(), s.PointerOf(static_cast<int>(o)),
                     Quoted(s.objects()[o].plan->name) +
                         " has a scale of 0, which flattens it to nothing: only a UI panel (a UiRect) starts at 0 to "
                         "grow in; hide it with \"active\": false instead, or give it a scale above 0");
    }
  }
}

}  // namespace eng
