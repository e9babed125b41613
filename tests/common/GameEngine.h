#pragma once
#include "engine/core/Engine.h"
#include "game/core/GameSystems.h"

namespace test_support {

// An engine set up as the game sets one up: every system added, in the game's order (headless
// unless a test draws).
struct GameEngine : eng::Engine {
  explicit GameEngine(game::Drawing drawing = game::Drawing::Headless) { game::AddGameSystems(*this, drawing); }
};

}  // namespace test_support
