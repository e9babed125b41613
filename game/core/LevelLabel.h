#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace game {

// Shows the player's level ("LEVEL 16") on a Text. It reads the player's own count, not the
// scene being played, so the number keeps rising after the levels wrap round to scene 2.
class LevelLabel : public eng::Behaviour {
 public:
  void Fields(eng::FieldVisitor& v) override;

  // The words shown for a stored level; a fresh install that has not stored one yet is on 1.
  static std::string LabelFor(const std::string& prefix, int storedLevel);

 protected:
  void OnEnable() override;

 private:
  eng::Ref<eng::Text> _text;
  std::string _prefix = "LEVEL ";
};

}  // namespace game
