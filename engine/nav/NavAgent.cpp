/*
 * Keeps an agent's settings within usable limits and hands its movement to the scene's NavWorld.
 * Enabling registers the agent there, and disabling or destroying it takes it out again. world_
 * tells whether a world holds the agent: without one, Move and ResetPath do nothing,
 * SetDestination returns false, and Warp places the object itself.
 */
#include "engine/nav/NavAgent.h"

#include <cmath>

#include "engine/core/Logger.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Fields.h"
#include "engine/nav/NavWorld.h"

namespace eng {
namespace {
// Negative, infinite and NaN values all become 0.
float NonNegative(float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; }
}  // namespace

NavAgent::~NavAgent() {
  if (world_) world_->RemoveAgent(*this);
}

void NavAgent::Fields(FieldVisitor& v) {
  v.Field("_speed", speed_, kSpeedRange);
  v.Field("_acceleration", acceleration_, {0.0, 10000.0});
  v.Field("_angularSpeed", angularSpeed_, {0.0, 100000.0});  // degrees a second
  v.Field("_radius", radius_, kPositiveLengthRange);
  v.Field("_height", height_, kPositiveLengthRange);
  v.Field("_stoppingDistance", stoppingDistance_, kLengthRange);
  v.Field("_baseOffset", baseOffset_, {-100.0, 100.0});
  v.Field("_avoidance", avoidance_);
  v.Field("_updateRotation", updateRotation_);
}

// Only raises a flag, so several changes in a row cost no more than one. Setters for angular
// speed, stopping distance, base offset and rotation do not raise it.
void NavAgent::ParamsChanged() { paramsDirty_ = true; }

void NavAgent::SetSpeed(float v) {
  speed_ = NonNegative(v);
  ParamsChanged();
}
void NavAgent::SetAcceleration(float v) {
  acceleration_ = NonNegative(v);
  ParamsChanged();
}
void NavAgent::SetAngularSpeed(float degreesPerSecond) { angularSpeed_ = NonNegative(degreesPerSecond); }
void NavAgent::SetRadius(float v) {
  radius_ = NonNegative(v);
  ParamsChanged();
}
void NavAgent::SetHeight(float v) {
  // Unlike the radius, the height never reaches 0: inputs of 0, -1 or NaN all give 0.01.
  height_ = std::max(NonNegative(v), 0.01f);
  ParamsChanged();
}
void NavAgent::SetStoppingDistance(float v) { stoppingDistance_ = NonNegative(v); }
void NavAgent::SetBaseOffset(float v) { baseOffset_ = std::isfinite(v) ? v : 0.0f; }
void NavAgent::SetAvoidance(bool on) {
  avoidance_ = on;
  ParamsChanged();
}
void NavAgent::SetUpdateRotation(bool on) { updateRotation_ = on; }

void NavAgent::OnEnable() {
  // Editor values straight from data get the same checks as the setters.
  SetSpeed(speed_);
  SetAcceleration(acceleration_);
  SetAngularSpeed(angularSpeed_);
  SetRadius(radius_);
  SetHeight(height_);
  SetStoppingDistance(stoppingDistance_);
  SetBaseOffset(baseOffset_);
  object().scene().Module<NavWorld>().AddAgent(*this);
}

void NavAgent::OnDisable() {
  if (world_) world_->RemoveAgent(*this);
}

void NavAgent::OnMovedScene(Scene&) {
  // An agent that no world holds has nothing to hand over; OnEnable looks up the module of the
  // scene it is in by then.
  if (world_ && &world_->scene() != &object().scene()) object().scene().Module<NavWorld>().TakeAgent(*this);
}

void NavAgent::Move(const Vec3& displacement) {
  if (world_) world_->MoveAgent(*this, displacement);
}

bool NavAgent::SetDestination(const Vec3& point) { return world_ && world_->SetAgentDestination(*this, point); }

void NavAgent::ResetPath() {
  if (world_) world_->ResetAgentPath(*this);
}

bool NavAgent::Warp(const Vec3& point) {
  if (world_) return world_->WarpAgent(*this, point);
  if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) {
    log().Error("NavAgent.Warp on '" + name() + "': the point is not a finite vector");
    return false;
  }
  Vec3 onMesh;
  // The agent is in no world here, so its current scene's module is asked. When no point is found
  // the object stays where it was.
  if (!object().scene().Module<NavWorld>().NearestForAgent(*this, point, onMesh)) return false;
  // The object sits above its foot by the base offset: a mesh point at height 2 with an offset of
  // 0.5 puts it at 2.5.
  transform().SetPosition(onMesh + Vec3(0.0f, baseOffset_, 0.0f));
  return true;
}

}  // namespace eng
