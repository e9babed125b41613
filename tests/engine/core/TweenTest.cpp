/*
 * Checks the easing curves as plain numbers, then runs tweens on Transforms and reads the values
 * they leave. A test starts a tween, chains its options and lets Frames move time on, by default
 * 0.1 s a frame, so ten frames cover one second. Callbacks write to locals of the test by
 * reference, which show how often they ran. The last two tests read the counters of BlockPool to
 * see where tweens get their storage.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/tween/Tween.h"
#include "tests/common/EngineWith.h"

using namespace eng;

TEST(Easing, KnownValues) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // The expected values are worked out by hand: OutCubic at 0.5 is 1 - 0.5^3 = 0.875, and
  // InOutCubic at 0.75 is 1 - 0.5^3 / 2 = 0.9375.
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.25f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.75f, 0.9375f},
      {Ease::InSine, 0.5f, 0.29289322f},
      {Ease::OutSine, 0.5f, 0.70710678f},
      {Ease::InOutSine, 0.25f, 0.14644661f},
      // back: c1 = 1.70158, c3 = c1 + 1
      {Ease::InBack, 0.5f, 2.70158f * 0.125f - 1.70158f * 0.25f},
      {Ease::OutBack, 0.5f, 1.0f + 2.70158f * -0.125f + 1.70158f * 0.25f},
      {Ease::OutElastic, 0.1f, 1.25f},  // 2^-1 * sin((1 - 0.75) * 2pi/3) + 1
      {Ease::InElastic, 0.9f, -0.25f},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease) << " at " << c.t;
  // Relies on the enum running without gaps from 0 to InOutElastic; an ease added after that one
  // would not be visited. Both ends are compared exactly, since a finished tween has to land on
  // its end value without a rounding error.
  for (int e = 0; e <= static_cast<int>(Ease::InOutElastic); ++e) {
    EXPECT_EQ(Evaluate(static_cast<Ease>(e), 0.0f), 0.0f) << EaseName(static_cast<Ease>(e));
    EXPECT_EQ(Evaluate(static_cast<Ease>(e), 1.0f), 1.0f) << EaseName(static_cast<Ease>(e));
  }
  Ease parsed;
  EXPECT_TRUE(ParseEase("outBack", parsed));
  EXPECT_EQ(parsed, Ease::OutBack);
  EXPECT_FALSE(ParseEase("bouncy", parsed));
}

namespace {
class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override { engine.log().SetEcho(false); }
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) engine.Frame(dt);
  }
  // The object is new, so its Transform starts at the origin with scale 1, which the expected
  // values build on.
  Transform& Make() { return engine.scene().CreateObject("t").transform(); }
  test_support::EngineWith<eng::TweenSystem> engine;
};
}  // namespace

TEST_F(TweenTest, DefaultEaseIsOutQuadAndDelayHoldsTheStart) {
  Transform& t = Make();
  // The delay comes on top of the duration: 0.5 s + 1 s make the fifteen frames run below.
  TweenLocalPosition(t, {10, 0, 0}, 1.0f).Delay(0.5f);
  Frames(5);  // 0.5 s of delay
  EXPECT_FLOAT_EQ(t.localPosition().x, 0.0f);
  Frames(5);  // half way: out-quad gives 0.75
  EXPECT_NEAR(t.localPosition().x, 7.5f, 1e-4f);
  Frames(5);
  EXPECT_FLOAT_EQ(t.localPosition().x, 10.0f);
}

TEST_F(TweenTest, YoyoLoopsReturnAndRelativeEndsOffsetTheStart) {
  Transform& t = Make();
  t.SetLocalPosition({1, 0, 0});
  // Relative makes 2 an offset, so x goes from 1 to 3. The way out and the way back count as one
  // loop each, so Loops(2, true) takes two seconds and ends at 1.
  TweenLocalAxis(t, 0, 2.0f, 1.0f).Relative().SetEase(Ease::Linear).Loops(2, true);
  Frames(10);
  EXPECT_NEAR(t.localPosition().x, 3.0f, 1e-4f);
  Frames(5);
  EXPECT_NEAR(t.localPosition().x, 2.0f, 1e-4f) << "on the way back";
  // One frame more than the two seconds need, so rounding in the summed frame times cannot leave
  // the tween just short of its end.
  Frames(6);
  EXPECT_FLOAT_EQ(t.localPosition().x, 1.0f) << "two yoyo cycles end at the start";

  // A relative rotation turns about the object's own axes, after where it starts.
  struct Case {
    // The field local picks which tween function is used, but endWorldEuler is a world rotation in
    // either case. For "local yaw adds" the parent's 30, the start's 60 and the turn of 45 make
    // 135.
    const char* label;
    bool local;
    Vec3 parentEuler, startLocalEuler, byEuler, endWorldEuler;
  };
  const Case cases[] = {
      {"world yaw adds", false, {0, 0, 0}, {0, 90, 0}, {0, 45, 0}, {0, 135, 0}},
      {"pitch about its own right", false, {0, 0, 0}, {0, 90, 0}, {20, 0, 0}, {20, 90, 0}},
      {"world, under a turned parent", false, {0, 90, 0}, {0, 0, 0}, {0, 45, 0}, {0, 135, 0}},
      {"local yaw adds", true, {0, 30, 0}, {0, 60, 0}, {0, 45, 0}, {0, 135, 0}},
      {"local pitch after its yaw", true, {0, 0, 0}, {0, -90, 0}, {-30, 0, 0}, {-30, -90, 0}},
  };
  for (const auto& c : cases) {
    Transform& parent = Make();
    parent.SetRotation(Euler(c.parentEuler));
    Transform& r = Make();
    r.SetParent(&parent, false);
    // Set after SetParent, so the angles count from the parent: under a parent turned by 90, a
    // start of 0 is a world yaw of 90, and 45 more gives 135.
    r.SetLocalRotation(Euler(c.startLocalEuler));
    if (c.local)
      TweenLocalRotation(r, Euler(c.byEuler), 1.0f).Relative();
    else
      TweenRotation(r, Euler(c.byEuler), 1.0f).Relative();
    Frames(11);
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1 when
    // the two agree.
    EXPECT_NEAR(std::abs(glm::dot(r.rotation(), Euler(c.endWorldEuler))), 1.0f, 1e-5f)
        << c.label << ": ends at yaw " << r.eulerAngles().y << ", pitch " << r.eulerAngles().x;
  }
}

TEST_F(TweenTest, UnscaledRunsAtTimeScaleZeroAndScaledDoesNot) {
  Transform& a = Make();
  Transform& b = Make();
  engine.time().timeScale = 0.0f;
  TweenScale(a, Vec3(2.0f), 0.5f).Unscaled();
  TweenScale(b, Vec3(2.0f), 0.5f);
  // 0.6 s of unscaled time, enough to finish the 0.5 s tween on a.
  Frames(6);
  EXPECT_EQ(a.localScale(), Vec3(2.0f));
  EXPECT_EQ(b.localScale(), Vec3(1.0f));
}

TEST_F(TweenTest, KillStopsWhereItIsAndDestroyedTargetsEndQuietly) {
  Transform& t = Make();
  int completions = 0;
  TweenHandle h = TweenLocalPosition(t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
  // Linear over one second, so three frames bring x to 3, where Kill must leave it.
  Frames(3);
  h.Kill();
  EXPECT_FALSE(h.IsActive());
  Frames(10);
  EXPECT_NEAR(t.localPosition().x, 3.0f, 1e-4f);
  EXPECT_EQ(completions, 0);

  Transform& doomed = Make();
  int updates = 0;
  TweenPosition(doomed, {5, 5, 5}, 1.0f).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completions; });
  // Two frames with the target alive give two updates; the count must stay at 2 after the object
  // is destroyed.
  Frames(2);
  engine.Destroy(doomed.object());
  Frames(20);
  EXPECT_EQ(updates, 2);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(engine.System<TweenSystem>().activeCount(), 0u);
}

TEST_F(TweenTest, LinkedTweenEndsWithItsOwnerAndCompletionRunsOnce) {
  Transform& t = Make();
  SceneObject& owner = engine.scene().CreateObject("owner");
  TweenLocalAxis(t, 1, 1.0f, 1.0f).LinkTo(owner);
  int done = 0;
  // Moves another axis of the same Transform, so the two tweens do not compete. It ends after 0.2
  // s, and the frames that follow must not call the completion again.
  TweenLocalAxis(t, 2, 1.0f, 0.2f).OnComplete([&] { ++done; });
  Frames(1);
  engine.Destroy(owner);
  Frames(5);
  EXPECT_EQ(done, 1);
  EXPECT_LT(t.localPosition().y, 1.0f);
}

TEST_F(TweenTest, AnErrorInACallbackIsLoggedWithItsObjectAndCallbackAndTheTweenGoesOn) {
  LogCapture log(engine.log());
  Transform& door = engine.scene().CreateObject("door").transform();
  SceneObject& gate = engine.scene().CreateObject("gate");
  // Using an empty Ref raises the "missing reference" error that the log is searched for below.
  TweenLocalAxis(door, 0, 1.0f, 0.3f).LinkTo(gate).OnUpdate([] { Ref<SceneObject>()->SetActive(false); });
  Transform& lamp = engine.scene().CreateObject("lamp").transform();
  TweenLocalAxis(lamp, 1, 2.0f, 0.3f).OnComplete([] { throw std::runtime_error("boom"); });
  Frames(4);
  EXPECT_TRUE(
      log.ContainsSubstring("tween update callback on 'door' (linked to 'gate'): missing reference to SceneObject"));
  EXPECT_TRUE(log.ContainsSubstring("tween completion callback on 'lamp': boom"));
  // Both tweens still reach their ends, though one failed in its update callback and the other in
  // its completion callback.
  EXPECT_FLOAT_EQ(door.localPosition().x, 1.0f);
  EXPECT_FLOAT_EQ(lamp.localPosition().y, 2.0f);
}

TEST_F(TweenTest, ArcRisesByTheHopHeightOnceAndEndsExactlyAtTheEnd) {
  Transform& t = Make();
  t.SetPosition({0, 1, 0});
  const Vec3 end{4, 0, 2};
  float highest = -1e9f;
  // Starting highest far below the path lets the first update replace it. With a linear ease each
  // frame is a tenth of the way, and the sample at half way is the 5.5 expected below.
  TweenArc(t, end, 5.0f, 1.0f).SetEase(Ease::Linear).OnUpdate([&] { highest = std::max(highest, t.position().y); });
  Frames(5);
  // Half way: the line's height (0.5) plus the full hop.
  EXPECT_NEAR(t.position().y, 0.5f + 5.0f, 1e-4f);
  Frames(6);
  EXPECT_EQ(t.position(), end);
  EXPECT_NEAR(highest, 5.5f, 1e-3f);
}

TEST_F(TweenTest, RotationTakesTheShortestWayAndNewerTweenWinsOnOneProperty) {
  Transform& t = Make();
  t.SetRotation(Euler(0, 170, 0));
  // From 170 to -170 is 20 degrees by way of 180 and 340 by way of 0. Half of the short way is
  // 180, which may be reported with either sign, hence the abs.
  TweenRotation(t, Euler(0, -170, 0), 1.0f).SetEase(Ease::Linear);
  Frames(5);
  EXPECT_NEAR(std::abs(t.eulerAngles().y), 180.0f, 0.05f) << "through 180, not through 0";

  Transform& u = Make();
  TweenLocalAxis(u, 0, 10.0f, 1.0f);
  // Same Transform and same axis as the line before, so only one end can hold: -10 from the later
  // call.
  TweenLocalAxis(u, 0, -10.0f, 1.0f);
  Frames(11);
  EXPECT_FLOAT_EQ(u.localPosition().x, -10.0f);
}

TEST_F(TweenTest, FromAppliesTheStartAtOnce) {
  Transform& t = Make();
  TweenLocalAxis(t, 0, 0.0f, 0.25f).From(-1000.0f).SetEase(Ease::OutCubic);
  // Read before a frame has run: From writes the start itself, so the object is not shown at its
  // old place first.
  EXPECT_FLOAT_EQ(t.localPosition().x, -1000.0f);
  Frames(3);
  EXPECT_FLOAT_EQ(t.localPosition().x, 0.0f);
}

TEST_F(TweenTest, AFinishedTweenGivesItsStorageToTheNextOne) {
  Transform& t = Make();
  int done = 0;
  TweenLocalAxis(t, 0, 1.0f, 0.1f).OnComplete([&] { ++done; });
  Frames(2);
  const BlockPoolStats before = BlockPool::Stats();
  for (int i = 0; i < 100; ++i) {
    TweenLocalAxis(t, 0, static_cast<float>(i), 0.1f).OnComplete([&] { ++done; });
    Frames(2);
  }
  // The warm-up tween and the hundred in the loop, each completed once.
  EXPECT_EQ(done, 101);
  EXPECT_EQ(BlockPool::Stats().slabs, before.slabs) << "tweens made one after another reuse one block";
  EXPECT_GE(BlockPool::Stats().handedOut - before.handedOut, 100u);
}

TEST_F(TweenTest, AfterPrepareABusyMomentsTweensAllFindFreeBlocks) {
  Transform& t = Make();
  // Called before the counters are read, so slabs it takes itself do not count against the tweens.
  BlockPool::Prepare();  // as each scene load does
  const BlockPoolStats before = BlockPool::Stats();
  // Lasting one second, these tweens outlive the single frame below, so none reaches its end and
  // frees a block that way.
  for (int i = 0; i < 200; ++i) TweenLocalAxis(t, i % 3, static_cast<float>(i), 1.0f);
  Frames(1);
  EXPECT_EQ(BlockPool::Stats().slabs, before.slabs) << "two hundred tweens running at once take no new slab";
}
