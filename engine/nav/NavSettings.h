#pragma once
#include <string>

#include "engine/core/Component.h"

namespace eng {

// How the scene's navmesh is baked: the agent it is baked for and the voxel size.
// One per scene (with more, the first to go live wins); without a live one the defaults hold.
struct NavBakeSettings {
  float agentRadius = 0.5f;  // walls and edges keep this far from agents' centres
  float agentHeight = 2.0f;  // clearance needed under anything overhead
  float maxClimb = 0.4f;     // steps up to this height are walkable
  float maxSlope = 45.0f;    // degrees
  float cellSize = 0.25f;    // horizontal voxel size; finer is slower to bake
  float cellHeight = 0.1f;   // vertical voxel size

  // Replaces unusable values (non-finite, zero or negative) by the defaults and
  // says which ones in `problems` ("" when all were fine).
  NavBakeSettings Sanitized(std::string& problems) const;
};

class NavSettings final : public Component {
 public:
  std::string TypeName() const override { return "NavSettings"; }
  void Fields(FieldVisitor& v) override;

  const NavBakeSettings& settings() const { return settings_; }
  // Takes effect at the next bake, which it triggers.
  void SetSettings(const NavBakeSettings& s);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnMovedScene(Scene& from) override;

 private:
  NavBakeSettings settings_;
};

}  // namespace eng
