#pragma once
#include <optional>
#include <string>

namespace eng {
class Engine;
}

namespace app {

// Tells when the scene or the game's phase changed since it last looked.
class PhaseWatch {
 public:
  struct Change {
    std::string scene;
    std::string phase;  // "loaded" for a scene without a phase controller
  };
  std::optional<Change> Changed(eng::Engine& engine);

 private:
  std::string scene_;
  int phase_ = -2;
};

// Every run, with or without a picture, says in its log when the phase moves on, once a
// change ("phase: BuildingState (level02, frame 2710)"), so a headless run, a bot's or a
// script's, can be followed and checked.
class PhaseLog {
 public:
  void AfterFrame(eng::Engine& engine);

 private:
  PhaseWatch watch_;
};

}  // namespace app
