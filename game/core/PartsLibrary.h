#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/RobotPartSO.h"

namespace game {

// The catalogue of part templates, as data; the running game reads none of it.
class PartsLibrary : public eng::Component {
 public:
  void Fields(eng::FieldVisitor& v) override;
  const std::vector<eng::Ref<RobotPartSO>>& Parts() const { return _parts; }

 private:
  std::vector<eng::Ref<RobotPartSO>> _parts;
};

}  // namespace game
