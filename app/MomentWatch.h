#pragma once
#include <optional>
#include <string>

namespace eng {
class Engine;
}

namespace app {

// Tells when a level reaches a moment worth a picture that no phase change marks: a part
// dragged on the board, the battle's two opening flights, the first hit, the knock-out banner
// at full size, the results scrolled to the player's row. Each fires once per level scene;
// it only looks, never changes the game.
class MomentWatch {
 public:
  // `phase` is the phase's name and `framesInPhase` how long it has lasted.
  std::optional<std::string> Moment(eng::Engine& engine, const std::string& phase, int framesInPhase);

 private:
  bool Once(bool& taken, bool now);

  std::string scene_;
  int dragFrames_ = 0;
  int hitFrames_ = -1;
  int hpSum_ = -1;
  bool drag_ = false, opening_ = false, rivalIntro_ = false, hit_ = false, knockout_ = false, list_ = false;
};

}  // namespace app
