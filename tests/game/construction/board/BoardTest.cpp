/*
 * Drives the board with simulated presses, drags and releases and checks what happens to loose
 * parts, joint markers, recorded slots and the game phase. The usual path is LoosePart to put a
 * part down, then Press, DragTo and Release, or DragAndDrop for the whole gesture, then Seconds to
 * let a snap or slide finish. A release near an empty joint parents the part at once, but the
 * battle waits for the last snap to end. BoardCompletionTest adds slow filling of joints for the
 * tests of the battle's start, and the last two tests cover the camera's flight.
 */
#include <optional>

#include "tests/game/construction/board/BoardFixture.h"

using namespace board_test;

namespace {

const std::vector<bool> kNone(5, false);

TEST_F(BoardTest, APressOnALoosePartPicksItAndShowsOnlyTheEmptyJointsMarkers) {
  // SetParent fills joint 1 without a drag. A joint counts as taken by having a part under it, so
  // its marker must stay hidden while the other four show.
  LoosePart(KindOf::Leg, JointLocal(1) - Vec3(0, 0.1f, 0)).SetParent(&Joint(1));  // a joint already holding a part
  Transform& arm = LoosePart(KindOf::Arm, {0, 0.5f, -1.5f});
  EXPECT_EQ(Markers(), kNone) << "hidden from the first activation";

  Press(arm.position());
  EXPECT_EQ(board->DraggingPart.Get(), &arm);
  EXPECT_EQ(Markers(), (std::vector<bool>{true, false, true, true, true}));
  EXPECT_NEAR(arm.position().y, kJointHeight, 1e-3f) << "the press moves it onto the surface under the finger at once";
}

TEST_F(BoardTest, TheDraggedPartFollowsTheFingerOverTheDragSurfaceAndStaysWhenTheFingerLeavesIt) {
  Transform& arm = LoosePart(KindOf::Arm, {0, 0.5f, -1.5f});
  Press(arm.position());
  const Vec3 over = kBoardAt + Vec3(1.2f, kJointHeight, -0.4f);
  DragTo(over);
  ExpectNear(arm.position(), over, "its origin goes to the surface point under the finger", 1e-3f);
  DragTo(kBoardAt + Vec3(30, 0, 0));  // off the surface: the ray finds nothing
  ExpectNear(arm.position(), over, "", 1e-3f);

  Release(kBoardAt + Vec3(30, 0, 0));
  EXPECT_EQ(arm.parent(), &board->transform()) << "a release off the surface leaves it loose where it was";
  EXPECT_FALSE(board->DraggingPart);
  EXPECT_EQ(Markers(), kNone);
  // Half a second is longer than the slide home after a missed joint (0.33 s), so a slide started
  // by mistake would show by now.
  Seconds(0.5f);
  ExpectNear(arm.position(), over, "", 1e-3f);
}

TEST_F(BoardTest, AReleaseNearAnEmptyJointSnapsThePartOntoItAndRecordsIt) {
  Transform& arm = LoosePart(KindOf::Arm, {0, 0.5f, -1.5f}, 2);
  // The offset is 0.5 long (0.3 and 0.4). Joint 4 is also within a unit, at about 0.81, so the
  // part must take the nearest joint and not just one in reach.
  DragAndDrop(arm, JointAt(3) + Vec3(0.3f, 0, -0.4f));

  EXPECT_EQ(arm.parent(), &Joint(3));
  EXPECT_EQ(Markers(), kNone);
  EXPECT_FALSE(board->DraggingPart);
  const auto& slot = board->GetMemedParts()[3];
  ASSERT_TRUE(slot) << "recorded at the release, before the snap ends";
  EXPECT_EQ(slot->Prefab.get(), armTemplate.get());
  EXPECT_EQ(slot->JointIndex, 3);
  EXPECT_EQ(slot->MeshIndex, 2);
  EXPECT_FALSE(puff->isPlaying());

  // This wait and the next bracket the snap: unfinished at 0.2 s, done by 0.3 s.
  Seconds(0.2f);
  EXPECT_GT(glm::length(arm.localPosition()), 0.05f) << "still on its way at 0.2 s";
  Seconds(0.1f);
  ExpectNear(arm.localPosition(), Vec3(0.0f), "seated on the joint");
  EXPECT_TRUE(SameRotation(arm.localRotation(), kIdentity));
  EXPECT_TRUE(puff->isPlaying()) << "the connection effect plays when it seats";
  ExpectNear(puff->transform().position(), JointAt(3));
  Seconds(0.3f);
  ExpectNear(arm.localScale(), Vec3(1.0f), "the seating pop settles back to its own size");

  Press(arm.position());
  EXPECT_FALSE(board->DraggingPart) << "a placed part cannot be picked again";
  EXPECT_EQ(Markers(), kNone);
  Release(arm.position());
  EXPECT_EQ(arm.parent(), &Joint(3));
}

TEST_F(BoardTest, AReleaseAUnitOrMoreFromEveryEmptyJointSlidesThePartBackToWhereItWasPicked) {
  struct Case {
    const char* why;
    Vec3 releaseAt;  // board space, on the surface
  };
  // Joint 2 is filled: the release near it counts only the others (a unit and more away).
  LoosePart(KindOf::Head, JointLocal(2)).SetParent(&Joint(2));
  // The first release is 1.05 from joint 1 and about 1.45 from joint 0. The second lies on joint
  // 2, whose empty neighbours are exactly 1 away, which no longer counts as near.
  const Case cases[] = {
      {"just past a unit from joint 1", JointLocal(1) + Vec3(0, 0, -1.05f)},
      {"on the filled joint, a unit from its neighbours", JointLocal(2)},
      {"far from the frame", {0, kJointHeight, -3.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Transform& leg = LoosePart(KindOf::Leg, {1.5f, 0.5f, -1.5f});
    DragAndDrop(leg, kBoardAt + c.releaseAt);
    EXPECT_EQ(leg.parent(), &board->transform());
    EXPECT_EQ(Markers(), kNone);
    Seconds(0.2f);
    EXPECT_GT(glm::length(leg.localPosition() - Vec3(1.5f, 0.5f, -1.5f)), 0.1f) << "still sliding at 0.2 s";
    Seconds(0.15f);
    ExpectNear(leg.localPosition(), {1.5f, 0.5f, -1.5f}, "back after 0.33 s");
    for (int j = 0; j < 5; ++j)
      if (j != 2) {
        EXPECT_FALSE(board->GetMemedParts()[static_cast<std::size_t>(j)]) << "joint " << j;
      }
    // The next case puts its leg on the same spot, so this one is removed and a frame passes
    // before the next press.
    Destroy(leg.object());
    Frames(1);
  }
}

TEST_F(BoardTest, TheClosestJointIsTheNearestEmptyOneWithinAUnitAndTheEarlierOnATie) {
  struct Case {
    const char* why;
    Vec3 point;  // board space
    std::optional<int> joint;
  };
  LoosePart(KindOf::Head, JointLocal(4)).SetParent(&Joint(4));
  // A point 0.6 from joint 1 is 0.4 from joint 2, so 2 wins. On a tie at 0.5 a later joint must
  // not replace an earlier one. The 3D case is sqrt(0.36 + 0.6241), about 0.992, and passes, while
  // exactly 1.0 fails, so the limit is exclusive. Joint 4 is filled: a point on it is 1.0 from
  // joint 3 and finds nothing, but moved 0.3 towards joint 3 it is 0.7 away and finds it.
  const Case cases[] = {
      {"right on joint 1", JointLocal(1), 1},
      {"between 1 and 2, nearer 2", JointLocal(1) + Vec3(0.6f, 0, 0), 2},
      {"halfway between 0 and 1: the earlier", JointLocal(0) + Vec3(0.5f, 0, 0), 0},
      {"halfway between 2 and 3: the earlier", JointLocal(2) + Vec3(0.5f, 0, 0), 2},
      {"just inside a unit, measured in 3D", JointLocal(0) + Vec3(0, 0.6f, -0.79f), 0},
      {"exactly a unit away", JointLocal(0) + Vec3(0, 0, -1.0f), std::nullopt},
      {"above the frame, just over a unit up", JointLocal(1) + Vec3(0, 1.01f, 0), std::nullopt},
      {"on the filled head joint: its neighbour is a unit off", JointLocal(4), std::nullopt},
      {"near the filled head joint: the empty neighbour", JointLocal(4) + Vec3(-0.3f, 0, 0), 3},
  };
  for (const Case& c : cases) {
    Transform* got = board->ClosestJoint(kBoardAt + c.point);
    if (c.joint)
      EXPECT_EQ(got, &Joint(*c.joint)) << c.why;
    else
      EXPECT_EQ(got, nullptr) << c.why;
  }
}

TEST_F(BoardTest, APressOnNothingDragsNothingAndItsReleaseOnlyHidesTheMarkers) {
  Transform& arm = LoosePart(KindOf::Arm, {0, 0.5f, -1.5f});
  // Shown by hand first, so the check after the release has something to prove: markers that were
  // already hidden would pass it without the release doing anything.
  board->ToggleIndication(true);
  Press(kBoardAt + Vec3(-1.5f, kJointHeight, -3.0f));
  EXPECT_FALSE(board->DraggingPart);
  DragTo(JointAt(0));
  Release(JointAt(0));
  EXPECT_EQ(Markers(), kNone);
  EXPECT_EQ(arm.parent(), &board->transform());
  ExpectNear(arm.localPosition(), {0, 0.5f, -1.5f});
  for (const auto& slot : board->GetMemedParts()) EXPECT_FALSE(slot);
}

TEST_F(BoardTest, TheLayoutRecordsTheKindActuallyPlacedOnAnyJointAndNothingForAPartWithoutOne) {
  struct Case {
    KindOf kind;
    int joint;
    int variant;
    const BoardPartTemplate* prefab;  // null: nothing recorded
  };
  // Placed parts stay on their joints, so each case needs a joint of its own. Joint 3 is not used,
  // which keeps the robot incomplete and the phase unchanged at the end.
  const Case cases[] = {
      {KindOf::Arm, 2, 1, armTemplate.get()},    // an arm on a leg joint
      {KindOf::Head, 0, 0, headTemplate.get()},  // a head on an arm joint
      {KindOf::Leg, 4, 2, legTemplate.get()},    // a leg on the head joint
      {KindOf::None, 1, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("joint " + std::to_string(c.joint));
    Transform& part = LoosePart(c.kind, {0, 0.5f, -1.5f}, c.variant);
    DragAndDrop(part, JointAt(c.joint));
    Seconds(0.3f);
    EXPECT_EQ(part.parent(), &Joint(c.joint)) << "any part sits on any joint";
    const auto& slot = board->GetMemedParts()[static_cast<std::size_t>(c.joint)];
    if (!c.prefab) {
      EXPECT_FALSE(slot);
      continue;
    }
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->Prefab.get(), c.prefab);
    EXPECT_EQ(slot->JointIndex, c.joint);
    EXPECT_EQ(slot->MeshIndex, c.variant);
  }
  EXPECT_EQ(game->CurrentGameState(), GS::BuildingState) << "four joints filled";
}

TEST_F(BoardTest, TheMeshIndexIsTheChildHoldingTheFirstShownRenderer) {
  Transform& part = LoosePart(KindOf::Arm, {0, 0.5f, -1.5f}, 1);
  // The index follows what is shown now, not a stored variant: it goes 1, then 0, then -1 once
  // both children are switched off.
  EXPECT_EQ(ConstructorManager::MeshIndexOf(part), 1);
  part.GetChild(0).object().SetActive(true);
  EXPECT_EQ(ConstructorManager::MeshIndexOf(part), 0) << "two variants shown: the first met depth-first";
  part.GetChild(0).object().SetActive(false);
  part.GetChild(1).object().SetActive(false);
  EXPECT_EQ(ConstructorManager::MeshIndexOf(part), -1);
}

TEST_F(BoardTest, TheMarkersPulseWhileAPartIsHeldAndGoBackToTheirOwnGlow) {
  Transform& arm = LoosePart(KindOf::Arm, {0, 0.5f, -1.5f});
  Press(arm.position());
  float lowest = 1.0f, highest = 0.0f;
  for (int f = 0; f < 60; ++f) {
    // Dragging to where the part already is keeps the finger down while time passes.
    DragTo(arm.position());
    const float e = board->Indication(0)->emission();
    lowest = std::min(lowest, e);
    highest = std::max(highest, e);
  }
  EXPECT_GE(lowest, 0.2f);
  EXPECT_GT(highest - lowest, 0.3f) << "seen to breathe";
  Release(kBoardAt + Vec3(30, 0, 0));
  EXPECT_FLOAT_EQ(board->Indication(0)->emission(), 0.2f);
}

TEST_F(BoardTest, OutsideBuildingTheBoardIgnoresThePointer) {
  Transform& arm = LoosePart(KindOf::Arm, {0, 0.5f, -1.5f});
  for (GS phase : {GS::RunningState, GS::FightingState}) {
    game->SetGameState(phase);
    // During building this drop would snap the arm onto joint 0, so an arm still parented to the
    // board shows that the phase blocked it.
    DragAndDrop(arm, JointAt(0));
    EXPECT_EQ(arm.parent(), &board->transform());
    EXPECT_FALSE(board->DraggingPart);
  }
}

// ---- the battle's start

class BoardCompletionTest : public BoardTest {
 protected:
  // Fills joints 0..n-1 one at a time, each seated before the next.
  void FillSlowly(int n) {
    for (int j = 0; j < n; ++j) {
      DragAndDrop(LoosePart(KindOf::Leg, {0, 0.5f, -1.5f}), JointAt(j));
      // The wait outlasts a snap, so no two snaps overlap here. QuickReleaseTest relies on that
      // for the joints it fills beforehand.
      Seconds(0.3f);
    }
  }
};

TEST_F(BoardCompletionTest, TheBattleStartsWhenTheLastPartSeatsNotAtItsRelease) {
  FillSlowly(4);
  EXPECT_EQ(game->CurrentGameState(), GS::BuildingState);
  DragAndDrop(LoosePart(KindOf::Head, {0, 0.5f, -1.5f}), JointAt(4));
  EXPECT_TRUE(board->IsRobotComplete()) << "every joint holds a part from the release on";
  Seconds(0.2f);
  EXPECT_EQ(game->CurrentGameState(), GS::BuildingState) << "the last snap is still under way";
  EXPECT_FALSE(battle->activeSelf());
  Seconds(0.1f);
  EXPECT_EQ(game->CurrentGameState(), GS::FightingState);
  EXPECT_TRUE(battle->activeSelf());
  for (const auto& slot : board->GetMemedParts()) EXPECT_TRUE(slot);
}

// Releases closer together than a snap's time: each snap's end finds the robot complete,
// and only the last of them may start the battle, once.
class QuickReleaseTest : public BoardCompletionTest, public ::testing::WithParamInterface<int> {};

TEST_P(QuickReleaseTest, StartTheBattleOnceAfterTheLastOfTheirSnaps) {
  const int quick = GetParam();
  // With quick = 2 this seats joints 0 to 2 and leaves 3 and 4 for the quick releases; with quick
  // = 3 it seats 0 and 1 and leaves 2, 3 and 4.
  FillSlowly(5 - quick);
  // A drag and drop is taken as three frames with the release in the third, so this is when the
  // first quick part is let go.
  const double firstRelease = engine.time().time + 3 * kDt;
  std::vector<Transform*> parts;
  for (int j = 5 - quick; j < 5; ++j) {
    parts.push_back(&LoosePart(KindOf::Arm, {0, 0.5f, -1.5f}));
    // Dropping half a unit off gives the snap a distance to cover; the loop below reads what is
    // left of it to tell whether the last snap has ended.
    DragAndDrop(*parts.back(), JointAt(j) + Vec3(0, 0, -0.5f));
  }
  EXPECT_LT(engine.time().time - firstRelease, ConstructorManager::kSnapTime) << "all within one snap's time";
  bool advanced = false;
  // The two branches tie the start to one frame: before it the last part must still be off its
  // joint, and on it the quick parts must be seated. The loop runs on after that, so a second
  // advance would show as a phase past FightingState in the final check.
  for (int f = 0; f < 60; ++f) {
    Frames(1);
    if (!advanced && game->CurrentGameState() != GS::BuildingState) {
      advanced = true;
      for (Transform* p : parts) ExpectNear(p->localPosition(), Vec3(0.0f), "every quick part seated when it starts");
    } else if (!advanced) {
      EXPECT_GT(glm::length(parts.back()->localPosition()), 1e-4f) << "building while the last part is on its way";
    }
  }
  EXPECT_TRUE(advanced);
  EXPECT_EQ(game->CurrentGameState(), GS::FightingState) << "advanced once";
}

INSTANTIATE_TEST_SUITE_P(TwoAndThree, QuickReleaseTest, ::testing::Values(2, 3));

// ---- the camera's flight

TEST_F(BoardTest, TheCameraFliesToTheBoardByTheShortestTurnAndWidensItsView) {
  SceneObject& o = camera->object();
  o.transform().SetPositionAndRotation({0, 17, -17}, Euler(50, 170, 0));
  camera->SetFieldOfView(60.0f);
  auto& flight = o.AddComponent<ConstructorCamera>();
  SetField(flight, "_offsetFromConstructor", Vec3(0, 6.5f, -4.0f));
  SetField(flight, "_rotation", Vec3(55, -170, 0));
  const Quat end = Euler(55, -170, 0);
  flight.MoveCameraToConstructor(kBoardAt);

  float lastAngle = glm::degrees(glm::angle(glm::inverse(end) * o.transform().rotation()));
  const float firstAngle = lastAngle;
  EXPECT_LT(firstAngle, 30.0f) << "the turn is 20 degrees of yaw and 5 of pitch, not 340";
  // Still flying after 59 frames and finished after 61 puts the flight's length at about 60
  // frames.
  for (int f = 0; f < 59; ++f) {
    Frames(1);
    EXPECT_TRUE(flight.IsFlying());
    // This is the turn still left between the camera and its end pose. It may not grow from one
    // frame to the next, so going the long way round fails even if the final pose is right.
    const float angle = glm::degrees(glm::angle(glm::inverse(end) * o.transform().rotation()));
    EXPECT_LE(angle, lastAngle + 1e-3f) << "frame " << f;
    lastAngle = angle;
  }
  Frames(2);
  EXPECT_FALSE(flight.IsFlying());
  ExpectNear(o.transform().position(), kBoardAt + Vec3(0, 6.5f, -4.0f));
  EXPECT_TRUE(SameRotation(o.transform().rotation(), end));
  EXPECT_FLOAT_EQ(camera->fieldOfView(), 85.0f);
}

TEST_F(BoardTest, TheCameraIsHalfwayEasedOutAtHalfASecond) {
  SceneObject& o = camera->object();
  o.transform().SetPosition({0, 10, 0});
  camera->SetFieldOfView(60.0f);
  auto& flight = o.AddComponent<ConstructorCamera>();
  SetField(flight, "_offsetFromConstructor", Vec3(0, 6.0f, -4.0f));
  flight.MoveCameraToConstructor(kBoardAt);
  // The ease gives 1 - 0.5^3 = 0.875 here, so the view should be 60 + 25 * 0.875 = 81.875 on its
  // way to 85.
  Seconds(0.5f);
  // Out-cubic at half time is 7/8 of the way.
  EXPECT_NEAR(camera->fieldOfView(), 60.0f + 25.0f * 0.875f, 0.1f);
  ExpectNear(o.transform().position(), glm::mix(Vec3(0, 10, 0), kBoardAt + Vec3(0, 6.0f, -4.0f), 0.875f), "", 0.05f);
}

}  // namespace
