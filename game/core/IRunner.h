#pragma once
#include "game/core/IInitializable.h"

namespace game {

// What the level's spine asks of a runner, the player's or a rival's: set up once made, and
// leave the field when the run ends.
class IRunner : public IInitializable {
 public:
  virtual bool IsPlayersRunner() const = 0;
  // Stops whatever it was doing and hides it for the rest of the level.
  virtual void LeaveField() = 0;
};

}  // namespace game
