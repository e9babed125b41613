#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace game {

// A HUD label that floats over a base on screen ("HOME" over the player's), as rivals'
// name tags float over them: the blue pad reads as home at a glance. It keeps inside its
// parent's rect, the part of the screen the HUD leaves to such labels.
class BaseLabel : public eng::Behaviour {
 public:
  void Fields(eng::FieldVisitor& v) override;

 protected:
  void OnLateFrame() override;

 private:
  eng::Ref<eng::Transform> _base;
  float _lift = 1.2f;  // world units above the base's centre
};

}  // namespace game
