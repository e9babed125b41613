#pragma once
#include "engine/math/Math.h"

namespace game {

// The runner reads the stick camera-relative: stick (x, y) is the world direction (x, 0, y)
// turned about world up by the camera's yaw, so pushing up always runs away from the camera.
// The bot thinks in world directions and pushes the stick, so it needs both ways.
eng::Vec3 StickToWorld(eng::Vec2 stick, float cameraYawDegrees);
// The stick push that runs along a world direction; its height is ignored and its length
// kept (a unit world direction gives a full push).
eng::Vec2 WorldToStick(const eng::Vec3& world, float cameraYawDegrees);

}  // namespace game
