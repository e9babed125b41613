#pragma once
// The Recast side of navigation: boxes in, a Detour mesh out. Internal to engine/nav.
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/nav/NavSettings.h"

class dtNavMesh;

namespace eng {

// A box fed to the bake.
struct NavBakeBox {
  Mat4 toWorld{1.0f};  // maps the unit cube onto the box
  std::string name;    // its object's, for messages
};

struct NavBakeInput {
  NavBakeSettings settings;
  std::vector<NavBakeBox> walkables;  // floors
  std::vector<NavBakeBox> obstacles;  // solid boxes
};

struct NavBakeResult {
  dtNavMesh* mesh = nullptr;  // the caller frees it with dtFreeNavMesh; null on failure
  int polygons = 0;
  int cellsX = 0, cellsZ = 0;
  float cellSize = 0.0f;  // as used
  Vec3 boundsMin{0.0f}, boundsMax{0.0f};
  std::string error;      // why there is no mesh
  bool badInput = false;  // the boxes themselves cannot be baked: an error to fix, not a warning
  std::string warning;    // something was adjusted
};

NavBakeResult BakeNavMesh(const NavBakeInput& input);

}  // namespace eng
