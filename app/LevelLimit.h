#pragma once
#include <string>

#include "app/PhaseWatch.h"

namespace eng {
class Engine;
}

namespace app {

// Ends a run at a level boundary: once the given number of results screens have been left
// for the next level scene (the button pressed and that scene loaded), so a script or a
// test can play a few levels per launch and then read what the game stored.
class LevelLimit {
 public:
  explicit LevelLimit(int levels) : limit_(levels) {}  // 0: no limit

  // Looks at the frame just run; true (once logged) when the run should end now.
  bool Reached(eng::Engine& engine);

 private:
  PhaseWatch watch_;
  std::string phase_;
  int limit_;
  int left_ = 0;
};

}  // namespace app
