/*
 * Exposes a scene's gravity and its non-colliding layer pairs as data fields, and writes both into
 * that scene's physics world. Apply replaces the world's whole layer matrix.
 */
#include "engine/physics/PhysicsSettings.h"

#include <cmath>
#include <string>

#include "engine/core/Logger.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Fields.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

void PhysicsSettings::Fields(FieldVisitor& v) {
  // Ten times the earth's pull at most: past it a falling part passes the floor within a step.
  v.Field("_gravity", gravity, {-100.0, 100.0});
  v.Field("_ignoredLayerPairs", ignoredLayerPairs, kLayerRange);
}

void PhysicsSettings::Apply() {
  PhysicsWorld& world = PhysicsWorld::Of(object().scene());
  world.SetGravity(gravity);
  // Back to all pairs colliding first, so a pair taken off the list since the last Apply collides
  // again.
  world.ResetLayerMatrix();
  auto layerOf = [](float v) {
    // Layers come in as floats: 31 gives 31, while 2.5, -1, 32 and NaN give -1.
    return std::isfinite(v) && v >= 0.0f && v < kLayerCount && std::floor(v) == v ? static_cast<int>(v) : -1;
  };
  for (std::size_t i = 0; i < ignoredLayerPairs.size(); ++i) {
    const Vec2 p = ignoredLayerPairs[i];
    const int a = layerOf(p.x), b = layerOf(p.y);
    if (a < 0 || b < 0) {
      log().Error("PhysicsSettings on '" + name() + "': ignoredLayerPairs[" + std::to_string(i) + "] = [" +
                  std::to_string(p.x) + ", " + std::to_string(p.y) +
                  "] must name two layers, whole numbers from 0 to 31");
      continue;
    }
    world.SetLayersCollide(a, b, false);
  }
}

}  // namespace eng
