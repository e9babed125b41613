/*
 * Gives traffic tests an engine with a GameController already in RunningState, frame stepping, and
 * SetField, which writes a component's field by name. SetField finds the field by letting the
 * component show its fields to a visitor.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "game/core/GameController.h"

namespace traffic_test {

using namespace eng;

// Fills one editor-set field the way a scene file would.
template <class T>
void SetField(Component& c, std::string_view field, T value) {
  struct Setter : FieldVisitor {
    std::string_view name;
    // Points at SetField's own parameter, whose content is moved into the field on a match.
    T* value = nullptr;
    bool found = false;
    void Visit(const char* n, const FieldInfo& info) override {
      // T must be exactly the field's type, since the untyped pointer is cast without a check.
      if (n != name) return;
      *static_cast<T*>(info.ptr) = std::move(*value);
      found = true;
    }
  } setter;
  setter.name = field;
  setter.value = &value;
  c.Fields(setter);
  // A wrong name fails the test but lets it run on.
  EXPECT_TRUE(setter.found) << "no field " << field;
}

// A level in its run: the phase controller says RunningState.
class RunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    game = &engine.scene().CreateObject("GameController").AddComponent<game::GameController>();
    game->SetGameState(game::GameController::GameState::RunningState);
  }
  void Frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) engine.Frame(dt);
  }

  Engine engine;
  game::GameController* game = nullptr;
};

}  // namespace traffic_test
