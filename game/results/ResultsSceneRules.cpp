#include "game/results/ResultsSceneRules.h"

namespace game::results_rules {

void AddTo(eng::ComponentRegistry&) {}

}  // namespace game::results_rules
