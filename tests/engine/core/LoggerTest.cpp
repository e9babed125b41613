#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"

using namespace eng;

namespace {
// Says its object's name every frame, and fails while told to.
class Talker : public Behaviour {
 public:
  bool failing = false;
  void OnFrame() override {
    log().Info("frame of " + name());
    if (failing) throw std::runtime_error("jammed");
  }
};

std::vector<std::string> Texts(const LogCapture& capture, LogLevel level) {
  std::vector<std::string> out;
  for (const LogLine& l : capture.lines())
    if (l.level == level) out.push_back(l.text);
  return out;
}
}  // namespace

// Two games in one process, frames interleaved: each engine's lines reach its own log only,
// and each counts a repeated failure by its own frames, not by the other's.
TEST(LoggerTest, TwoEnginesInterleavedEachLogAndCountRepeatsOnTheirOwn) {
  Engine a, b;
  a.log().SetEcho(false);
  b.log().SetEcho(false);
  LogCapture onA(a.log()), onB(b.log());
  Talker& left = a.scene().CreateObject("left").AddComponent<Talker>();
  b.scene().CreateObject("right").AddComponent<Talker>();
  const std::string failed = left.TypeName() + ".OnFrame on 'left': jammed";

  a.Frame(0.01f);  // both started
  b.Frame(0.01f);
  left.failing = true;
  for (int i = 0; i < 100; ++i) {
    a.Frame(0.01f);
    b.Frame(0.01f);
  }
  left.failing = false;
  // Half of the quiet second on each engine: a's repeats are not due yet, whatever b ran.
  for (int i = 0; i < Logger::kRepeatQuietFrames / 2; ++i) {
    a.Frame(0.01f);
    b.Frame(0.01f);
  }
  EXPECT_EQ(Texts(onA, LogLevel::Error), std::vector<std::string>{failed});
  for (int i = 0; i < Logger::kRepeatQuietFrames / 2; ++i) a.Frame(0.01f);
  EXPECT_EQ(Texts(onA, LogLevel::Error), (std::vector<std::string>{failed, failed + " (repeated 99 times)"}));

  EXPECT_TRUE(onA.Contains("frame of left"));
  EXPECT_FALSE(onA.Contains("frame of right"));
  EXPECT_TRUE(onB.Contains("frame of right"));
  EXPECT_FALSE(onB.Contains("frame of left"));
  EXPECT_TRUE(Texts(onB, LogLevel::Error).empty());
}

// The maker of an engine may keep the log (the app does, for its whole run); a scene on its
// own logs to one it keeps, and once loaded in an engine, to the engine's.
TEST(LoggerTest, AnEngineWritesToTheLoggerItIsGivenAndASceneOnItsOwnToItsOwn) {
  Logger kept;
  kept.SetEcho(false);
  LogCapture run(kept);
  {
    Engine engine(kept);
    engine.scene().CreateObject("given").AddComponent<Talker>();
    engine.Frame(0.01f);
    EXPECT_EQ(&engine.log(), &kept);
  }
  EXPECT_TRUE(run.Contains("frame of given"));

  auto alone = std::make_unique<Scene>("alone");
  alone->log().SetEcho(false);
  Talker& t = alone->CreateObject("loose").AddComponent<Talker>();
  {
    LogCapture own(alone->log());
    t.log().Warning("still on its own");
    EXPECT_TRUE(own.Contains("still on its own"));
  }
  Engine engine(kept);
  engine.SetScene(std::move(alone));
  t.log().Warning("loaded now");
  EXPECT_TRUE(run.Contains("loaded now"));
}
