/*
 * Pins down how a Singleton component is registered, found and forgotten, with the engine as the
 * scope of each lookup. Instance returns null when no active service exists, while Require throws
 * MissingService. A service that registers itself tolerates no second copy; one that overrides the
 * creation step is found by searching the scene instead. Several tests depend on timing, because a
 * removal acts at once outside a frame but is put off inside one.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "game/core/GameController.h"
#include "game/core/LevelManager.h"
#include "game/core/RingDoorController.h"
#include "tests/common/GameEngine.h"

using namespace eng;
using namespace game;

namespace {
// Asks for a service from its own creation step, before the service's object wakes.
class EarlyAsker : public Behaviour {
 public:
  void OnCreate() override { found = RingDoorController::Instance(engine()); }
  // Stays null until OnCreate runs, so a failed lookup and a creation step that never ran look the
  // same to the test.
  RingDoorController* found = nullptr;
};

class SingletonTest : public ::testing::Test {
 protected:
  void SetUp() override { engine.log().SetEcho(false); }
  test_support::GameEngine engine;
};
}  // namespace

TEST_F(SingletonTest, ASecondCopyLosesItsComponentWithTheExactLogLineAndTheFirstStays) {
  LogCapture log(engine.log());
  auto& first = engine.scene().CreateObject("Managers").AddComponent<LevelManager>();
  SceneObject& second = engine.scene().CreateObject("LevelManager (1)");
  second.AddComponent<LevelManager>();
  // The object's name follows the word "singleton" without a space, and the check expects exactly
  // that text.
  EXPECT_TRUE(log.Contains("Destroying singletonLevelManager (1)"));
  EXPECT_EQ(second.GetComponent<LevelManager>(), nullptr) << "outside the loop the removal is immediate";
  EXPECT_EQ(LevelManager::Instance(engine), &first);

  // Inside the loop it waits for the end of the frame; the registration is cleared then
  // and the survivor is found again by the search.
  class AddsDuplicate : public Behaviour {
   public:
    void OnFrame() override {
      if (!done) {
        // Without this flag each later frame would add another duplicate and log another removal.
        done = true;
        object().AddComponent<LevelManager>();
        // Two components, this one and the new LevelManager, show that the duplicate is still
        // attached right after it was rejected.
        stillThere = object().components().size() == 2;
      }
    }
    bool done = false, stillThere = false;
  };
  auto& adder = engine.scene().CreateObject("Adder").AddComponent<AddsDuplicate>();
  engine.Frame(0.01f);
  engine.Frame(0.01f);
  EXPECT_TRUE(adder.stillThere);
  EXPECT_TRUE(log.Contains("Destroying singletonAdder"));
  EXPECT_EQ(adder.object().GetComponent<LevelManager>(), nullptr);
  EXPECT_NE(engine.scene().FindObject("Adder"), nullptr) << "the object and its other components stay";
  EXPECT_EQ(LevelManager::Instance(engine), &first);
}

TEST_F(SingletonTest, InstanceIsFoundFromAnotherComponentsCreationStepBeforeTheServiceWakes) {
  Scene& s = engine.scene();
  // Dormant objects hold back their components' creation steps until Wake. Both can therefore be
  // filled first, and the asker woken while the service exists but has not run its own step.
  SceneObject& asker = s.CreateDormant("asker");
  auto& early = asker.AddComponent<EarlyAsker>();
  SceneObject& door = s.CreateDormant("door");
  auto& service = door.AddComponent<RingDoorController>();
  s.Wake(asker);
  EXPECT_EQ(early.found, &service);
  s.Wake(door);
  EXPECT_EQ(RingDoorController::Instance(engine), &service);
}

TEST_F(SingletonTest, InactiveServicesAreNotFoundAndUnloadedOnesAreForgotten) {
  SceneObject& door = engine.scene().CreateObject("door");
  door.AddComponent<RingDoorController>();
  door.SetActive(false);
  // The service was switched off and its scene is then replaced, so the lookup must give null and
  // not a pointer into the scene that is gone.
  engine.SetScene(std::make_unique<Scene>("fresh"));
  EXPECT_EQ(RingDoorController::Instance(engine), nullptr);

  SceneObject& hidden = engine.scene().CreateObject("hidden");
  // Switched off before the component is added, so the service has never been active when it is
  // first looked up.
  hidden.SetActive(false);
  hidden.AddComponent<RingDoorController>();
  EXPECT_EQ(RingDoorController::Instance(engine), nullptr) << "an inactive service is not found";
  hidden.SetActive(true);
  EXPECT_NE(RingDoorController::Instance(engine), nullptr);
  RingDoorController::Instance(engine)->Open();
  EXPECT_FALSE(hidden.activeSelf()) << "the door disappears";
}

TEST_F(SingletonTest, ServicesWithTheirOwnCreationStepRegisterNothingAndKeepDuplicates) {
  LogCapture log(engine.log());
  // GameController has a creation step of its own in place of the one that registers and rejects
  // duplicates, so both copies stay live and Instance has to search.
  engine.scene().CreateObject("gc1").AddComponent<GameController>();
  auto& second = engine.scene().CreateObject("gc2").AddComponent<GameController>();
  EXPECT_FALSE(log.ContainsSubstring("Destroying singleton"));
  EXPECT_TRUE(second.IsLive());
  EXPECT_EQ(GameController::Instance(engine)->name(), "gc1") << "the search finds the first";
}

namespace game {
// A manager that cleans up when it goes.
class Closing : public Singleton<Closing> {
 public:
  // Shared by the whole process and never reset, so the exact count of 1 below holds as long as no
  // other Closing is destroyed first.
  static inline int closed = 0;
  void OnDestroy() override {
    ++closed;
    // Overriding hides the base's clean-up, so it is called explicitly after the count.
    Singleton<Closing>::OnDestroy();
  }
};
}  // namespace game

TEST_F(SingletonTest, RequireReturnsTheServiceOrNamesTheMissingOne) {
  try {
    LevelManager::Require(engine);
    // Reached only when Require returns without throwing, which would otherwise pass unnoticed.
    ADD_FAILURE() << "expected MissingService";
  } catch (const MissingService& e) {
    EXPECT_STREQ(e.what(), "no LevelManager in the loaded scenes");
  }
  auto& levels = engine.scene().CreateObject("Managers").AddComponent<LevelManager>();
  EXPECT_EQ(&LevelManager::Require(engine), &levels);

  // Its message reaches the log against the hook that asked.
  class Asker : public Behaviour {
   public:
    // The exception does not leave Frame: the engine catches it and logs the message with the name
    // of the object whose hook threw.
    void OnFrame() override { Closing::Require(engine()); }
  };
  LogCapture log(engine.log());
  engine.scene().CreateObject("asker").AddComponent<Asker>();
  engine.Frame(0.01f);
  EXPECT_TRUE(log.ContainsSubstring("on 'asker': no Closing in the loaded scenes"))
      << (log.lines().empty() ? "(nothing logged)" : log.lines().back().text);

  SceneObject& m = engine.scene().CreateObject("closing");
  m.AddComponent<Closing>();
  EXPECT_NE(Closing::Instance(engine), nullptr);
  // No frame follows before the checks, so both the clean-up hook and the loss of the registration
  // have to happen within this call.
  engine.Destroy(m);
  EXPECT_EQ(Closing::closed, 1) << "a manager may clean up on destruction";
  EXPECT_EQ(Closing::Instance(engine), nullptr);
}

// Each engine keeps the service it found: a second game in the same process neither sees the
// first one's manager nor drops it when its own goes.
TEST_F(SingletonTest, EachEngineFindsAndForgetsOnlyItsOwnService) {
  test_support::GameEngine other;
  auto& mine = engine.scene().CreateObject("Managers").AddComponent<LevelManager>();
  // The first engine already has its manager, so null here shows that the search does not reach
  // into another engine's scenes.
  EXPECT_EQ(LevelManager::Instance(other), nullptr);
  auto& theirs = other.scene().CreateObject("Managers").AddComponent<LevelManager>();
  EXPECT_EQ(LevelManager::Instance(engine), &mine);
  EXPECT_EQ(LevelManager::Instance(other), &theirs);
  // This takes the component and not its object. The other engine's lookup must turn null while
  // the first engine's stays as it was.
  Destroy(theirs);
  EXPECT_EQ(LevelManager::Instance(other), nullptr);
  EXPECT_EQ(LevelManager::Instance(engine), &mine);
}
