/*
 * Runs the autoplay bot on a prepared board, once per layout, and checks that it fills the five
 * joints by dragging and that the battle then begins. A layout gives the loose parts and the
 * joints already taken, together five parts for five joints. The test places them, sends the
 * camera on its flight, starts the bot and steps frames until the phase changes. Afterwards it
 * looks at the joints, the recorded slots and the pointer.
 */
#include "engine/core/SceneObject.h"
#include "game/autoplay/Autoplay.h"
#include "game/autoplay/BoardPilot.h"
#include "tests/game/construction/board/BoardFixture.h"

using namespace board_test;

namespace {

struct Layout {
  const char* name;
  std::vector<std::pair<KindOf, Vec3>> loose;  // board space
  std::vector<int> filledJoints;               // joints holding a part before the bot starts
};
void PrintTo(const Layout& l, std::ostream* os) { *os << l.name; }

class BoardPilotTest : public BoardTest, public ::testing::WithParamInterface<Layout> {};

TEST_P(BoardPilotTest, TheBotFillsEveryJointThroughThePointerAndTheBattleStarts) {
  // Parenting a part straight to its joint bypasses the drag and release, so the joint is filled
  // but the board records no slot for it. The check on GetMemedParts below depends on that.
  for (int j : GetParam().filledJoints) LoosePart(KindOf::Leg, JointLocal(j)).SetParent(&Joint(j));
  for (const auto& [kind, at] : GetParam().loose) LoosePart(kind, at, 1);
  // The camera starts off in the run and flies in; the bot waits for it.
  auto& flight = camera->object().AddComponent<ConstructorCamera>();
  SetField(flight, "_offsetFromConstructor", Vec3(0, 8, 0));
  SetField(flight, "_rotation", Vec3(90, 0, 0));
  camera->transform().SetPositionAndRotation({0, 17, -17}, Euler(50, 0, 0));
  flight.MoveCameraToConstructor(kBoardAt);
  Autoplay::Begin(engine);

  // The 600 frames are a ceiling: a bot that gets stuck leaves the loop still in BuildingState and
  // fails the next check instead of hanging the test.
  for (int f = 0; f < 600 && game->CurrentGameState() == GS::BuildingState; ++f) {
    // Read before the frame is stepped, so the frame in which the flight ends must not pick a part
    // either.
    const bool flying = flight.IsFlying();
    Frames(1);
    if (flying) {
      EXPECT_FALSE(board->DraggingPart) << "nothing is picked while the camera flies in";
    }
  }
  EXPECT_EQ(game->CurrentGameState(), GS::FightingState);
  for (int j = 0; j < 5; ++j) EXPECT_EQ(Joint(j).childCount(), 1u) << "joint " << j;
  EXPECT_TRUE(BoardPilot::LooseParts(*board).empty());
  for (int j = 0; j < 5; ++j) {
    // With filledJoints {2}, joint 2 gives false and must have an empty slot, while 0, 1, 3 and 4
    // give true and must be recorded.
    const bool placedByBot =
        std::find(GetParam().filledJoints.begin(), GetParam().filledJoints.end(), j) == GetParam().filledJoints.end();
    EXPECT_EQ(board->GetMemedParts()[static_cast<std::size_t>(j)].has_value(), placedByBot) << "joint " << j;
  }
  EXPECT_FALSE(engine.System<eng::Input>().pointer().pressed) << "no finger left on the screen";
}

// The last layout has nothing but arms, so it can finish only if the bot puts arms on all five
// joints.
INSTANTIATE_TEST_SUITE_P(Layouts, BoardPilotTest,
                         ::testing::Values(
                             // Pickup spheres overlapping as on a base's shelf: a press may take a neighbour.
                             Layout{"ATightRow",
                                    {{KindOf::Head, {-1.0f, 0.5f, -1.5f}},
                                     {KindOf::Arm, {-0.5f, 0.5f, -1.5f}},
                                     {KindOf::Leg, {0.0f, 0.5f, -1.5f}},
                                     {KindOf::Arm, {0.5f, 0.5f, -1.5f}},
                                     {KindOf::Leg, {1.0f, 0.5f, -1.5f}}},
                                    {}},
                             Layout{"ScatteredWithOneJointFilled",
                                    {{KindOf::Leg, {2.0f, 0.5f, -3.0f}},
                                     {KindOf::Leg, {-2.0f, 0.5f, -2.5f}},
                                     {KindOf::Head, {0.3f, 0.5f, 2.5f}},
                                     {KindOf::Arm, {-1.2f, 0.5f, -0.5f}}},
                                    {2}},
                             Layout{"AllOfOneKind",
                                    {{KindOf::Arm, {-2.0f, 0.5f, -1.5f}},
                                     {KindOf::Arm, {-1.0f, 0.5f, -1.5f}},
                                     {KindOf::Arm, {0.0f, 0.5f, -1.5f}},
                                     {KindOf::Arm, {1.0f, 0.5f, -1.5f}},
                                     {KindOf::Arm, {2.0f, 0.5f, -1.5f}}},
                                    {}}),
                         [](const ::testing::TestParamInfo<Layout>& info) { return std::string(info.param.name); });

}  // namespace
