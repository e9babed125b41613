/*
 * Asks the registry which types a scene may hold once and reports an error for every further copy,
 * placed at that copy and quoting where the first one is.
 */
#include "engine/data/OnePerScene.h"

#include "engine/data/Registry.h"
#include "engine/data/SceneRules.h"

namespace eng {

void CheckOnePerScene(const CheckedScene& scene, const ComponentRegistry& registry, SceneReport& report) {
  // Where a copy is, with the template entry it comes from when this file writes none.
  auto where = [&](const CheckedComponent& c) {
    std::string at = scene.PointerOf(c);
    if (std::optional<std::string> from = scene.TemplateSource(c)) at += " (from " + *from + ")";
    return at;
  };
  for (const std::string& type : registry.OnePerSceneTypes()) {
    const std::vector<const CheckedComponent*> copies = scene.ComponentsOf(type);
    // Starting at 1 means no copy or one copy reports nothing, while three copies give two errors,
    // both naming copies[0] as the first.
    for (std::size_t i = 1; i < copies.size(); ++i) {
      std::string what = "a second " + type;
      if (std::optional<std::string> from = scene.TemplateSource(*copies[i])) what += " (from " + *from + ")";
      report.Error(scene.PointerOf(*copies[i]), what + ": a scene holds one " + type + ", and the first is at " +
                                                    where(*copies[0]) + "; remove one of them");
    }
  }
}

}  // namespace eng
