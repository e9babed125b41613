/*
 * Checks how the bot picks its next target: the nearest free part while the runner's hands are
 * empty, and the player's own base once it carries one. The fixture wires a runner, its carrying
 * container and two bases, and the tests move parts between field, container and base. What a part
 * hangs under in the scene decides whether it is free.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/data/Fields.h"
#include "engine/ui/Image.h"
#include "game/autoplay/RunPilot.h"
#include "game/run/PartComponent.h"
#include "game/run/PartContainerComponent.h"
#include "game/run/PartsCollector.h"
#include "game/run/PlayerController.h"
#include "tests/common/GameEngine.h"
#include "tests/common/SetField.h"

using namespace eng;
using namespace game;

namespace {
using test_support::FieldSetter;

// A runner with a hand and a carrying spot, two bases and parts wherever a test puts them.
class RunPilotGoalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.log().SetEcho(false);
    runner.transform().SetPosition({0, 0, 0});
    // The container's hand is set by field name, as the scene data is not loaded here.
    FieldSetter hand([&](const std::string& n, const FieldInfo& info) {
      if (n == "_hand") *static_cast<Ref<Transform>*>(info.ptr) = &handObject.transform();
    });
    container.Fields(hand);
    // Both bases lie 8 units from the runner, so distance cannot tell them apart and only the team
    // index can.
    Base(home, 0, {0, 0, -8});
    Base(rivalBase, 1, {0, 0, 8});
  }
  // The object must already have its PartsCollector, since its fields are filled here. The names
  // pick out the team number and the progress bar.
  void Base(SceneObject& o, int team, Vec3 at) {
    o.transform().SetPosition(at);
    Image& bar = engine.scene().CreateObject("bar", &o.transform()).AddComponent<Image>();
    FieldSetter set([team, &bar](const std::string& n, const FieldInfo& info) {
      if (n == "_teamIndex") *static_cast<int*>(info.ptr) = team;
      if (n == "_progressImage") *static_cast<Ref<Image>*>(info.ptr) = &bar;
    });
    o.GetComponent<PartsCollector>()->Fields(set);
  }
  // The position is set after parenting and is a world position, so a part under a base still
  // lands at the given point.
  PartComponent& Part(Vec3 at, Transform* parent = nullptr) {
    SceneObject& o = engine.scene().CreateObject("part", parent);
    o.transform().SetPosition(at);
    return o.AddComponent<PartComponent>();
  }
  void Frame() { engine.Frame(1.0f / 60.0f); }

  test_support::GameEngine engine;
  SceneObject& runner = engine.scene().CreateObject("runner");
  PlayerController& player = runner.AddComponent<PlayerController>();
  SceneObject& model = engine.scene().CreateObject("model", &runner.transform());
  SceneObject& handObject = engine.scene().CreateObject("hand", &model.transform());
  SceneObject& spot = engine.scene().CreateObject("spot", &runner.transform());
  PartContainerComponent& container = spot.AddComponent<PartContainerComponent>();
  // The collector is added while the member is initialised, so SetUp finds it there when it calls
  // Base.
  SceneObject& home = [this]() -> SceneObject& {
    SceneObject& o = engine.scene().CreateObject("home");
    o.AddComponent<PartsCollector>();
    return o;
  }();
  SceneObject& rivalBase = [this]() -> SceneObject& {
    SceneObject& o = engine.scene().CreateObject("rival base");
    o.AddComponent<PartsCollector>();
    return o;
  }();
};
}  // namespace

TEST_F(RunPilotGoalTest, OnlyAPartNoRunnerHoldsAndNoBaseKeepsIsFree) {
  SceneObject& otherContainer = engine.scene().CreateObject("a rival's carrying spot");
  otherContainer.AddComponent<PartContainerComponent>();
  struct Case {
    const char* name;
    Transform* parent;
    bool free;
  };
  const Case cases[] = {
      {"on the field", nullptr, true},
      {"in a hand", &handObject.transform(), false},
      {"at a carrying spot", &spot.transform(), false},
      {"at another container", &otherContainer.transform(), false},
      {"on the player's base", &home.transform(), false},
      {"on a rival base", &rivalBase.transform(), false},
  };
  for (const Case& c : cases) {
    // Each case puts the part at the same spot, so only the parent can change the answer.
    PartComponent& part = Part({3, 0.5f, 3}, c.parent);
    Frame();
    EXPECT_EQ(RunPilot::IsFree(part), c.free) << c.name;
    engine.Destroy(part.object());
  }
}

TEST_F(RunPilotGoalTest, HeadsForTheNearestFreePartThenHomeWithIt) {
  Part({6, 0.5f, 0});
  // From the runner at the origin this part is about 2.8 units away along the ground, the one
  // above is 6, and the one on the rival base only about 1.4.
  PartComponent& near = Part({-2, 0.5f, 2});
  Part({1, 0.5f, 1}, &rivalBase.transform());  // nearer, but a base keeps it
  Frame();
  ASSERT_TRUE(RunPilot::Goal(player).has_value());
  EXPECT_EQ(*RunPilot::Goal(player), Vec3(-2, 0.5f, 2));

  container.PutPartInContainer(near.transform());
  Frame();
  ASSERT_TRUE(RunPilot::Goal(player).has_value());
  EXPECT_EQ(*RunPilot::Goal(player), Vec3(0, 0, -8)) << "home is the base of team 0";

  // Handing the part over empties the container and leaves it with the base, so the goal moves on
  // to the last free part, 6 units away.
  container.GivePart(*home.GetComponent<PartsCollector>());
  Frame();
  EXPECT_EQ(*RunPilot::Goal(player), Vec3(6, 0.5f, 0));
}
