#include "tests/game/run/runners/RunnerFixture.h"

using namespace runner_test;

namespace {

class RivalRunner : public RunnerTest {
 protected:
  // Rivals 1..count, each with its own base along the far side; base j starts with
  // `filled[j - 1]` parts already in it.
  std::vector<EnemyComponent*> RivalsWithBases(const std::vector<int>& filled) {
    std::vector<EnemyComponent*> rivals;
    std::vector<PartsCollector*> bases;
    for (std::size_t j = 1; j <= filled.size(); ++j) {
      rivals.push_back(&MakeRival("Rival" + std::to_string(j)));
      bases.push_back(&MakeBase(static_cast<int>(j), {-8.0f + 2.5f * static_cast<float>(j), 0, 8}));
    }
    Frames(1);  // the bases start with empty rows
    for (std::size_t j = 0; j < filled.size(); ++j)
      for (int n = 0; n < filled[j]; ++n) bases[j]->CollectPart(MakePart({0, 0.5f, 0}).transform());
    return rivals;
  }
  static bool LoggedAnError(const LogCapture& log) {
    for (const LogLine& l : log.lines())
      if (l.level == LogLevel::Error) return true;
    return false;
  }
};

TEST_F(RivalRunner, TakesTheNextTeamIndexStartsAtItsSpawnPointAndGetsANameTag) {
  EnemyComponent& first = MakeRival("First");
  EnemyComponent& second = MakeRival("Second");
  EnemyComponent& third = MakeRival("Third");
  Frames(2);
  int k = 1;
  for (EnemyComponent* r : {&first, &second, &third}) {
    EXPECT_EQ(r->GetTeamIndex(), k);
    EXPECT_LT(Flat(r->transform().position(), game->EnemySpawnPoints[static_cast<std::size_t>(k)]->position()), 0.05f);
    ++k;
  }
  EXPECT_EQ(profiles->EnemiesHUD().size(), 3u) << "each rival's Init hands it to the profiles";
}

// The cycle ends at the loop head once its base holds 6 - index parts: a rival whose quota
// is already met never leaves its spawn point, one part short it sets off.
TEST_F(RivalRunner, StopsOnceItsBaseHoldsItsQuota) {
  struct Case {
    int index, inBase;
    bool runs;
  };
  const Case cases[] = {{1, 5, false}, {1, 4, true}, {2, 4, false}, {2, 3, true},
                        {3, 3, false}, {3, 2, true}, {6, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "rival " << c.index << " with " << c.inBase << " parts at home");
    ClearRun();
    SetPhase(GS::Start);
    MakePart({0, 0.5f, 4});
    std::vector<int> filled;
    for (int j = 1; j < c.index; ++j) filled.push_back(6 - j);  // the others are done
    filled.push_back(c.inBase);
    EnemyComponent& rival = *RivalsWithBases(filled).back();
    ASSERT_EQ(rival.GetTeamIndex(), c.index);
    Frames(2);
    const Vec3 spawn = rival.transform().position();
    SetPhase(GS::RunningState);
    Seconds(1.0f);
    EXPECT_EQ(Flat(rival.transform().position(), spawn) > 0.5f, c.runs);
    EXPECT_EQ(rival.RunningRoutineCount() > 0, c.runs);
  }
}

// The whole cycle: run to the one part on the field, take it, run home, hand it over; with
// that the quota is met and the rival stands still for good.
TEST_F(RivalRunner, SeeksCarriesHomeAndStopsWhenTheDeliveryMeetsItsQuota) {
  PartComponent& part = MakePart({-2, 0.5f, 0});
  EnemyComponent& rival = *RivalsWithBases({5, 4, 2}).back();  // rival 3 wants 3
  SceneObject& home = FindAll<PartsCollector>(engine).back()->object();
  ASSERT_EQ(home.GetComponent<PartsCollector>()->GetTeamIndex(), 3);
  Frames(1);
  ASSERT_EQ(rival.GetTeamIndex(), 3);
  Frames(2);
  SetPhase(GS::RunningState);
  for (int i = 0; i < 60 * 20 && rival.RunningRoutineCount() > 0; ++i) Frames(1);
  EXPECT_EQ(rival.RunningRoutineCount(), 0u) << "done";
  EXPECT_EQ(part.transform().parent(), &home.transform());
  EXPECT_EQ(home.GetComponent<PartsCollector>()->GetCollectedPartsCount(), 3);
  Seconds(1.0f);
  const Vec3 at = rival.transform().position();
  Seconds(1.0f);
  EXPECT_LT(Flat(rival.transform().position(), at), 1e-3f);
}

// A part that comes to a rival whose quota is met (thrown by a knock-down, a car's hit)
// stays on the field for the others: with two rivals the field holds exactly what the three
// bases need, so a part kept by a finished rival would hold the run for ever. One part
// short, the rival still takes it.
TEST_F(RivalRunner, OnceItsQuotaIsMetItTakesNoPart) {
  struct Case {
    int inBase;
    bool takes;
  };
  for (const Case c : {Case{5, false}, Case{4, true}}) {
    SCOPED_TRACE(testing::Message() << c.inBase << " parts at home");
    ClearRun();
    SetPhase(GS::Start);
    EnemyComponent& rival = *RivalsWithBases({c.inBase}).front();
    Frames(2);
    SetPhase(GS::RunningState);
    Frames(2);
    PartComponent& stray = MakePart(rival.transform().position());
    Seconds(0.5f);
    EXPECT_EQ(Carried(rival.PartContainer()) == &stray.transform(), c.takes);
    if (!c.takes) {
      EXPECT_EQ(stray.transform().parent(), nullptr) << "left on the field";
      EXPECT_TRUE(stray.IsPickable());
    }
  }
}

// With its quota open and nothing left to run for, the rival waits at the loop head frame by
// frame: it never draws from an empty list and sets no destination.
TEST_F(RivalRunner, WithNoCandidateLeftItIdlesAtTheLoopHead) {
  enum class Field { Empty, PartDeliveredElsewhere, PartDestroyed };
  for (Field f : {Field::Empty, Field::PartDeliveredElsewhere, Field::PartDestroyed}) {
    SCOPED_TRACE(static_cast<int>(f));
    ClearRun();
    SetPhase(GS::Start);
    PartComponent* part = f == Field::Empty ? nullptr : &MakePart({0, 0.5f, 4});
    EnemyComponent& rival = *RivalsWithBases({0}).front();
    PartsCollector& otherBase = MakeBase(5, {8, 0, -8});
    Frames(2);
    EXPECT_EQ(rival.PartsOnFloor().size(), part ? 1u : 0u) << "gathered one frame after Init";
    if (f == Field::PartDeliveredElsewhere) otherBase.CollectPart(part->transform());
    if (f == Field::PartDestroyed) engine.scene().DestroyNow(part->object());

    LogCapture log(engine.log());
    const Vec3 spawn = rival.transform().position();
    SetPhase(GS::RunningState);
    Seconds(2.0f);
    EXPECT_FALSE(LoggedAnError(log));
    EXPECT_TRUE(rival.PartsOnFloor().empty());
    EXPECT_GT(rival.RunningRoutineCount(), 0u) << "still waiting, quota open";
    EXPECT_EQ(AgentOf(rival).pathStatus(), NavPathStatus::None);
    EXPECT_LT(Flat(rival.transform().position(), spawn), 1e-3f);
  }
}

// Knocked down on its way home: the part is thrown, the loop idles while the agent is off,
// and once the rival stands again it runs for a part instead of home.
TEST_F(RivalRunner, KnockedDownOnTheWayHomeItIdlesThenSeeksAgain) {
  PartComponent& carried = MakePart({-6, 0.5f, 0});
  MakePart({5, 0.5f, -5});
  EnemyComponent& rival = *RivalsWithBases({0}).front();
  PartsCollector& home = *FindAll<PartsCollector>(engine).front();
  home.transform().SetPosition({8, 0, 8});
  Frames(2);
  ASSERT_EQ(rival.PartsOnFloor().size(), 2u);
  rival.PartContainer()->PutPartInContainer(carried.transform());
  SetPhase(GS::RunningState);
  Seconds(0.5f);
  ASSERT_LT(Flat(AgentOf(rival).destination(), home.transform().position()), 0.5f) << "heading home";

  LogCapture log(engine.log());
  bool wouldDrop = false;
  rival.Drop(rival.transform().position() + Vec3(-2, 0, 0), 1, 0.5f, wouldDrop);
  ASSERT_TRUE(wouldDrop);
  EXPECT_EQ(Carried(rival.PartContainer()), nullptr);
  for (int i = 0; i < 27; ++i) {
    Frames(1);
    ASSERT_FALSE(AgentOf(rival).enabled());
    ASSERT_GT(rival.RunningRoutineCount(), 0u);
  }
  Seconds(0.2f);
  ASSERT_TRUE(AgentOf(rival).enabled());
  EXPECT_NE(AgentOf(rival).pathStatus(), NavPathStatus::None) << "running again";
  EXPECT_GT(Flat(AgentOf(rival).destination(), home.transform().position()), 3.0f) << "for a part, not home";
  EXPECT_FALSE(LoggedAnError(log));
}

// Knocked down while it is still sorting out delivered candidates (one a frame): when the
// check ends on a good part the agent is off, so the rival goes back to the loop head and
// sets off for that part as soon as it stands, instead of handing a destination to a
// disabled agent and standing out the stint.
TEST_F(RivalRunner, KnockedDownWhileCheckingCandidatesItSetsOffAsSoonAsItStands) {
  engine.SeedRandom(1);  // a seed whose first draw is a delivered part: the case is what follows it
  PartComponent& good = MakePart({4, 0.5f, 4});
  PartsCollector& elsewhere = MakeBase(5, {8, 0, -8});
  Frames(1);
  for (int i = 0; i < 10; ++i) elsewhere.CollectPart(MakePart({8, 0.5f, -8}).transform());
  EnemyComponent& rival = *RivalsWithBases({0}).front();
  Frames(2);
  ASSERT_EQ(rival.PartsOnFloor().size(), 11u);
  SetPhase(GS::RunningState);
  Frames(1);
  ASSERT_EQ(AgentOf(rival).pathStatus(), NavPathStatus::None) << "drew a delivered part first";
  bool wouldDrop = false;
  rival.Drop(rival.transform().position() + Vec3(2, 0, 0), 1, 0.5f, wouldDrop);
  Seconds(0.55f);
  ASSERT_TRUE(AgentOf(rival).enabled());
  Frames(2);
  EXPECT_NE(AgentOf(rival).pathStatus(), NavPathStatus::None);
  EXPECT_LT(Flat(AgentOf(rival).destination(), good.transform().position()), 0.5f);
}

// "Speed" is velocity^2 / speed^2 after all per-frame work; an agent set to stand still
// reads 0, not a division by zero.
TEST_F(RivalRunner, SpeedParameterIsTheVelocityOverTheAgentsSpeedSquared) {
  struct Case {
    float agentSpeed;
    bool sent;
    float lo, hi;
  };
  const Case cases[] = {{3.5f, false, 0.0f, 0.0f}, {3.5f, true, 0.9f, 1.05f}, {0.0f, true, 0.0f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "speed " << c.agentSpeed << (c.sent ? ", sent off" : ", standing"));
    ClearRun();
    SetPhase(GS::Start);  // the cycle waits: the test steers
    EnemyComponent& rival = MakeRival();
    AgentOf(rival).SetSpeed(c.agentSpeed);
    Frames(2);
    if (c.sent) AgentOf(rival).SetDestination({0, 0, 8});
    Seconds(1.5f);
    const float speed = AnimatorOf(rival).GetFloat("Speed");
    EXPECT_GE(speed, c.lo);
    EXPECT_LE(speed, c.hi);
  }
}

}  // namespace
