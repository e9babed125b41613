/*
 * Turns stick pushes into ground directions and back by the camera's yaw alone, each function
 * undoing the other for horizontal vectors.
 */
#include "game/autoplay/StickSpace.h"

namespace game {
namespace {
eng::Quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), eng::kUp); }
}  // namespace

eng::Vec3 StickToWorld(eng::Vec2 stick, float cameraYawDegrees) {
  return Yaw(cameraYawDegrees) * eng::Vec3(stick.x, 0.0f, stick.y);
}

eng::Vec2 WorldToStick(const eng::Vec3& world, float cameraYawDegrees) {
  const eng::Vec3 local = Yaw(-cameraYawDegrees) * eng::Vec3(world.x, 0.0f, world.z);
  return {local.x, local.z};
}

}  // namespace game
