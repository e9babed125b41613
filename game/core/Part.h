#pragma once
#include "engine/core/Template.h"

namespace game {

// What sits on one joint of the board: the part's template, the joint and the mesh variant,
// so the battle can build the same robot again.
struct Part {
  Part(eng::TemplateRef prefab, int jointIndex, int meshIndex)
      : Prefab(std::move(prefab)), JointIndex(jointIndex), MeshIndex(meshIndex) {}

  eng::TemplateRef Prefab;
  int JointIndex = 0;
  int MeshIndex = 0;
};

}  // namespace game
