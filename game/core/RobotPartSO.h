#pragma once
#include "engine/core/Component.h"
#include "engine/core/Template.h"

namespace game {

// A catalogue entry for one part template, kept as data for level designers.
class RobotPartSO : public eng::Component {
 public:
  void Fields(eng::FieldVisitor& v) override;
  eng::TemplateRef PartPrefab() const { return _partPrefab; }

 private:
  eng::TemplateRef _partPrefab;
};

}  // namespace game
