/*
 * Tests how the field gets its parts and boxes: the grid positions, the odds of each kind, the
 * random order of a normal level, the placed parts of a tutorial, and the scattered boxes. The
 * position and kind rules are static functions and are checked on their own first. The level test
 * then uses them to predict what a woken spawner creates. That prediction holds only while the
 * spawner makes its random draws in the same order as the test does.
 */
#include <stdexcept>
#include <vector>

#include "engine/core/Random.h"
#include "engine/ui/Image.h"
#include "game/run/PartsCollector.h"
#include "game/run/PartsSpawner.h"
#include "tests/game/run/parts/PartsFixture.h"

using namespace parts_test;
using Kind = PartsSpawner::Kind;

namespace {

// Which child of a part shows, or -1 for none; -2 when more than one does.
int ShownVariant(const Transform& part) {
  int shown = -1;
  // The glow is skipped because it is an active child as well and would count as a second variant.
  // Once the result is -2 it stays there, however many more children are active.
  for (std::size_t i = 0; i < part.childCount(); ++i)
    if (part.GetChild(i).object().activeSelf() && part.GetChild(i).name() != "Glow")
      shown = shown == -1 ? static_cast<int>(i) : -2;
  return shown;
}

class PartsSpawnerTest : public PartsTest {
 protected:
  // A spawner moved and turned away from the world's axes, which must not shift the grid.
  PartsSpawner& MakeSpawner(Vec2 scale, bool wake = true) {
    // The spawner stays dormant until its templates and scale are set, as it needs them as soon as
    // it starts. Passing false for wake leaves it dormant, so a test can call it by hand.
    SceneObject& o = engine.scene().CreateDormant("PartsSpawner");
    o.transform().SetPositionAndRotation({10, 2, -5}, Euler(0, 90, 0));
    auto& s = o.AddComponent<PartsSpawner>();
    SetField(s, "_head", TemplateRef(std::make_shared<PartTemplate>(KindOf::Head)));
    SetField(s, "_arm", TemplateRef(std::make_shared<PartTemplate>(KindOf::Arm)));
    SetField(s, "_leg", TemplateRef(std::make_shared<PartTemplate>(KindOf::Leg)));
    SetField(s, "_positionScale", scale);
    if (wake) engine.scene().Wake(o);
    return s;
  }
};

TEST_F(PartsSpawnerTest, TheFieldGridIsTwoRowsOfFiveAndFourInBetweenAtHalfAUnitUp) {
  // With a scale of 1.5 by 2, the columns are two scale units apart (3) and the rows lie at 0, -2
  // and -3 units (0, -4, -6). The last row is shifted by half a column, so its four parts sit
  // between the five.
  const std::array<Vec3, 14> expected = {{{-6, 0.5f, 0},
                                          {-3, 0.5f, 0},
                                          {0, 0.5f, 0},
                                          {3, 0.5f, 0},
                                          {6, 0.5f, 0},
                                          {-6, 0.5f, -4},
                                          {-3, 0.5f, -4},
                                          {0, 0.5f, -4},
                                          {3, 0.5f, -4},
                                          {6, 0.5f, -4},
                                          {-4.5f, 0.5f, -6},
                                          {-1.5f, 0.5f, -6},
                                          {1.5f, 0.5f, -6},
                                          {4.5f, 0.5f, -6}}};
  EXPECT_EQ(PartsSpawner::FieldPositions({1.5f, 2.0f}), expected);
  // A zero scale collapses the grid onto one point, but the height stays 0.5, as the scale does
  // not touch it.
  for (const Vec3& p : PartsSpawner::FieldPositions({0.0f, 0.0f})) EXPECT_EQ(p, Vec3(0, 0.5f, 0));
}

TEST_F(PartsSpawnerTest, ADrawOfZeroToNinetyNinePicksAQuarterHeadsAnEighthArmsAndTheRestLegs) {
  // The pairs sit on both sides of each limit: heads are 0 to 24, arms 25 to 37, legs 38 to 99.
  const std::pair<int, Kind> draws[] = {{0, Kind::Head}, {24, Kind::Head}, {25, Kind::Arm},
                                        {37, Kind::Arm}, {38, Kind::Leg},  {99, Kind::Leg}};
  for (auto [r, kind] : draws) EXPECT_EQ(PartsSpawner::KindForDraw(r), kind) << r;
  int counts[3] = {};
  // Going through all hundred draws gives exact shares, 25 + 13 + 62 = 100, with no sampling. The
  // kind's enum value is the index into counts.
  for (int r = 0; r < 100; ++r) ++counts[static_cast<int>(PartsSpawner::KindForDraw(r))];
  EXPECT_EQ(counts[0], 25);
  EXPECT_EQ(counts[1], 13);
  EXPECT_EQ(counts[2], 62);
}

TEST_F(PartsSpawnerTest, ALevelStartsWithFourteenRandomPickablePartsOnTheGridUnderTheSpawner) {
  MakeController(GS::Start);
  engine.SeedRandom(77);
  // The draws the spawner makes, in its order: the kind, then the part's variant.
  std::vector<std::pair<Kind, int>> expected;
  // Kind and variant alternate in one random sequence. A single extra or missing draw in the
  // spawner would shift everything after it, so changing its draw order means changing this loop
  // too.
  for (int i = 0; i < 14; ++i) {
    const Kind k = PartsSpawner::KindForDraw(engine.random().Range(0, 100));
    expected.emplace_back(k, engine.random().Range(0, 3));
  }
  // Seeding again rewinds the generator, so the spawner meets the same numbers that were just used
  // for the prediction.
  engine.SeedRandom(77);
  PartsSpawner& spawner = MakeSpawner({1.5f, 2.0f});
  Frames(2);

  const auto grid = PartsSpawner::FieldPositions({1.5f, 2.0f});
  ASSERT_EQ(spawner.transform().childCount(), 14u);
  for (std::size_t i = 0; i < 14; ++i) {
    SCOPED_TRACE(i);
    const Transform& part = spawner.transform().GetChild(i);
    // The grid is compared in world space, although the parts are children of a spawner that is
    // moved and turned.
    ExpectNear(part.position(), grid[i], "world grid position");
    EXPECT_TRUE(SameRotation(part.rotation(), kIdentity));
    EXPECT_EQ(part.localScale(), Vec3(0.75f));
    EXPECT_TRUE(part.GetComponent<PartComponent>()->IsPickable());
    const Kind kind = part.GetComponent<HeadComponent>()  ? Kind::Head
                      : part.GetComponent<ArmComponent>() ? Kind::Arm
                                                          : Kind::Leg;
    EXPECT_EQ(kind, expected[i].first);
    EXPECT_EQ(ShownVariant(part), expected[i].second);
  }
  Transform* extra = nullptr;
  // A single spawn hands the new part back through the reference argument and puts it under the
  // spawner like the rest.
  spawner.SpawnRandomPart({1, 0.5f, 1}, extra);
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(extra->parent(), &spawner.transform());
}

TEST_F(PartsSpawnerTest, TheTutorialSpawnsNothingAndGivesItsPlacedPartsAVariantArmsFirst) {
  MakeController(GS::Start, true);
  // Placed by hand: one with two kinds, a head, one with no kind, one on the player's base.
  PartTemplate armAndLeg(KindOf::Arm, 3, "ArmAndLeg"), head(KindOf::Head), plain(KindOf::None), onBase(KindOf::Leg);
  SceneObject& level = engine.scene().CreateDormant("Level");
  Transform& both = armAndLeg.Build(engine.scene(), &level.transform()).transform();
  // The template gives this part an arm, and the leg is added afterwards, so two kinds compete for
  // the same mesh children.
  both.object().AddComponent<LegComponent>();
  Transform& headPart = head.Build(engine.scene(), &level.transform()).transform();
  Transform& kindless = plain.Build(engine.scene(), &level.transform()).transform();
  SceneObject& baseObject = engine.scene().CreateDormant("Base", &level.transform());
  auto& base = baseObject.AddComponent<PartsCollector>();
  SetField(base, "_progressImage",
           Ref<Image>(engine.scene().CreateDormant("Bar", &baseObject.transform()).AddComponent<Image>()));
  Transform& baseLeg = onBase.Build(engine.scene(), &baseObject.transform()).transform();
  // The placed parts are awake before the spawner starts, so it can find them in the scene.
  engine.scene().Wake(level);
  PartsSpawner& spawner = MakeSpawner({1, 1});
  Frames(2);

  EXPECT_EQ(spawner.transform().childCount(), 0u);
  // A mesh index of -1 means that no variant has been chosen yet.
  EXPECT_NE(both.GetComponent<ArmComponent>()->MeshIndex(), -1);
  EXPECT_EQ(both.GetComponent<LegComponent>()->MeshIndex(), -1) << "only the first kind found is set up";
  EXPECT_GE(ShownVariant(both), 0);
  EXPECT_GE(ShownVariant(headPart), 0);
  EXPECT_GE(ShownVariant(baseLeg), 0);
  EXPECT_EQ(ShownVariant(kindless), -1) << "a part without a kind is left alone";
  EXPECT_TRUE(headPart.GetComponent<PartComponent>()->IsPickable());
  // The leg on the base gets its look like any other placed part, but it already belongs to the
  // base and cannot be picked up.
  EXPECT_FALSE(baseLeg.GetComponent<PartComponent>()->IsPickable());
}

TEST_F(PartsSpawnerTest, BoxesScatterOverTheFieldAndAMissingBoxTemplateIsNamed) {
  // The spawner is never woken, so it spawns no parts of its own and the fourteen children counted
  // below are all boxes.
  PartsSpawner& spawner = MakeSpawner({1, 1}, false);
  EXPECT_THROW(
      {
        try {
          spawner.SpawnBoxes();
        } catch (const std::runtime_error& e) {
          EXPECT_NE(std::string(e.what()).find("PartsSpawner._box"), std::string::npos) << e.what();
          // The inner catch looks at the message, and throwing again lets EXPECT_THROW still see
          // the exception's type.
          throw;
        }
      },
      std::runtime_error);
  // Any template will do as a box. This one has no kind and no variants.
  SetField(spawner, "_box", TemplateRef(std::make_shared<PartTemplate>(KindOf::None, 0, "Box")));
  spawner.SpawnBoxes();
  ASSERT_EQ(spawner.transform().childCount(), 14u);
  for (Transform* box : spawner.transform().children()) {
    const Vec3 p = box->position();
    // The positions are random, so only their limits are checked: x within 8 and z within 3 of the
    // world's origin, not of the spawner at {10, 2, -5}.
    EXPECT_TRUE(p.x >= -8 && p.x <= 8 && p.z >= -3 && p.z <= 3) << p.x << ", " << p.z;
    EXPECT_NEAR(p.y, 0.5f, 1e-5f);
    // A pitch of -90 degrees points forward straight up whatever the yaw is, so the random yaw
    // needs no check of its own.
    EXPECT_NEAR(box->forward().y, 1.0f, 1e-4f) << "stood up by Euler(-90, yaw, 0)";
  }
}

}  // namespace
