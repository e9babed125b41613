/*
 * Follows one carried part through pick-up, settling, dropping and delivery. SetUp builds a runner
 * with a hand and a carrying spot plus a rival's base, and the tests then step simulated time and
 * inspect the part's parent, position, rotation and pickable state. A taken part first hangs on
 * the hand and later moves to the carrying spot, so most cases are chosen by where in that
 * sequence the part is interrupted. Whatever interrupts it, no earlier tween or pending step may
 * act on the part afterwards.
 */
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/run/PartContainerComponent.h"
#include "game/run/PartsCollector.h"
#include "tests/game/run/parts/PartsFixture.h"

using namespace parts_test;

namespace {

// A runner away from the origin (a settle tween left running would show as a pull toward
// it), its hand, and its carrying spot holding the container.
class PartContainerTest : public PartsTest {
 protected:
  // The hand and the spot are children of a moved and turned runner, so a mix-up of local and
  // world space shows as a wrong position or rotation.
  void SetUp() override {
    PartsTest::SetUp();
    gc = &MakeController(GS::RunningState);
    SceneObject& runner = engine.scene().CreateObject("Runner");
    runner.transform().SetPositionAndRotation({6, 0, 8}, Euler(0, 30, 0));
    hand = &engine.scene().CreateObject("Hand", &runner.transform()).transform();
    hand->SetLocalPosition({0.5f, 1.2f, 0.3f});
    hand->SetLocalRotation(Euler(10, 20, 30));
    SceneObject& spotObject = engine.scene().CreateObject("CarrySpot", &runner.transform());
    spotObject.transform().SetLocalPosition({0, 2.2f, 0});
    spot = &spotObject.transform();
    container = &spotObject.AddComponent<PartContainerComponent>();
    SetField(*container, "_hand", Ref<Transform>(hand));

    SceneObject& baseObject = engine.scene().CreateObject("RivalBase");
    baseObject.transform().SetPosition({-5, 0, -3});
    auto& bar = engine.scene().CreateObject("Bar", &baseObject.transform()).AddComponent<Image>();
    base = &baseObject.AddComponent<PartsCollector>();
    // Team 1 is a rival, so deliveries here leave the run's phase alone.
    SetField(*base, "_teamIndex", 1);
    SetField(*base, "_progressImage", Ref<Image>(bar));
  }
  Transform& FieldPart(const Vec3& at = {2, 0.5f, -1}) {
    Transform& t = MakePart(KindOf::Arm, at).transform();
    Frames(1);  // its first activation
    return t;
  }
  PartComponent& PartOf(Transform& t) { return *t.GetComponent<PartComponent>(); }
  // This takes the first ParticleEffect found below the part. The template adds just one, so it is
  // the glow.
  ParticleEffect& GlowOf(Transform& t) { return *t.GetComponentInChildren<ParticleEffect>(); }

  GameController* gc = nullptr;
  Transform* hand = nullptr;
  Transform* spot = nullptr;
  PartContainerComponent* container = nullptr;
  PartsCollector* base = nullptr;
};

TEST_F(PartContainerTest, ATakenPartIsUnpickableAtOnceSitsInTheHandThenSettlesOnTheCarryingSpot) {
  Transform& part = FieldPart();
  ASSERT_TRUE(PartOf(part).IsPickable());
  container->PutPartInContainer(part);
  EXPECT_FALSE(PartOf(part).IsPickable()) << "a second runner in the same physics step must find it taken";
  EXPECT_FALSE(GlowOf(part).isEmitting());
  EXPECT_EQ(container->GetPartInContainer(), &part);
  EXPECT_EQ(part.parent(), hand);
  ExpectNear(part.position(), hand->position(), "at the hand");

  // The times bracket the sequence: still in the hand after 0.6 s, on the spot by 0.7 s, and at
  // rest there by 1.0 s.
  Seconds(0.6f);
  EXPECT_EQ(part.parent(), hand) << "the pick-up animation still runs";
  Seconds(0.1f);
  EXPECT_EQ(part.parent(), spot);
  Seconds(0.3f);
  ExpectNear(part.localPosition(), Vec3(0.0f), "settled on the carrying spot");
  EXPECT_TRUE(SameRotation(part.localRotation(), kIdentity)) << "lined up with the carrying spot";
}

TEST_F(PartContainerTest, APartTakenWhileATweenStillMovesItStaysInTheHand) {
  Transform& part = FieldPart();
  // The tween has 2.5 s left when the position is checked, so if taking the part did not stop it,
  // the part would be well on its way to its target.
  TweenPosition(part, {30, 0, 30}, 3.0f);
  container->PutPartInContainer(part);
  Seconds(0.5f);
  ExpectNear(part.position(), hand->position(), "the old owner's tween no longer moves it");
}

TEST_F(PartContainerTest, AKnockedDownRunnerThrowsThePartFromWhereItIsAndADeliveryHandsItOverForGood) {
  enum class Event { Drop, Give };
  struct Case {
    const char* label;
    Event event;
    float at;  // seconds after the pick-up
  };
  // The times fall on both sides of kHandTime: 0.3 and 0.6 are still in the hand, 0.75 is during
  // the settling, and 1.5 is after everything has come to rest.
  const Case cases[] = {
      {"knocked down with the part in the hand", Event::Drop, 0.3f},
      {"knocked down at the end of the pick-up", Event::Drop, 0.6f},
      {"knocked down while the part settles", Event::Drop, 0.75f},
      {"knocked down while carrying", Event::Drop, 1.5f},
      {"delivered with the part in the hand", Event::Give, 0.3f},
      {"delivered while the part settles", Event::Give, 0.75f},
  };
  const Vec3 endPoint{-2.0f, 1.0f, 3.0f};
  // The base outlives the single cases, so its row keeps growing and the expected slot depends on
  // how many were delivered before.
  int delivered = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Transform& part = FieldPart();
    container->PutPartInContainer(part);
    Seconds(c.at);
    const bool inHand = c.at < PartContainerComponent::kHandTime;
    ASSERT_EQ(part.parent(), inHand ? hand : spot);
    // The pose is taken in world space before the event, because dropping clears the parent and
    // local values would then mean something else.
    const Vec3 from = part.position();
    const Quat turned = part.rotation();

    if (c.event == Event::Drop) {
      container->DropPart(endPoint);
      EXPECT_EQ(container->GetPartInContainer(), nullptr);
      EXPECT_EQ(part.parent(), nullptr);
      ExpectNear(part.position(), from, "the arc starts where the part was");
      Frames(1);
      EXPECT_LT(glm::distance(part.position(), from), 1.0f) << "nothing drags it off its arc";
      bool pickableInFlight = false, onSpot = false, turnedInFlight = false;
      // One frame has already run, so the checks cover frames 1 to 57 after the drop, up to 0.95
      // s. With the last step of the loop and the four frames after it, 62 have passed, just over
      // a second, and the part must have landed. The flags gather the whole flight, so a fault in
      // a single frame is not missed.
      for (int f = 1; f < 58; ++f, Frames(1)) {
        pickableInFlight |= PartOf(part).IsPickable();
        onSpot |= part.parent() == spot;
        turnedInFlight |= !SameRotation(part.rotation(), turned);
      }
      EXPECT_FALSE(pickableInFlight);
      EXPECT_FALSE(onSpot) << "it never goes on to the carrying spot";
      EXPECT_FALSE(turnedInFlight) << "no settle tween turns it in flight";
      Frames(4);
      EXPECT_TRUE(PartOf(part).IsPickable()) << "landed";
      ExpectNear(part.position(), endPoint, "the arc ends on its end point", 1e-5f);
    } else {
      container->GivePart(*base);
      ++delivered;
      EXPECT_EQ(container->GetPartInContainer(), nullptr);
      EXPECT_EQ(part.parent(), &base->transform());
      bool leftBase = false;
      // Ninety frames are 1.5 s, long enough for a move to the carrying spot scheduled at pick-up
      // to come due. The parent is checked in each frame, so even a short detour is caught.
      for (int f = 0; f < 90; ++f, Frames(1)) leftBase |= part.parent() != &base->transform();
      EXPECT_FALSE(leftBase) << "the pending move to the carrying spot never happens";
      EXPECT_FALSE(PartOf(part).IsPickable());
      EXPECT_EQ(base->GetCollectedPartsCount(), delivered);
      // The first delivery sits alone in slot 0 of 1. The second is slot 1 of 2, at x = 0.33.
      ExpectNear(part.localPosition(), PartsCollector::SlotPosition(delivered - 1, delivered, 0.66f),
                 "in the base's row");
      EXPECT_TRUE(SameRotation(part.rotation(), Euler(-90, 180, 0)));
    }
  }
}

TEST_F(PartContainerTest, ADroppedPartComesBackIntoPlayOnlyIfItLandsDuringTheRun) {
  struct Case {
    GS phaseAtLanding;
    bool pickable;
  };
  for (const Case& c : {Case{GS::RunningState, true}, Case{GS::BuildingState, false}}) {
    SCOPED_TRACE(GameController::PhaseName(static_cast<int>(c.phaseAtLanding)));
    // Each case picks up and drops during the run, whatever phase the case before ended in.
    gc->SetGameState(GS::RunningState);
    Transform& part = FieldPart();
    container->PutPartInContainer(part);
    Seconds(1.0f);
    container->DropPart({0, 1, 0});
    Seconds(0.5f);
    // The phase changes half a second into the flight, and the check comes 1.1 s after the drop.
    // What counts is therefore the phase at landing, not the one at the throw.
    gc->SetGameState(c.phaseAtLanding);
    Seconds(0.6f);
    EXPECT_EQ(PartOf(part).IsPickable(), c.pickable);
    EXPECT_EQ(GlowOf(part).isEmitting(), c.pickable) << "the glow shows exactly while it is pickable";
  }
}

}  // namespace
