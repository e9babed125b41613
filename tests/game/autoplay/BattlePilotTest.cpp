#include "game/autoplay/BattlePilot.h"

#include <gtest/gtest.h>

#include "game/autoplay/JoystickFinger.h"
#include "tests/game/battle/robot/RobotFixture.h"

using namespace robot_test;

namespace {

// Swing timings from the start of a rival's swing, in seconds.
constexpr float kOpens = RobotController::kHitWindow / RobotController::kRivalSwingOut;
constexpr float kShuts = 1.0f / RobotController::kRivalSwingOut;

TEST(RivalRhythm, GuardsFromBeforeEachSwingUntilItsHitWindowShuts) {
  struct Case {
    const char* name;
    int punchesAtTen;  // the rival's finished punches from t = 10 s on (0 until then)
    double at;
    bool guarding;
  };
  // The rival is first seen fighting at t = 1, with no punch finished: its first swing starts then.
  const Case cases[] = {
      {"the first swing, its fist on the way", 0, 1.0 + kOpens * 0.5, true},
      {"the first swing, its window open", 0, 1.0 + (kOpens + kShuts) * 0.5, true},
      {"the first swing, past its window", 0, 1.0 + kShuts + RivalRhythm::kGuardAfter + 0.05, false},
      {"a punch came home: its pause begins", 1, 10.05, false},
      {"the pause runs out, the next swing is near", 1, 10.0 + RobotController::kRivalPause - 0.1, true},
      {"that swing's window open", 1, 10.0 + RobotController::kRivalPause + (kOpens + kShuts) * 0.5, true},
      {"that swing coming home", 1, 10.0 + RobotController::kRivalPause + kShuts + 0.2, false},
  };
  for (const Case& c : cases) {
    RivalRhythm rhythm;
    EXPECT_FALSE(rhythm.Guarding(0.5)) << "nothing to guard before the rival fights";
    rhythm.Watch(false, 0, 0.5);
    for (double t = 1.0; t <= c.at + 1e-9; t += 1.0 / 60.0) rhythm.Watch(true, t >= 10.0 ? c.punchesAtTen : 0, t);
    EXPECT_EQ(rhythm.Guarding(c.at), c.guarding) << c.name;
  }
}

TEST(BattlePilotStick, SteersByDistanceAndSlowsForSpeed) {
  struct Case {
    const char* name;
    float gap, goal, closing;
    float lo, hi;  // where the stick's x must lie
  };
  const Case cases[] = {
      {"far off: full push in", 6.0f, 1.7f, 0.0f, 1.0f, 1.0f},
      {"at the goal and still: no push", 2.5f, 2.5f, 0.0f, 0.0f, 0.0f},
      {"at the goal but sliding in: push back", 2.5f, 2.5f, 1.5f, -1.0f, -0.5f},
      {"too close: full push away", 1.8f, 2.5f, 0.0f, -1.0f, -1.0f},
      {"a little short, coming in fast: ease off", 2.0f, 1.7f, 2.0f, -1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    const float x = BattlePilot::StickTowards(c.gap, c.goal, c.closing);
    EXPECT_GE(x, c.lo) << c.name;
    EXPECT_LE(x, c.hi) << c.name;
  }
}

// A fight with robots built like the game's: heavy bodies whose fists barely reach past them.
class BattlePilotFight : public RobotTest {
 protected:
  void Fight(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
      pilot.Fly(finger);
      Frames(1);
    }
  }
  BattlePilot pilot;
  JoystickFinger finger{engine};
};

TEST_F(BattlePilotFight, WhenDownToItsLastHitPointsBacksOffEachRivalSwingAndPunchesBetweenThem) {
  constexpr float kFist = 0.6f;
  constexpr int kLow = BattlePilot::kCarefulAt;
  MakeServices(kLow, 30, GS::FightingState, kFist);
  MakeFight({.player = true, .x = -3, .mass = 2, .drag = 1.5f},
            {.player = false, .x = 3, .armReach = kFist, .mass = 2, .drag = 1.5f});
  ASSERT_TRUE(player->IsBattle());
  Fight(12.0f);
  EXPECT_GE(rival->ArmIndexer(), 5) << "the rival swung all along";
  EXPECT_EQ(Hp(0), kLow) << "no swing landed";
  EXPECT_LE(Hp(1), 30 - 4) << "while the bot's own punches did";
}

// With hit points to spare the bot stands at the rival's chest and trades; once low it steps
// back out of reach at every swing.
struct TradeCase {
  const char* name;
  int hp;
  bool backsOff;
};
void PrintTo(const TradeCase& c, std::ostream* os) { *os << c.name; }
class BattlePilotTrade : public BattlePilotFight, public ::testing::WithParamInterface<TradeCase> {};

TEST_P(BattlePilotTrade, StandsAndTradesWhileItHasHitPointsToSpareAndStepsBackOnceLow) {
  const TradeCase& c = GetParam();
  MakeServices(c.hp, 30, GS::FightingState, 0.6f);
  MakeFight({.player = true, .x = -3, .mass = 2, .drag = 1.5f},
            {.player = false, .x = 3, .armReach = 0.6f, .mass = 2, .drag = 1.5f});
  Fight(3.0f);  // walked in
  // How near the bot stands while the rival's fist can land.
  float nearest = 1e9f;
  for (int i = 0; i < static_cast<int>(6.0f / kDt); ++i) {
    pilot.Fly(finger);
    Frames(1);
    if (rival->CanAttack)
      nearest = std::min(nearest, rival->transform().position().x - player->transform().position().x);
  }
  const float touching = 1.0f;  // the two bodies' radii
  if (c.backsOff)
    EXPECT_GT(nearest, touching + 0.3f) << "out of reach at every swing";
  else
    EXPECT_LT(nearest, touching + 0.2f) << "at the rival's chest through a swing";
}

INSTANTIATE_TEST_SUITE_P(HitPoints, BattlePilotTrade,
                         ::testing::Values(TradeCase{"Plenty", 30, false},
                                           TradeCase{"Low", BattlePilot::kCarefulAt, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
