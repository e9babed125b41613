/*
 * Runs coroutines on a Behaviour inside a real Engine and checks when they resume, when they end
 * and what they leave behind. Runner supplies small coroutines that write marks; a test starts one
 * with StartRoutine, moves time on with the fixture's Frames and compares the marks. The first
 * step runs inside StartRoutine, so marks written before the first wait are there before a frame
 * has passed. From outside, RoutineHandle and RunningRoutineCount tell whether a routine is still
 * alive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"

using namespace eng;

namespace {
// Each routine appends a mark per step so a test can see exactly when it resumed.
class Runner : public Behaviour {
 public:
  std::vector<std::string> marks;
  // Raised by Guard's destructor, which tells a destroyed coroutine frame from one that is merely
  // left suspended.
  int destroyedLocals = 0;

  // Takes n frames to end: Frames(2) writes f0 when started, f1 on the first frame and done on the
  // second.
  Routine Frames(int n) {
    for (int i = 0; i < n; ++i) {
      marks.push_back("f" + std::to_string(i));
      co_await WaitFrame{};
    }
    marks.push_back("done");
  }
  Routine Seconds(float s) {
    marks.push_back("before");
    co_await WaitSeconds{s};
    marks.push_back("after");
  }
  Routine Unscaled(float s) {
    co_await WaitSecondsUnscaled{s};
    marks.push_back("unscaled");
  }
  // The mark carries the step counter as it stands on resuming, so "step@1" shows that the first
  // step had already been counted.
  Routine Physics() {
    co_await WaitPhysicsStep{};
    marks.push_back("step@" + std::to_string(engine().time().physicsStepCount));
  }
  Routine Until(bool* flag) {
    // A named local lives in the coroutine frame and so survives the suspension. It holds only the
    // pointer, so the caller's bool must outlive the routine.
    std::function<bool()> ready = [flag] { return *flag; };
    co_await WaitUntil{ready};
    marks.push_back("until");
  }
  struct Guard {
    int* counter;
    ~Guard() { ++*counter; }
  };
  // A wait of 100 s outlasts the frames run here, so Guard can be destroyed only by ending the
  // routine from outside.
  Routine HoldsLocal() {
    Guard g{&destroyedLocals};
    co_await WaitSeconds{100.0f};
    marks.push_back("never");
  }
  Routine StopsItself() {
    marks.push_back("a");
    StopAllRoutines();
    marks.push_back("b");  // it finishes its step, then ends at the wait
    co_await WaitFrame{};
    marks.push_back("never");
  }
  // The wait comes first so that the exception is thrown during engine.Frame and not inside
  // StartRoutine.
  Routine Throws() {
    co_await WaitFrame{};
    throw std::runtime_error("boom");
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override { engine.log().SetEcho(false); }
  Runner& Make() {
    auto& r = engine.scene().CreateObject("r").AddComponent<Runner>();
    return r;
  }
  void Frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) engine.Frame(dt);
  }
  // A new fixture is made for each test, so changes to timeScale or fixedDeltaTime do not carry
  // over.
  Engine engine;
};
}  // namespace

TEST_F(RoutineTest, StartingRunsToTheFirstWaitAndEachFrameWaitResumesNextFrame) {
  Runner& r = Make();
  RoutineHandle h = r.StartRoutine(r.Frames(2));
  EXPECT_EQ(r.marks, (std::vector<std::string>{"f0"}));
  EXPECT_TRUE(h.IsRunning());
  Frames(1);
  EXPECT_EQ(r.marks, (std::vector<std::string>{"f0", "f1"}));
  Frames(1);
  EXPECT_EQ(r.marks.back(), "done");
  EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, WaitSecondsCountsScaledTimeAndUnscaledIgnoresTimeScale) {
  Runner& r = Make();
  r.StartRoutine(r.Seconds(1.0f));
  r.StartRoutine(r.Unscaled(0.5f));
  // 59 frames are about 0.983 s: past the 0.5 s wait, short of the 1 s one.
  Frames(59);
  EXPECT_EQ(r.marks, (std::vector<std::string>{"before", "unscaled"}));
  // Sixty float additions of 1/60 need not sum to exactly 1, so this also pins that rounding costs
  // no extra frame.
  Frames(1);
  EXPECT_EQ(r.marks.back(), "after") << "exactly 60 frames of 1/60 s";

  Runner& s = Make();
  engine.time().timeScale = 0.0f;
  s.StartRoutine(s.Seconds(0.1f));
  s.StartRoutine(s.Unscaled(0.1f));
  Frames(30);
  EXPECT_EQ(s.marks, (std::vector<std::string>{"before", "unscaled"})) << "scaled time stands still at scale 0";
}

TEST_F(RoutineTest, WaitPhysicsStepResumesRightAfterTheNextStep) {
  // With steps of 0.02 s, the first 0.01 s frame falls short of a step and the second completes
  // it.
  engine.time().fixedDeltaTime = 0.02f;
  Runner& r = Make();
  r.StartRoutine(r.Physics());
  Frames(1, 0.01f);  // no step due yet
  EXPECT_TRUE(r.marks.empty());
  Frames(1, 0.01f);
  EXPECT_EQ(r.marks, (std::vector<std::string>{"step@1"}));
}

TEST_F(RoutineTest, AStalledFrameCountsOnlyAsLongAsTheLongestFrame) {
  Runner& r = Make();
  r.StartRoutine(r.Seconds(0.5f));
  Frames(1, 5.0f);  // a five-second stall
  EXPECT_FLOAT_EQ(engine.time().deltaTime, engine.time().maximumDeltaTime);
  EXPECT_FLOAT_EQ(engine.time().unscaledDeltaTime, engine.time().maximumDeltaTime);
  EXPECT_EQ(r.marks, (std::vector<std::string>{"before"})) << "the wait does not leap to its end";
  // Together the checks bound the cap: one capped frame is shorter than 0.5 s, while five of them
  // complete the wait, so the cap is about 0.1 s or more.
  Frames(4, 5.0f);
  EXPECT_EQ(r.marks.back(), "after");
}

TEST_F(RoutineTest, WaitUntilResumesOnTheFrameTheConditionHolds) {
  Runner& r = Make();
  bool flag = true;  // true at once still waits for the next frame
  r.StartRoutine(r.Until(&flag));
  EXPECT_TRUE(r.marks.empty());
  // Lowered before the first frame, so a condition that held only at the start must not be
  // remembered.
  flag = false;
  Frames(3);
  EXPECT_TRUE(r.marks.empty());
  flag = true;
  Frames(1);
  EXPECT_EQ(r.marks, (std::vector<std::string>{"until"}));
}

TEST_F(RoutineTest, RoutinesEndWithTheirBehaviour) {
  struct Case {
    const char* how;
    std::function<void(Engine&, Runner&)> end;
  };
  const std::vector<Case> cases = {
      {"disabled", [](Engine&, Runner& r) { r.SetEnabled(false); }},
      {"object hidden", [](Engine&, Runner& r) { r.object().SetActive(false); }},
      {"stopped", [](Engine&, Runner& r) { r.StopAllRoutines(); }},
      {"destroyed", [](Engine& e, Runner& r) { e.Destroy(r); }},
  };
  for (const auto& c : cases) {
    Runner& r = Make();
    r.StartRoutine(r.HoldsLocal());
    // Needs a hundred frames to finish by itself, so after two it can have ended only through
    // c.end.
    RoutineHandle h = r.StartRoutine(r.Frames(100));
    // Taken before c.end, because r must not be used once the Runner is destroyed. The checks
    // through ref run only if the Runner is still there.
    Ref<Runner> ref(r);
    c.end(engine, r);
    Frames(2);
    EXPECT_FALSE(h.IsRunning()) << c.how;
    if (ref) {
      EXPECT_EQ(ref->RunningRoutineCount(), 0u) << c.how;
      EXPECT_EQ(ref->destroyedLocals, 1) << c.how << ": locals of a stopped routine are destroyed";
      // Re-enabled behaviours do not resume what was stopped.
      ref->SetEnabled(true);
      ref->object().SetActive(true);
      Frames(1);
      EXPECT_EQ(std::count(ref->marks.begin(), ref->marks.end(), "never"), 0) << c.how;
    }
  }
}

TEST_F(RoutineTest, StopFromInsideARoutineEndsItWhenItSuspends) {
  Runner& r = Make();
  // Gives StopAllRoutines a second routine to end besides the one that calls it; the final count
  // of 0 covers both.
  r.StartRoutine(r.Frames(10));
  RoutineHandle h = r.StartRoutine(r.StopsItself());
  EXPECT_EQ(r.marks, (std::vector<std::string>{"f0", "a", "b"}));
  EXPECT_FALSE(h.IsRunning());
  Frames(2);
  EXPECT_EQ(r.RunningRoutineCount(), 0u);
  EXPECT_EQ(std::count(r.marks.begin(), r.marks.end(), "never"), 0);
}

TEST_F(RoutineTest, AnInactiveBehaviourCannotStartRoutinesAndAThrowingRoutineEndsAlone) {
  LogCapture log(engine.log());
  Runner& r = Make();
  r.SetEnabled(false);
  // Calling r.Frames(1) only creates the coroutine. Its body waits for StartRoutine, which refuses
  // here, so even f0 is not written.
  EXPECT_TRUE(r.StartRoutine(r.Frames(1)).IsEmpty());
  EXPECT_TRUE(r.marks.empty());

  r.SetEnabled(true);
  RoutineHandle bad = r.StartRoutine(r.Throws());
  // Has three waits and so is still running after one frame, unless the exception in its neighbour
  // ended it too.
  RoutineHandle good = r.StartRoutine(r.Frames(3));
  Frames(1);
  EXPECT_FALSE(bad.IsRunning());
  EXPECT_TRUE(good.IsRunning());
  EXPECT_TRUE(log.ContainsSubstring("boom"));
}

TEST_F(RoutineTest, AFinishedRoutineGivesItsStorageToTheNextOne) {
  Runner& r = Make();
  r.StartRoutine(r.Frames(1));
  Frames(2);  // the first one may have cut a slab
  const BlockPoolStats before = BlockPool::Stats();
  // Each round ends its routine before the next one starts, so the blocks can go round; two per
  // routine make the 200 expected below.
  for (int i = 0; i < 100; ++i) {
    RoutineHandle h = r.StartRoutine(r.Frames(1));
    Frames(1);
    ASSERT_FALSE(h.IsRunning());
  }
  const BlockPoolStats after = BlockPool::Stats();
  EXPECT_EQ(after.slabs, before.slabs) << "a hundred routines, one after another, fit in the blocks of the first";
  EXPECT_GE(after.handedOut - before.handedOut, 200u) << "each takes a block for its frame and one for its status";
  EXPECT_EQ(after.oversized, before.oversized);
}
