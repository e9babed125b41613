#pragma once
#include <string_view>
#include <vector>

#include "engine/data/Fields.h"

namespace eng {

class Component;

// Runs data-bound actions in order, each through the registry its binding holds (the loader's
// that checked it). A missing target, registry or action is logged under `who`
// ("Button 'Next'"), an error inside an action under its target ("Type.Action (bound on
// `boundOn`) on 'Object': what"); the others still run. Returns false, skipping the rest,
// when an action destroyed `owner`.
bool RunBoundActions(const std::vector<ActionBinding>& actions, const Component& owner, std::string_view who,
                     std::string_view boundOn);

}  // namespace eng
