// The tutorial's pointers: which target each one shows, where it goes far from and near to
// it, when it stays put, and how deliveries wind the tutorial up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "game/run/PartContainerComponent.h"
#include "game/run/PartsCollector.h"
#include "game/run/TutorialController.h"
#include "tests/game/run/parts/PartsFixture.h"

using namespace parts_test;

namespace {

constexpr Vec3 kRunner{1.0f, 0.25f, -2.0f};
constexpr Vec3 kBase{1.0f, 0.0f, -14.0f};
// Every part 6 units or more from the runner, each in its own direction.
const std::vector<Vec3> kFarParts = {{9, 0.5f, -2}, {1, 0.5f, 8}, {-9, 0.5f, -2}};

class TutorialPointersTest : public PartsTest {
 protected:
  // The tutorial level in small: the runner with its carrying spot and hand, the player's
  // base, the parts and the controller with its pointers as children, all woken together.
  void Build(const std::vector<Vec3>& parts, int pointerCount, GS phase = GS::RunningState) {
    gc = &MakeController(phase, /*tutorial=*/true);
    SceneObject& runnerObject = engine.scene().CreateDormant("Runner");
    runnerObject.transform().SetPosition(kRunner);
    Transform& hand = engine.scene().CreateDormant("Hand", &runnerObject.transform()).transform();
    container =
        &engine.scene().CreateDormant("Carry", &runnerObject.transform()).AddComponent<PartContainerComponent>();
    SetField(*container, "_hand", Ref<Transform>(&hand));
    runner = &runnerObject.transform();

    SceneObject& baseObject = engine.scene().CreateDormant("Base");
    baseObject.transform().SetPosition(kBase);
    auto& bar = engine.scene().CreateDormant("Bar", &baseObject.transform()).AddComponent<Image>();
    base = &baseObject.AddComponent<PartsCollector>();
    SetField(*base, "_progressImage", Ref<Image>(&bar));

    std::vector<Ref<Transform>> partRefs;
    for (const Vec3& at : parts) {
      this->parts.push_back(&MakePart(KindOf::Arm, at).transform());
      partRefs.emplace_back(this->parts.back());
    }

    tutorialObject = &engine.scene().CreateDormant("Tutorial");
    std::vector<Ref<Transform>> pointerRefs;
    for (int i = 0; i < pointerCount; ++i) {
      Transform& p =
          engine.scene().CreateDormant("Pointer" + std::to_string(i), &tutorialObject->transform()).transform();
      p.SetPosition({0, -5, 0});
      pointers.push_back(&p);
      pointerRefs.emplace_back(&p);
    }
    tutorial = &tutorialObject->AddComponent<TutorialController>();
    SetField(*tutorial, "_partsCollectorTransform", Ref<Transform>(&baseObject.transform()));
    SetField(*tutorial, "_playerTransform", Ref<Transform>(runner));
    SetField(*tutorial, "_parts", partRefs);
    SetField(*tutorial, "_pointers", pointerRefs);
    for (SceneObject* o : {&runnerObject, &baseObject, tutorialObject}) engine.scene().Wake(*o);
    Frames(1);
  }

  // Where a pointer stands beside the runner when it shows this far target.
  Vec3 FarSpot(const Vec3& target) const {
    Vec3 flat = target - runner->position();
    flat.y = 0.0f;
    return runner->position() + 2.0f * glm::normalize(flat);
  }
  // Each pointer's spot beside the runner matches the far target it should show.
  void ExpectShowing(const std::vector<Vec3>& targets) {
    ASSERT_EQ(targets.size(), pointers.size());
    for (std::size_t i = 0; i < targets.size(); ++i)
      ExpectNear(pointers[i]->position(), FarSpot(targets[i]), "pointer " + std::to_string(i));
  }
  void Deliver(Transform& part) {
    Engine::Guard(*base, "test delivery", [&] { base->CollectPart(part); });
  }

  GameController* gc = nullptr;
  Transform* runner = nullptr;
  PartContainerComponent* container = nullptr;
  PartsCollector* base = nullptr;
  std::vector<Transform*> parts;
  SceneObject* tutorialObject = nullptr;
  std::vector<Transform*> pointers;
  TutorialController* tutorial = nullptr;
};

// Pointer i shows part i mod n while the hands are empty, and the base while they carry.
struct TargetCase {
  const char* name;
  int pointers;
  int parts;
  bool carrying;
  std::vector<int> shows;  // per pointer: a part index, or -1 for the base
};
void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }

class PointerTargetTest : public TutorialPointersTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(PointerTargetTest, EachPointerShowsItsPartOrTheBaseWhileCarrying) {
  const TargetCase& c = GetParam();
  std::vector<Vec3> at(kFarParts.begin(), kFarParts.begin() + c.parts);
  // The carried part is one more, outside the tutorial's list.
  Build(at, c.pointers);
  if (c.carrying) {
    Transform& spare = MakePart(KindOf::Leg, {0, 0.5f, 20}).transform();
    container->PutPartInContainer(spare);
  }
  Frames(1);
  std::vector<Vec3> targets;
  for (int s : c.shows) targets.push_back(s < 0 ? kBase : kFarParts[static_cast<std::size_t>(s)]);
  ExpectShowing(targets);
}

INSTANTIATE_TEST_SUITE_P(Cases, PointerTargetTest,
                         ::testing::Values(TargetCase{"TwoPointersThreeParts", 2, 3, false, {0, 1}},
                                           TargetCase{"ThreePointersTwoParts", 3, 2, false, {0, 1, 0}},
                                           TargetCase{"CarryingEveryPointerShowsTheBase", 3, 2, true, {-1, -1, -1}}),
                         [](const ::testing::TestParamInfo<TargetCase>& info) { return std::string(info.param.name); });

TEST_F(TutorialPointersTest, ADeliveryClosesTheListUpAndThePointersMoveOnToTheNextParts) {
  Build(kFarParts, 2);
  Frames(1);
  ExpectShowing({kFarParts[0], kFarParts[1]});
  Deliver(*parts[0]);
  Frames(1);
  ExpectShowing({kFarParts[1], kFarParts[2]});
  ASSERT_EQ(tutorial->Parts().size(), 2u);
  EXPECT_EQ(tutorial->Parts()[0].Get(), parts[1]);
}

TEST_F(TutorialPointersTest, FarAPointerLeadsTwoUnitsAheadLevelWithTheRunnerNearItGlidesOverItsTarget) {
  // Exactly 6 units away counts as far.
  const Vec3 edge = kRunner + Vec3(6.0f, 0.0f, 0.0f);
  Build({edge}, 1);
  Frames(1);
  Transform& pointer = *pointers[0];
  ExpectNear(pointer.position(), kRunner + Vec3(2, 0, 0));
  ExpectNear(Forward(pointer.rotation()), Vec3(1, 0, 0));
  ExpectNear(Up(pointer.rotation()), kUp);

  // A step in: from where it stood it moves a twelfth of the way (5 per second at 60 frames)
  // to 1.5 units over the part, looking at it.
  runner->SetPosition(kRunner + Vec3(0.5f, 0, 0));
  const Vec3 from = pointer.position();
  const Vec3 hover = edge + Vec3(0, 1.5f, 0);
  Frames(1);
  ExpectNear(pointer.position(), from + (hover - from) * (5.0f * kDt));
  ExpectNear(Forward(pointer.rotation()), glm::normalize(edge - pointer.position()));

  Seconds(3.0f);
  ExpectNear(pointer.position(), hover, "settled over the part", 1e-3f);
  ExpectNear(Forward(pointer.rotation()), Vec3(0, -1, 0), "looking straight down", 1e-3f);
  ExpectNear(Up(pointer.rotation()), Vec3(0, 0, -1), "its top edge toward world back", 1e-3f);
}

TEST_F(TutorialPointersTest, OutsideTheRunThePointersStayWhereTheyAre) {
  Build(kFarParts, 2, GS::Start);
  Frames(10);
  for (Transform* p : pointers) ExpectNear(p->position(), Vec3(0, -5, 0), "before the run");
  gc->SetGameState(GS::RunningState);
  Frames(1);
  ExpectShowing({kFarParts[0], kFarParts[1]});
  const Vec3 left = pointers[0]->position();
  gc->SetGameState(GS::BuildingState);
  runner->SetPosition(kRunner + Vec3(0, 0, 3));
  Frames(10);
  ExpectNear(pointers[0]->position(), left, "after the run");
}

TEST_F(TutorialPointersTest, TheLastDeliveryRemovesTheControllerWithItsPointersAndLaterOnesPassItBy) {
  Build({kFarParts[0], kFarParts[1]}, 2);
  Transform& outsider = MakePart(KindOf::Head, {0, 0.5f, 4}).transform();
  Deliver(outsider);
  EXPECT_EQ(tutorial->Parts().size(), 2u) << "a part the tutorial does not show changes nothing";
  Deliver(*parts[1]);
  Frames(1);
  ASSERT_EQ(TutorialController::Instance(engine), tutorial);
  ExpectShowing({kFarParts[0], kFarParts[0]});

  Deliver(*parts[0]);
  Frames(1);
  EXPECT_EQ(TutorialController::Instance(engine), nullptr);
  EXPECT_EQ(engine.scene().FindObject("Tutorial", true), nullptr);
  EXPECT_EQ(engine.scene().FindObject("Pointer0", true), nullptr) << "the pointers go with the controller's object";
  EXPECT_EQ(engine.scene().FindObject("Pointer1", true), nullptr);

  Deliver(MakePart(KindOf::Leg, {0, 0.5f, 4}).transform());
  Frames(1);
  EXPECT_EQ(base->GetCollectedPartsCount(), 4);
}

TEST_F(TutorialPointersTest, ADeliveryAlsoForgetsPartsThatWereDestroyed) {
  Build(kFarParts, 1);
  Destroy(parts[2]->object());
  Frames(1);
  Deliver(*parts[0]);
  ASSERT_EQ(tutorial->Parts().size(), 1u);
  EXPECT_EQ(tutorial->Parts()[0].Get(), parts[1]);
}

}  // namespace
