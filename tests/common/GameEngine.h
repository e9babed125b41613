#pragma once
#include "engine/core/Engine.h"
#include "game/core/GameSystems.h"

namespace test_support {

// An engine set up as the game sets one up: every system added, in the game's order.
struct GameEngine : eng::Engine {
  GameEngine() { game::AddGameSystems(*this); }
};

}  // namespace test_support
