#include "game/core/RobotPartKind.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleEffect.h"
#include "game/core/IRobot.h"

namespace game {

void RobotPartKind::Init(int index) {
  const int children = static_cast<int>(transform().childCount());
  // The last child holds the glow, so a random pick stops one short of it.
  if (index == -1) index = children > 1 ? engine().random().Range(0, children - 1) : 0;
  if (index < 0 || index >= children)
    throw std::out_of_range(TypeName() + ".Init(" + std::to_string(index) + ") on '" + object().name() + "': it has " +
                            std::to_string(children) +
                            " children; pass -1 or a variant index recorded from this template");
  transform().GetChild(static_cast<std::size_t>(index)).object().SetActive(true);
  meshIndex_ = index;
}

void RobotPartKind::InitOnBattle() {
  if (eng::ParticleEffect* glow = GetComponentInChildren<eng::ParticleEffect>()) glow->object().SetActive(false);
  eng::CapsuleCollider* body = GetComponent<eng::CapsuleCollider>();
  if (!body)
    throw std::runtime_error(TypeName() + " on '" + object().name() +
                             "' has no CapsuleCollider on its root: a part needs one to fight");
  body->SetEnabled(true);

  eng::Transform* joint = transform().parent();
  if (joint) {
    // The head joint is the robot's to say; searched even while the robot is still hidden.
    const IRobot* robot = joint->object().GetComponentInParent<IRobot>(true);
    if (!robot)
      throw std::logic_error(TypeName() + ".InitOnBattle on '" + object().name() +
                             "': its parent has no RobotController above it; mount the part on a robot's joint first");
    if (robot->GetHead() != joint) return;
  }
  // A part on the head joint (or a loose one) fights with its capsule alone.
  std::vector<eng::SphereCollider*> spheres;
  object().GetComponents(spheres);
  for (eng::SphereCollider* s : spheres) s->SetEnabled(false);
}

}  // namespace game
