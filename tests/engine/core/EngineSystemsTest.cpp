#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Logger.h"

using namespace eng;

namespace {

// Writes each stage it runs into a shared list, tagged with its name.
template <char Tag>
class StageSystem : public EngineSystem {
 public:
  StageSystem(Engine&, std::vector<std::string>& out) : out_(out) {}
  void InputStage() override { out_.push_back(std::string("input ") + Tag); }
  void TweenStage(float, float) override { out_.push_back(std::string("tween ") + Tag); }
  void RenderStage(Scene&) override { out_.push_back(std::string("render ") + Tag); }

 private:
  std::vector<std::string>& out_;
};
using First = StageSystem<'a'>;
using Second = StageSystem<'b'>;

// Tries to add a system from inside a frame.
class LateAdder : public Behaviour {
 public:
  void OnFrame() override {
    try {
      engine().AddSystem<Second>(seen);
    } catch (const std::logic_error& e) {
      error = e.what();
    }
  }
  std::vector<std::string> seen;
  std::string error;
};

// Counts its frames and draws from its engine's gameplay stream each one.
class Counter : public Behaviour {
 public:
  void OnFrame() override {
    ++frames;
    draws.push_back(engine().random().Range(0, 1 << 20));
    sawTime = engine().time().frameCount;
  }
  int frames = 0;
  std::int64_t sawTime = 0;
  std::vector<int> draws;
};

}  // namespace

TEST(EngineSystems, RunInTheOrderAddedInEveryStageAndAreOnlyFoundAfterwards) {
  Engine engine;
  engine.log().SetEcho(false);
  std::vector<std::string> out;
  EXPECT_EQ(engine.FindSystem<First>(), nullptr);
  try {
    engine.System<First>();
    ADD_FAILURE() << "a system nobody added was made";
  } catch (const MissingReference& e) {
    EXPECT_NE(std::string(e.what()).find("StageSystem"), std::string::npos) << e.what();
  }
  Second& b = engine.AddSystem<Second>(out);
  First& a = engine.AddSystem<First>(out);
  EXPECT_EQ(&engine.System<First>(), &a);
  EXPECT_EQ(&engine.System<Second>(), &b);
  EXPECT_THROW(engine.AddSystem<First>(out), std::logic_error) << "one system of a type";
  engine.Frame(0.02f);
  EXPECT_EQ(out, (std::vector<std::string>{"input b", "input a", "tween b", "tween a", "render b", "render a"}));
}

TEST(EngineSystems, AddingOneWhileAFrameRunsIsRefusedNamingIt) {
  Engine engine;
  engine.log().SetEcho(false);
  LateAdder& adder = engine.scene().CreateObject("adder").AddComponent<LateAdder>();
  engine.Frame(0.02f);
  EXPECT_NE(adder.error.find("StageSystem"), std::string::npos) << adder.error;
  EXPECT_NE(adder.error.find("while a frame runs"), std::string::npos) << adder.error;
  EXPECT_EQ(engine.FindSystem<Second>(), nullptr);
}

// Two engines in one process, their frames taken in turn: each behaviour meets its own engine,
// its own clocks and its own random stream, and plays as it would alone.
TEST(TwoEngines, SteppedInTurnEachSeesOnlyItsOwnState) {
  auto alone = [](std::uint64_t seed, int frames) {
    Engine engine;
    engine.log().SetEcho(false);
    engine.SeedRandom(seed);
    Counter& c = engine.scene().CreateObject("counter").AddComponent<Counter>();
    for (int i = 0; i < frames; ++i) engine.Frame(0.02f);
    return c.draws;
  };
  Engine one, two;
  one.SeedRandom(11);
  two.SeedRandom(22);
  Counter& a = one.scene().CreateObject("a").AddComponent<Counter>();
  Counter& b = two.scene().CreateObject("b").AddComponent<Counter>();
  for (int i = 0; i < 12; ++i) {
    one.Frame(0.02f);
    if (i % 2 == 0) two.Frame(0.02f);  // the second runs half as many frames
  }
  EXPECT_EQ(&a.engine(), &one);
  EXPECT_EQ(&b.engine(), &two);
  EXPECT_EQ(a.frames, 12);
  EXPECT_EQ(b.frames, 6);
  EXPECT_EQ(a.sawTime, 12);
  EXPECT_EQ(b.sawTime, 6);
  EXPECT_EQ(a.draws, alone(11, 12));
  EXPECT_EQ(b.draws, alone(22, 6));
  EXPECT_EQ(FirstLive<Counter>(one), &a);
  EXPECT_EQ(FirstLive<Counter>(two), &b);
}
