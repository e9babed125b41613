/*
 * A gtest fixture that gives traffic tests an engine whose scene holds a GameController already
 * set to RunningState, and a way to step that engine frame by frame.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "game/core/GameController.h"
#include "tests/common/GameEngine.h"
#include "tests/common/SetField.h"

namespace traffic_test {

using namespace eng;

using test_support::SetField;

// A level in its run: the phase controller says RunningState.
class RunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.log().SetEcho(false);
    game = &engine.scene().CreateObject("GameController").AddComponent<game::GameController>();
    game->SetGameState(game::GameController::GameState::RunningState);
  }
  void Frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) engine.Frame(dt);
  }

  test_support::GameEngine engine;
  // Points at a component in the scene of engine above, so use it only while that engine lives.
  game::GameController* game = nullptr;
};

}  // namespace traffic_test
