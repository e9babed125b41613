#include "engine/data/BoundActions.h"

#include <exception>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Logger.h"
#include "engine/data/Registry.h"

namespace eng {

bool RunBoundActions(const std::vector<ActionBinding>& bound, const Component& owner, std::string_view who,
                     std::string_view boundOn) {
  Ref<Component> self(const_cast<Component*>(&owner));
  const std::string whoText(who);
  // Copies: an action may rebind or destroy its owner.
  const std::vector<ActionBinding> actions = bound;
  for (const ActionBinding& a : actions) {
    Component* target = a.target.Get();
    if (!target) {
      owner.log().Error(whoText + ": action '" + a.action + "' has no target (empty or destroyed)");
      continue;
    }
    if (!a.registry) {
      owner.log().Error(whoText + ": action '" + a.action +
                        "' has no registry to run it through (bound by code without one)");
      continue;
    }
    const ComponentRegistry& registry = *a.registry;
    // An error inside the action is the target's: it is reported under the type (by its data
    // name) and action a designer looks for, naming what ran it. Named before the call, since
    // outside the frame loop the action may destroy its own object on the spot.
    std::string type = registry.NameOf(*target);
    if (type.empty()) type = target->TypeName();
    const std::string object = target->name();
    const std::string where = type + "." + a.action + " (bound on " + std::string(boundOn) + ") on '" + object + "': ";
    try {
      if (!registry.Invoke(*target, a.action))
        owner.log().Error(whoText + ": " + type + " on '" + object + "' has no action '" + a.action + "'");
    } catch (const std::exception& e) {
      owner.log().Error(where + e.what());
    } catch (...) {
      owner.log().Error(where + "unknown error");
    }
    if (!self) return false;
  }
  return true;
}

}  // namespace eng
