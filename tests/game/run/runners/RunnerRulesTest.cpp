// The rules both kinds of runner share: taking and delivering parts, the bump that knocks a
// carrying runner over, and the knock-down itself.
#include "game/run/Runner.h"

#include "tests/game/run/runners/RunnerFixture.h"

using namespace runner_test;

namespace {

enum class Kind { Player, Rival };

class RunnerRules : public RunnerTest {
 protected:
  // A runner standing on the mesh at its spawn point, in the given phase.
  Behaviour& Standing(Kind kind, GS phase, bool containerOnRoot = false) {
    Behaviour* r = nullptr;
    if (kind == Kind::Player)
      r = &MakePlayer(5.0f, containerOnRoot);
    else
      r = &MakeRival();
    Frames(2);
    SetPhase(phase);
    return *r;
  }
  static PartContainerComponent* ContainerOf(Behaviour& r) {
    return r.GetComponentInChildren<PartContainerComponent>();
  }
  static bool IsFallen(Behaviour& r) {
    if (auto* p = dynamic_cast<PlayerController*>(&r)) return p->IsFallen();
    return dynamic_cast<EnemyComponent&>(r).IsFallen();
  }
  static IDropable& Dropable(Behaviour& r) { return dynamic_cast<IDropable&>(r); }
  // Gives the runner a part from the field, as a pickup does.
  PartComponent& GiveCarried(Behaviour& r, const Vec3& from = {8, 0.5f, 8}) {
    PartComponent& part = MakePart(from);
    ContainerOf(r)->PutPartInContainer(part.transform());
    return part;
  }
  static const char* Name(Kind k) { return k == Kind::Player ? "player" : "rival"; }
};

// The player takes parts only while the run is on; a rival in any phase. The carrying spot
// may sit on the runner's root.
TEST_F(RunnerRules, PicksUpOnlyInItsPhases) {
  struct Case {
    Kind kind;
    GS phase;
    bool containerOnRoot;
    bool takes;
  };
  const Case cases[] = {
      {Kind::Player, GS::Start, false, false},         {Kind::Player, GS::RunningState, false, true},
      {Kind::Player, GS::BuildingState, false, false}, {Kind::Player, GS::RunningState, true, true},
      {Kind::Rival, GS::Start, false, true},           {Kind::Rival, GS::BuildingState, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << Name(c.kind) << " in phase " << static_cast<int>(c.phase)
                                    << (c.containerOnRoot ? ", container on the root" : ""));
    ClearRun();
    Behaviour& r = Standing(c.kind, c.phase, c.containerOnRoot);
    PartComponent& part = MakePart(r.transform().position() + Vec3(0, 0.5f, 0));
    Frames(2);
    EXPECT_EQ(Carried(ContainerOf(r)) == &part.transform(), c.takes);
    Animator& animator = AnimatorOf(r);
    EXPECT_EQ(animator.GetLayerWeight(1), c.takes ? 1.0f : 0.0f) << "the pick-up layer";
    if (c.takes) {
      EXPECT_TRUE(part.transform().IsChildOf(r.transform()));
      Seconds(0.7f);
      EXPECT_EQ(animator.GetLayerWeight(1), 0.0f) << "the pick-up is over after 0.66 s";
      EXPECT_EQ(Carried(ContainerOf(r)), &part.transform());
    }
  }
}

TEST_F(RunnerRules, APartSomeoneHoldsIsNeverTaken) {
  PlayerController& holder = MakePlayer();
  PartsCollector& base = MakeBase(0, {8, 0, -8});
  SceneObject& spawner = engine.scene().CreateObject("PartsSpawner");
  Frames(1);
  PartContainerComponent& container = *holder.PartContainer();
  const auto held = [](PartComponent& p) { return Runner::IsHeld(p.transform()); };

  EXPECT_FALSE(held(MakePart({3, 0.5f, 3}))) << "a root";
  EXPECT_FALSE(held(MakePart({3, 0.5f, 3}, &spawner.transform()))) << "lying on the field";
  PartComponent& inHand = GiveCarried(holder);
  EXPECT_TRUE(held(inHand)) << "in the hand";
  Seconds(1.0f);
  EXPECT_EQ(inHand.transform().parent(), &container.transform());
  EXPECT_TRUE(held(inHand)) << "at the carrying spot";
  EXPECT_TRUE(held(MakePart({8, 0.5f, -8}, &base.transform()))) << "in a base";
}

// Two runners entering one pickup in the same physics step: the first takes it and the part is
// already held when the second one's entry is handed out.
TEST_F(RunnerRules, TwoRunnersEnteringOnePickupInOneStepOneGetsIt) {
  EnemyComponent& a = MakeRival("A");
  EnemyComponent& b = MakeRival("B");
  Frames(2);
  AgentOf(a).Warp({-0.5f, 0, 0});
  AgentOf(b).Warp({0.5f, 0, 0});
  Frames(2);
  PartComponent& part = MakePart({0, 0.5f, 0});
  Frames(3);
  const bool aHas = Carried(a.PartContainer()) == &part.transform();
  const bool bHas = Carried(b.PartContainer()) == &part.transform();
  EXPECT_NE(aHas, bHas) << "exactly one owner";
  EnemyComponent& owner = aHas ? a : b;
  EnemyComponent& other = aHas ? b : a;
  EXPECT_EQ(Carried(other.PartContainer()), nullptr);
  EXPECT_TRUE(part.transform().IsChildOf(owner.transform()));
  EXPECT_EQ(AnimatorOf(other).GetLayerWeight(1), 0.0f) << "the other did not reach for it";
}

// A carrying runner entering a base hands its part over only when the base is its team's
// (and, for the player, only while the run is on).
TEST_F(RunnerRules, DeliversOnlyToItsOwnTeamsBase) {
  struct Case {
    Kind kind;
    GS phase;
    int baseTeam;
    bool delivers;
  };
  const Case cases[] = {
      {Kind::Player, GS::RunningState, 0, true}, {Kind::Player, GS::RunningState, 1, false},
      {Kind::Player, GS::Start, 0, false},       {Kind::Player, GS::BuildingState, 0, false},
      {Kind::Rival, GS::Start, 1, true},         {Kind::Rival, GS::Start, 0, false},
      {Kind::Rival, GS::BuildingState, 1, true}, {Kind::Rival, GS::Start, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << Name(c.kind) << " in phase " << static_cast<int>(c.phase) << " at base "
                                    << c.baseTeam);
    ClearRun();
    Behaviour& r = Standing(c.kind, c.phase);
    PartComponent& part = GiveCarried(r);
    Seconds(0.3f);
    // Set up away from the runner first, as a level's bases are before anyone arrives.
    PartsCollector& base = MakeBase(c.baseTeam, {8, 0, -8});
    Frames(1);
    base.transform().SetPosition(r.transform().position());
    Frames(2);
    EXPECT_EQ(base.GetCollectedPartsCount(), c.delivers ? 1 : 0);
    EXPECT_EQ(Carried(ContainerOf(r)) == nullptr, c.delivers);
    if (c.delivers) {
      EXPECT_EQ(part.transform().parent(), &base.transform());
    }
  }
}

TEST_F(RunnerRules, ARunnerWithoutAPartDoesNothingAtItsBase) {
  Behaviour& r = Standing(Kind::Player, GS::RunningState);
  PartsCollector& base = MakeBase(0, {8, 0, -8});
  Frames(1);
  base.transform().SetPosition(r.transform().position());
  Frames(2);
  EXPECT_EQ(base.GetCollectedPartsCount(), 0);
}

// Runners walking into each other: only a runner that carries a part falls, and of two
// carrying runners only one does (the first callback knocks, the fallen one ignores its own).
TEST_F(RunnerRules, BumpingKnocksDownOnlyCarryingRunnersAndOnlyOneOfTwo) {
  struct Case {
    bool playerCarries, rivalCarries;
  };
  for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
    SCOPED_TRACE(testing::Message() << "player carries " << c.playerCarries << ", rival carries " << c.rivalCarries);
    ClearRun();
    // In the waiting phase neither moves by itself: their agents walk them together.
    PlayerController& player = MakePlayer();
    EnemyComponent& rival = MakeRival();
    Frames(2);
    AgentOf(player).Warp({-3, 0, 0});
    AgentOf(rival).Warp({3, 0, 0});
    if (c.playerCarries) GiveCarried(player, {-8, 0.5f, 8});
    if (c.rivalCarries) GiveCarried(rival, {8, 0.5f, 8});
    Seconds(1.0f);
    LogCapture log(engine.log());
    AgentOf(player).SetDestination({3, 0, 0});
    AgentOf(rival).SetDestination({-3, 0, 0});
    bool anyFell = false;
    for (int i = 0; i < 180 && !anyFell; ++i) {
      Frames(1);
      anyFell = player.IsFallen() || rival.IsFallen();
    }
    if (!c.playerCarries && !c.rivalCarries) {
      EXPECT_FALSE(anyFell);
      EXPECT_EQ(log.Count("drop"), 1) << "the player's bump into a runner";
      continue;
    }
    ASSERT_TRUE(anyFell);
    EXPECT_NE(player.IsFallen(), rival.IsFallen()) << "exactly one falls";
    if (!c.playerCarries) {
      EXPECT_TRUE(rival.IsFallen());
    }
    if (!c.rivalCarries) {
      EXPECT_TRUE(player.IsFallen());
    }

    Behaviour& fallen = player.IsFallen() ? static_cast<Behaviour&>(player) : rival;
    Behaviour& knocker = player.IsFallen() ? static_cast<Behaviour&>(rival) : player;
    EXPECT_EQ(Carried(ContainerOf(fallen)), nullptr) << "the part is thrown";
    if (c.playerCarries && c.rivalCarries) {
      EXPECT_NE(Carried(ContainerOf(knocker)), nullptr);
    }
    EXPECT_FALSE(AgentOf(fallen).enabled());
    AgentOf(knocker).ResetPath();  // or it walks on into the landing runner and shoves it
    // Thrown two units on from where it was hit, away from the knocker (the hop has made one
    // frame of its way already).
    const Vec3 hit = fallen.transform().position();
    const Vec3 away = glm::normalize(hit - knocker.transform().position());
    const Vec3 expected = hit + 2.0f * Vec3(away.x, 0, away.z);
    Seconds(0.6f);
    EXPECT_FALSE(IsFallen(fallen)) << "up again after the 0.5 s hop";
    EXPECT_TRUE(AgentOf(fallen).enabled());
    EXPECT_LT(Flat(fallen.transform().position(), expected), 0.2f);
  }
}

// The knock-down called directly, as a car does: wouldDrop says whether the runner was up,
// and every hop ends with the runner standing where it was thrown, on the mesh.
TEST_F(RunnerRules, DropReportsWhetherTheRunnerWasStandingAndLandsItAtTheEndPoint) {
  for (Kind kind : {Kind::Player, Kind::Rival}) {
    SCOPED_TRACE(Name(kind));
    ClearRun();
    Behaviour& r = Standing(kind, GS::Start);
    PartComponent& part = GiveCarried(r);
    Seconds(0.3f);  // still in the hand
    const Vec3 feet = r.transform().position();
    bool wouldDrop = false;
    Dropable(r).Drop({2, 0, 3}, 4, 1, wouldDrop);
    EXPECT_TRUE(wouldDrop);
    EXPECT_TRUE(IsFallen(r));
    EXPECT_TRUE(AnimatorOf(r).IsTriggerSet("Fall"));
    EXPECT_EQ(part.transform().parent(), nullptr) << "thrown from the hand";
    Seconds(0.5f);
    Dropable(r).Drop({-2, 0, 4}, 1, 0.8f, wouldDrop);
    EXPECT_FALSE(wouldDrop) << "dropped again in the air";
    Seconds(0.9f);
    EXPECT_FALSE(IsFallen(r));
    EXPECT_TRUE(AgentOf(r).enabled());
    ExpectNear(r.transform().position(), {-2, 0, 4}, "stands at the last end point", 0.12f);
    EXPECT_LE(std::abs(part.transform().position().x - feet.x), 1.0f + 1e-4f);
    EXPECT_LE(std::abs(part.transform().position().z - feet.z), 1.0f + 1e-4f);
    EXPECT_NEAR(part.transform().position().y, 1.0f, 1e-4f) << "the part lands within a unit of the feet";
  }
}

// Knocked down again high in its first hop (a car hitting a runner already flying): the
// runner flies on from there to the new end point and stands up only when it lands, never
// where the first hop would have ended, in mid-air.
TEST_F(RunnerRules, ASecondKnockDownInTheAirReplacesTheHopAndOnlyItsLandingStandsTheRunnerUp) {
  for (Kind kind : {Kind::Player, Kind::Rival}) {
    SCOPED_TRACE(Name(kind));
    ClearRun();
    Behaviour& r = Standing(kind, GS::RunningState);
    const float ground = r.transform().position().y;
    bool wouldDrop = false;
    Dropable(r).Drop({3, 0, 0}, 4, 1, wouldDrop);
    Seconds(0.5f);
    ASSERT_GT(r.transform().position().y, ground + 3.0f) << "at the top of the first hop";
    Dropable(r).Drop({-3, 0, 3}, 4, 1, wouldDrop);
    EXPECT_FALSE(wouldDrop);
    int standUps = 0;
    bool wasFallen = true;
    for (int frame = 0; frame < 70; ++frame) {
      Frames(1);
      if (!IsFallen(r)) {
        EXPECT_LT(r.transform().position().y - ground, 0.2f) << "standing in the air, frame " << frame;
        EXPECT_TRUE(AgentOf(r).enabled());
      } else {
        EXPECT_FALSE(AgentOf(r).enabled()) << "frame " << frame;
      }
      if (wasFallen && !IsFallen(r)) ++standUps;
      wasFallen = IsFallen(r);
    }
    EXPECT_EQ(standUps, 1);
    EXPECT_FALSE(IsFallen(r));
    ExpectNear(r.transform().position(), {-3, 0, 3}, "stands where the last hop ends", 0.12f);
  }
}

// A runner taken off its object in mid-hop is never stood up: the hop flies on with the
// object, and its landing finds no runner to write to and leaves the agent off.
TEST_F(RunnerRules, ARunnerRemovedInMidHopIsNeverStoodUp) {
  for (Kind kind : {Kind::Player, Kind::Rival}) {
    SCOPED_TRACE(Name(kind));
    ClearRun();
    Behaviour& r = Standing(kind, GS::RunningState);
    NavAgent& agent = AgentOf(r);
    bool wouldDrop = false;
    Dropable(r).Drop({3, 0, 0}, 1, 0.5f, wouldDrop);
    Seconds(0.2f);
    engine.scene().DestroyNow(r);
    Seconds(0.6f);
    EXPECT_FALSE(agent.enabled());
  }
}

// An end point past the field's edge comes back onto the mesh before the hop starts: the
// runner never flies out over the edge, lands on the mesh and runs again; a point on the mesh
// is kept.
TEST_F(RunnerRules, AKnockEndPointOffTheMeshIsSnappedOntoIt) {
  struct Case {
    Vec3 end;
    Vec3 lands;
  };
  const Case cases[] = {
      {{13, 0, 2}, {10, 0, 2}},  // past the edge at x = 10: the nearest mesh point
      {{-3, 0, -14}, {-3, 0, -10}},
      {{4, 0, 4}, {4, 0, 4}},  // on the mesh: as given
  };
  PlayerController& p = MakePlayer();
  Frames(2);
  SetPhase(GS::RunningState);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "end " << c.end.x << ", " << c.end.z);
    AgentOf(p).Warp({0, 0, 0});
    Frames(1);
    bool wouldDrop = false;
    p.Drop(c.end, 1, 0.5f, wouldDrop);
    float widest = 0.0f;
    for (int i = 0; i < 36; ++i) {
      Frames(1);
      const Vec3 at = p.transform().position();
      widest = std::max({widest, std::abs(at.x), std::abs(at.z)});
    }
    EXPECT_LE(widest, 10.0f) << "never over the edge";
    ASSERT_FALSE(p.IsFallen());
    EXPECT_LT(Flat(p.transform().position(), c.lands), 0.6f) << "the mesh keeps an agent's radius from its edge";
    EXPECT_TRUE(AgentOf(p).isOnMesh());
    const Vec3 landed = p.transform().position();
    Stick({-c.end.x, -c.end.z}, 20);
    EXPECT_GT(Flat(p.transform().position(), landed), 0.5f) << "runs again";
  }
}

// A part thrown from a runner at the field's edge would come down off the mesh about half
// the time, where no runner could ever fetch it: it lands on the mesh's edge instead, and a
// throw that stays on the mesh lands where it was thrown.
TEST_F(RunnerRules, APartThrownOffTheMeshLandsOnIt) {
  PlayerController& p = MakePlayer();
  Frames(2);  // before the run: the player does not take the part back as it lands
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(testing::Message() << "throw " << i);
    AgentOf(p).Warp({9.6f, 0, 0});
    Frames(1);
    PartComponent& part = GiveCarried(p);
    Seconds(0.6f);  // over the head
    bool wouldDrop = false;
    p.Drop({9.6f, 0, 0}, 1, 0.5f, wouldDrop);
    EXPECT_TRUE(wouldDrop);
    EXPECT_EQ(part.transform().parent(), nullptr) << "thrown from the hand";
    Seconds(1.1f);  // the part's one-second hop
    const Vec3 at = part.transform().position();
    EXPECT_LE(at.x, 10.0f + 1e-3f) << "not past the edge";
    EXPECT_LE(std::abs(at.z), 1.0f + 1e-3f);
    EXPECT_NEAR(at.y, 1.0f, 1e-4f);
    NavHit ground;
    ASSERT_TRUE(engine.scene().Module<NavWorld>().SamplePosition(at, 2.0f, ground));
    EXPECT_LT(Flat(ground.position, at), 1e-3f) << "over the mesh";
    part.transform().SetParent(nullptr, true);
    part.transform().SetPosition({-8, 0.5f, -8 + 0.3f * static_cast<float>(i)});
  }
  const Vec3 onMesh{2, 1, 3};
  EXPECT_EQ(Runner::PartLandingPoint(engine.scene(), onMesh), onMesh);
}

TEST_F(RunnerRules, AKnockTowardsItsOwnFeetKeepsTheRunnersFacing) {
  EnemyComponent& r = MakeRival();
  Frames(2);
  const Quat facing = Euler(0, 70, 0);
  r.transform().SetRotation(facing);
  NavHit feet;
  ASSERT_TRUE(engine.scene().Module<NavWorld>().SamplePosition(r.transform().position(), 1.0f, feet));
  AgentOf(r).Warp(feet.position);
  Frames(1);
  bool wouldDrop = false;
  r.Drop(r.transform().position(), 1, 0.5f, wouldDrop);
  EXPECT_TRUE(SameRotation(r.transform().rotation(), facing));
  r.Drop({5, 0, 0}, 1, 0.5f, wouldDrop);
  EXPECT_GT(r.transform().forward().x, 0.5f) << "a real direction turns it";
}

// Juice only: a knock-down that involves the player shakes the view briefly and a little,
// and the camera itself stays where the game put it.
TEST_F(RunnerRules, KnockingThePlayerDownShakesTheViewBrieflyAndLightly) {
  PlayerController& p = MakePlayer();
  Frames(2);
  const Vec3 cameraAt = camera->transform().position();
  EXPECT_EQ(camera->ShakeOffset(), Vec3(0.0f));
  bool wouldDrop = false;
  p.Drop({3, 0, 0}, 1, 0.5f, wouldDrop);
  float strongest = 0.0f;
  for (int i = 0; i < 10; ++i) {
    strongest = std::max(strongest, glm::length(camera->ShakeOffset()));
    Frames(1);
  }
  EXPECT_GT(strongest, 0.0f);
  EXPECT_LE(strongest, 0.15f);
  EXPECT_EQ(camera->ShakeOffset(), Vec3(0.0f)) << "over within 0.12 s";
  ExpectNear(camera->transform().position(), cameraAt);
}

}  // namespace

namespace {

// Juice only: the hand pops once as it takes a part, and a part that leaves the hand during
// the pop (knocked off, delivered) keeps the size it had on the field.
TEST_F(RunnerRules, ThePickUpPopLeavesNoTraceOnTheHandOrThePart) {
  for (bool delivered : {false, true}) {
    SCOPED_TRACE(delivered ? "delivered mid-pop" : "knocked down mid-pop");
    ClearRun();
    PlayerController& p = MakePlayer();
    PartsCollector& base = MakeBase(0, {8, 0, -8});
    Frames(2);
    SetPhase(GS::RunningState);
    PartComponent& part = MakePart(p.transform().position() + Vec3(0, 0.5f, 0));
    const Vec3 fieldScale = part.transform().lossyScale();
    Frames(2);
    Transform* hand = part.transform().parent();
    ASSERT_NE(hand, nullptr);
    EXPECT_GT(hand->localScale().x, 1.0f) << "popping";
    if (delivered) {
      base.transform().SetPosition(p.transform().position());
      Frames(1);
      ASSERT_EQ(part.transform().parent(), &base.transform());
    } else {
      bool wouldDrop = false;
      p.Drop({3, 0, 0}, 1, 0.5f, wouldDrop);
      ASSERT_EQ(part.transform().parent(), nullptr);
    }
    ExpectNear(hand->localScale(), Vec3(1.0f), "the hand");
    ExpectNear(part.transform().lossyScale(), fieldScale, "the part");
  }
}

}  // namespace
