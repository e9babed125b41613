/*
 * Tests a base that collects parts: where they are laid out, what its bar, count text, blast and
 * sounds show, and when it ends the run. MakeBase creates the base dormant, the test finishes its
 * setup and then wakes it, so the first frame already sees every field and child. Parts arrive
 * through Deliver, and results are read after enough frames for the animations to finish. Five
 * parts make a base full, but further ones are still accepted and counted.
 */
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/run/PartsCollector.h"
#include "game/sound/SoundNames.h"
#include "tests/game/run/parts/PartsFixture.h"

using namespace parts_test;

namespace {

class PartsCollectorTest : public PartsTest {
 protected:
  // A base with a progress bar starting at `fill` and a blast effect list holding one
  // empty entry before the real one.
  PartsCollector& MakeBase(int team, float fill = 0.7f) {
    // A dormant object lets the private fields be set before the base starts. Callers must wake
    // root themselves.
    SceneObject& o = engine.scene().CreateDormant("Base" + std::to_string(team));
    o.transform().SetPositionAndRotation({4, 0, -6}, Euler(0, 90, 0));
    bar = &engine.scene().CreateDormant("Bar", &o.transform()).AddComponent<Image>();
    bar->SetFillAmount(fill);
    blast = &engine.scene().CreateDormant("Blast", &o.transform()).AddComponent<ParticleEffect>();
    blast->playOnAwake = false;
    auto& base = o.AddComponent<PartsCollector>();
    SetField(base, "_teamIndex", team);
    SetField(base, "_progressImage", Ref<Image>(bar));
    // The empty entry comes first, so a base that stopped at it would never play the real blast.
    SetField(base, "_blastParticles", std::vector<Ref<ParticleEffect>>{nullptr, blast});
    root = &o;
    return base;
  }
  // Delivered from inside a hook, as a runner's trigger does: an error in the phase action
  // the delivery runs is logged against it and ends only that call.
  void Deliver(PartsCollector& base, Transform& part) {
    Engine::Guard(base, "test delivery", [&] { base.CollectPart(part); });
  }

  // These three belong to the base made last. A test that builds several must finish with one
  // before it makes the next.
  Image* bar = nullptr;
  ParticleEffect* blast = nullptr;
  SceneObject* root = nullptr;
};

TEST_F(PartsCollectorTest, TheRowIsCentredOnTheBaseWithTheGivenSpacing) {
  // Slot x is (i - (n - 1) / 2) * spacing. For the first of four that is (0 - 1.5) * 0.66 = -0.99,
  // and an odd row has its middle part at 0.
  const std::vector<std::vector<float>> rows = {
      {0.0f}, {-0.33f, 0.33f}, {-0.66f, 0.0f, 0.66f}, {-0.99f, -0.33f, 0.33f, 0.99f}};
  for (int n = 1; n <= 4; ++n)
    for (int i = 0; i < n; ++i) {
      const Vec3 slot = PartsCollector::SlotPosition(i, n, 0.66f);
      EXPECT_NEAR(slot.x, rows[n - 1][i], 1e-5f) << "part " << i << " of " << n;
      EXPECT_EQ(slot.y, 0.5f);
      EXPECT_EQ(slot.z, 1.5f);
    }
  EXPECT_NEAR(PartsCollector::SlotPosition(1, 2, 2.0f).x, 1.0f, 1e-6f)
      << "two parts sit at half the spacing either side";
}

TEST_F(PartsCollectorTest, EachDeliveryBlastsAndLaysTheWholeRowOutAgainUpright) {
  MakeController(GS::RunningState);
  PartsCollector& base = MakeBase(1);
  engine.scene().Wake(*root);
  Frames(1);
  EXPECT_FALSE(blast->isPlaying()) << "a normal level's base does nothing before its first delivery";
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.7f) << "the bar keeps the scene's fill until then";

  std::vector<Transform*> parts;
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    // Each part starts at another place, so reaching its slot proves that it was moved there.
    parts.push_back(&MakePart(KindOf::Leg, {-3.0f * n, 2, 1}).transform());
    // Clearing the last blast first makes the check below speak for this delivery alone.
    blast->Clear();
    Deliver(base, *parts.back());
    EXPECT_EQ(parts.back()->parent(), &base.transform());
    EXPECT_TRUE(blast->isPlaying());
    Seconds(0.55f);
    // The whole row is checked, not just the new part, since each arrival shifts the others: the
    // first part goes from x = 0 to -0.33 when the second one comes.
    for (int i = 0; i < n; ++i) {
      ExpectNear(parts[i]->localPosition(), PartsCollector::SlotPosition(i, n, 0.66f), "slot " + std::to_string(i));
      // This is the world rotation. The base itself is turned by 90 degrees, so a row lined up
      // with the base instead of the world would fail here.
      EXPECT_TRUE(SameRotation(parts[i]->rotation(), Euler(-90, 180, 0))) << "slot " << i;
    }
    // Five parts fill the bar, so each one is worth 0.2.
    EXPECT_NEAR(bar->fillAmount(), 0.2f * n, 1e-5f);
  }
}

TEST_F(PartsCollectorTest, OnlyThePlayersBaseEndsTheRunAndOnlyAtExactlyFiveParts) {
  struct Case {
    int team;
    std::vector<GS> phaseAfter;  // after deliveries 1..7
  };
  const GS R = GS::RunningState, B = GS::BuildingState;
  const Case cases[] = {
      {0, {R, R, R, R, B, B, B}},
      {1, {R, R, R, R, R, R, R}},
      {2, {R, R, R, R, R, R, R}},
  };
  // The bar stops at 1 from the fifth part on, while the count below goes on to 7.
  const std::vector<float> fill = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.0f, 1.0f};
  GameController& gc = MakeController(GS::RunningState);
  for (const Case& c : cases) {
    SCOPED_TRACE("team " + std::to_string(c.team));
    // The player's case leaves the game in BuildingState, and without going back to the run the
    // rivals' cases would start in the wrong phase.
    gc.SetGameState(GS::RunningState);
    PartsCollector& base = MakeBase(c.team);
    engine.scene().Wake(*root);
    Frames(1);
    for (std::size_t d = 0; d < c.phaseAfter.size(); ++d) {
      Deliver(base, MakePart().transform());
      EXPECT_EQ(gc.CurrentGameState(), c.phaseAfter[d]) << "after delivery " << d + 1;
      Seconds(0.3f);
      EXPECT_NEAR(bar->fillAmount(), fill[d], 1e-5f) << "after delivery " << d + 1;
    }
    EXPECT_EQ(base.GetCollectedPartsCount(), 7);
  }
}

TEST_F(PartsCollectorTest, ATutorialBaseStartsWithItsPlacedPartsLaidOutAndEndsTheRunOnTheRest) {
  struct Case {
    bool tutorial;
    int collectedAtStart;
    float fillAtStart;
    bool blastAtStart;
  };
  GameController& gc = MakeController(GS::Start);
  for (const Case& c : {Case{false, 0, 0.7f, false}, Case{true, 2, 0.4f, true}}) {
    SCOPED_TRACE(c.tutorial ? "tutorial" : "normal level");
    // This has to be set before the wake, because the base decides in its first frame whether to
    // count the parts placed under it.
    gc.IsTutorial = c.tutorial;
    PartsCollector& base = MakeBase(0);
    PartTemplate arm(KindOf::Arm), head(KindOf::Head);
    Transform& first = arm.Build(engine.scene(), &root->transform()).transform();
    // The second part is nested one level deeper, so a search among direct children alone would
    // miss it.
    SceneObject& shelf = engine.scene().CreateDormant("Shelf", &root->transform());
    Transform& second = head.Build(engine.scene(), &shelf.transform()).transform();
    engine.scene().Wake(*root);
    Frames(1);

    EXPECT_EQ(base.GetCollectedPartsCount(), c.collectedAtStart);
    // Two of five parts give 0.4 after a single frame. A normal level keeps the scene's 0.7.
    EXPECT_NEAR(bar->fillAmount(), c.fillAtStart, 1e-6f) << "set at once, not animated";
    EXPECT_EQ(blast->isPlaying(), c.blastAtStart);
    for (Transform* t : {&first, &second})
      EXPECT_FALSE(t->GetComponent<PartComponent>()->IsPickable()) << "a base's part is taken";
    if (!c.tutorial) continue;
    Seconds(0.55f);
    ExpectNear(first.localPosition(), PartsCollector::SlotPosition(0, 2, 0.66f),
               "placed parts laid out in hierarchy order");
    // Measured in the base's space, the check holds whether the part hangs on the shelf or on the
    // base.
    ExpectNear(root->transform().InverseTransformPoint(second.position()), PartsCollector::SlotPosition(1, 2, 0.66f));

    gc.SetGameState(GS::RunningState);
    // The phase is checked before each delivery, so the run still goes on with four parts. The
    // third delivery makes 2 + 3 = 5 and ends it.
    for (int d = 0; d < 3; ++d) {
      EXPECT_EQ(gc.CurrentGameState(), GS::RunningState);
      Deliver(base, MakePart().transform());
    }
    EXPECT_EQ(gc.CurrentGameState(), GS::BuildingState) << "five parts with the two placed";
  }
}

}  // namespace

TEST_F(PartsCollectorTest, TheBarSwellsOnEachDeliveryAndSettlesBackToItsOwnSize) {
  MakeController(GS::RunningState);
  PartsCollector& base = MakeBase(1);
  // A size other than 1 tells a bar that returns to its own scale from one that is reset to 1.
  bar->transform().SetLocalScale(Vec3(0.8f));
  engine.scene().Wake(*root);
  Frames(1);
  float largest = 0.0f;
  for (int d = 0; d < 3; ++d) {  // quick deliveries: a pop may not build on the last one
    Deliver(base, MakePart(KindOf::Head, {2.0f * d, 1, 1}).transform());
    // Six frames are 0.1 s, so the next delivery comes soon after the last pop began.
    for (int f = 0; f < 6; ++f) {
      Frames(1);
      largest = std::max(largest, bar->transform().localScale().x);
    }
  }
  // The peak has to lie between 0.88 and 0.96. Two stacked pops of a tenth each would already
  // reach 0.8 * 1.21 = 0.968.
  EXPECT_GT(largest, 0.8f * 1.1f) << "each delivery is seen on the bar";
  EXPECT_LT(largest, 0.8f * 1.2f) << "quick deliveries do not stack their pops";
  Seconds(0.5f);
  ExpectNear(bar->transform().localScale(), Vec3(0.8f), "the bar ends at its scene size");
}

// The bar reads as a count, and a full base is heard as whose it is: the fanfare is the
// player's, a rival's full base sounds like bad news instead.
TEST_F(PartsCollectorTest, TheBarCountsItsPartsAndOnlyThePlayersFullBasePlaysTheFanfare) {
  struct Case {
    int team;
    const char* fifth;  // the sound of the fifth delivery
  };
  const Case cases[] = {{0, sounds::kBaseComplete}, {1, sounds::kRivalBaseComplete}};
  // The sixth entry stays at 5/5, since the text does not count past a full base.
  const std::vector<std::string> counts = {"1/5", "2/5", "3/5", "4/5", "5/5", "5/5"};
  // The process id keeps test runs at the same time from writing to one file.
  const std::filesystem::path log =
      std::filesystem::temp_directory_path() / ("sr-base-sounds-" + std::to_string(::getpid()));
  Audio& audio = engine.System<eng::Audio>();
  // The clips are a few silent samples, because the test reads the sound log and needs nothing
  // audible.
  for (const char* name : {sounds::kPartDeliver, sounds::kBaseComplete, sounds::kRivalBaseComplete})
    audio.AddClip(name, SoundClip{std::vector<float>(8, 0.0f), false});
  std::string error;
  ASSERT_TRUE(audio.OpenLog(log.string(), error)) << error;
  GameController& gc = MakeController(GS::RunningState);
  for (const Case& c : cases) {
    SCOPED_TRACE("team " + std::to_string(c.team));
    gc.SetGameState(GS::RunningState);
    PartsCollector& base = MakeBase(c.team);
    Text& count = root->AddComponent<Text>();
    SetField(base, "_countText", Ref<Text>(&count));
    engine.scene().Wake(*root);
    Frames(1);
    EXPECT_EQ(count.text(), "0/5");
    for (std::size_t d = 0; d < counts.size(); ++d) {
      Deliver(base, MakePart().transform());
      EXPECT_EQ(count.text(), counts[d]) << "after delivery " << d + 1;
    }
  }
  ASSERT_TRUE(audio.OpenLog((log.string() + ".next"), error)) << error;  // closes the first
  std::ifstream in(log);
  std::vector<std::string> heard;
  // The sound's name is the last word of a log line. Without a space, rfind gives npos, and adding
  // 1 wraps to 0, which keeps the whole line.
  for (std::string line; std::getline(in, line);) heard.push_back(line.substr(line.rfind(' ') + 1));
  // Two bases with six deliveries each make twelve lines, so every delivery must log exactly one
  // sound.
  ASSERT_EQ(heard.size(), 2 * counts.size());
  // The log holds the player's six sounds and then the rival's, so the rival's fifth is at 1 * 6 +
  // 4 = 10. The sixth delivery to a full base goes back to the ordinary sound.
  for (std::size_t t = 0; t < 2; ++t)
    for (std::size_t d = 0; d < counts.size(); ++d)
      EXPECT_EQ(heard[t * counts.size() + d], d == 4 ? cases[t].fifth : sounds::kPartDeliver)
          << "team " << cases[t].team << ", delivery " << d + 1;
  std::filesystem::remove(log);
  std::filesystem::remove(log.string() + ".next");
}
