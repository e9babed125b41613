#include "game/core/LevelLabel.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/data/Fields.h"
#include "engine/data/ProgressStore.h"
#include "game/core/LevelManager.h"

namespace game {

void LevelLabel::Fields(eng::FieldVisitor& v) {
  v.Field("_text", _text, eng::Required);
  v.Field("_prefix", _prefix);
}

std::string LevelLabel::LabelFor(const std::string& prefix, int storedLevel) {
  return prefix + std::to_string(std::clamp(storedLevel, LevelManager::kFirstLevel, LevelManager::kLastLevelNumber));
}

// On every showing rather than once: the label may be shown before LevelManager has stored the
// first level on a fresh install, and the number must be the stored one whenever it is seen.
void LevelLabel::OnEnable() {
  _text->SetText(LabelFor(_prefix, LevelManager::PlayedLevel(engine().Service<eng::ProgressStore>())));
}

}  // namespace game
