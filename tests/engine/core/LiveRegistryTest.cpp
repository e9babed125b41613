/*
 * Checks the registry through which a scene lists its live components by type. The tests create,
 * hide, disable, move and destroy objects, then read the lists and compare names or counts. A list
 * keeps the order in which components went live, so one that left and came back stands at the end.
 * A component leaves as soon as it is disabled, hidden or destroyed. Some tests change the lists
 * from inside a walk, where no component may be met twice and one that goes live during a frame
 * loop waits for the next frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"

using namespace eng;

namespace {

// An interface that does not derive from Component, so searching by it cannot rely on that base.
// The virtual destructor also makes it polymorphic, which the dynamic_cast in NamesIn needs.
class Pickable {
 public:
  virtual ~Pickable() = default;
};

class Part : public Behaviour, public Pickable {};
class Wheel : public Part {};
// A component but not a Behaviour, so it turns up in a search for Pickable and not in one for
// Behaviour.
class Crate : public Component, public Pickable {};

template <class T>
std::vector<std::string> NamesIn(Scene& scene) {
  std::vector<std::string> names;
  // From a Pickable pointer this casts across to another base of the same object. The result would
  // be null for something that is not a component, so T has to be a type whose live instances are
  // components.
  for (T* t : scene.Live<T>()) names.push_back(dynamic_cast<Component*>(t)->name());
  return names;
}

class LiveRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { engine.log().SetEcho(false); }
  Engine engine;
};

TEST_F(LiveRegistryTest, FindsWhatIsLiveByClassBaseOrInterfaceInTheOrderItWentLive) {
  Scene& s = engine.scene();
  s.CreateObject("crate").AddComponent<Crate>();
  s.CreateObject("part").AddComponent<Part>();
  s.CreateObject("wheel").AddComponent<Wheel>();

  EXPECT_EQ(NamesIn<Part>(s), (std::vector<std::string>{"part", "wheel"}));
  EXPECT_EQ(NamesIn<Wheel>(s), (std::vector<std::string>{"wheel"}));
  EXPECT_EQ(NamesIn<Pickable>(s), (std::vector<std::string>{"crate", "part", "wheel"}));
  // A type first asked for after its members went live still lists them in live order.
  s.CreateObject("late").AddComponent<Part>();
  EXPECT_EQ(NamesIn<Behaviour>(s), (std::vector<std::string>{"part", "wheel", "late"}));
  EXPECT_EQ(s.registry().Count<Part>(), 3u);
  EXPECT_EQ(FirstLive<Part>(engine)->name(), "part");
}

TEST_F(LiveRegistryTest, AComponentLeavesOnceDisabledHiddenOrDestroyedAndComesBackAtTheEnd) {
  Scene& s = engine.scene();
  SceneObject& parent = s.CreateObject("parent");
  Part& a = s.CreateObject("a", &parent.transform()).AddComponent<Part>();
  SceneObject& b = s.CreateObject("b");
  b.AddComponent<Part>();
  SceneObject& c = s.CreateObject("c");
  c.AddComponent<Part>();
  SceneObject& dormant = s.CreateDormant("dormant");
  dormant.AddComponent<Part>();

  a.SetEnabled(false);
  EXPECT_EQ(NamesIn<Part>(s), (std::vector<std::string>{"b", "c"})) << "disabled, and not yet woken";
  // Enabling puts a behind b and c, but hiding the parent takes it out again before the list is
  // read. When the parent is shown, a enters anew, after c and ahead of the dormant part that is
  // woken next.
  a.SetEnabled(true);
  parent.SetActive(false);
  EXPECT_EQ(NamesIn<Part>(s), (std::vector<std::string>{"b", "c"})) << "an ancestor hidden";
  engine.Destroy(b);
  EXPECT_EQ(NamesIn<Part>(s), (std::vector<std::string>{"c"}));
  parent.SetActive(true);
  s.Wake(dormant);
  EXPECT_EQ(NamesIn<Part>(s), (std::vector<std::string>{"c", "a", "dormant"}));
  EXPECT_EQ(s.registry().Count<Part>(), 3u);
}

TEST_F(LiveRegistryTest, EachSceneListsItsOwnAndAKeptTreeMovesWithItsScene) {
  SceneObject& kept = engine.scene().CreateObject("kept");
  kept.AddComponent<Part>();
  engine.scene().CreateObject("level part").AddComponent<Part>();
  // Moves the tree from the active scene to the persistent one, and its part changes lists with
  // it.
  engine.KeepAcrossLoads(kept);
  EXPECT_EQ(NamesIn<Part>(engine.persistentScene()), (std::vector<std::string>{"kept"}));
  EXPECT_EQ(NamesIn<Part>(engine.scene()), (std::vector<std::string>{"level part"}));

  auto next = std::make_unique<Scene>("next");
  next->CreateObject("next part").AddComponent<Part>();
  // Replaces the scene that held "level part", which is why that name is absent from the walk
  // below while "kept" is still met.
  engine.SetScene(std::move(next));
  std::vector<std::string> everywhere;
  ForEachLive<Part>(engine, [&](Part& p) { everywhere.push_back(p.name()); });
  EXPECT_EQ(everywhere, (std::vector<std::string>{"next part", "kept"})) << "the active scene first";
}

// In its frame hook "first" hides its victim, makes a new behaviour and hides and shows itself.
class Spawner : public Behaviour {
 public:
  // Shared by the class because a newcomer made inside a hook must reach the list too. It points
  // at a test's local vector, so the test sets it before the first frame and clears it at the end.
  static inline std::vector<std::string>* calls = nullptr;
  Ref<SceneObject> victim;
  void OnFrame() override {
    calls->push_back(name());
    // The others just record their call. Without this check newcomers would spawn newcomers of
    // their own.
    if (name() != "first") return;
    if (victim) victim->SetActive(false);
    victim.Reset();
    object().scene().CreateObject("newcomer").AddComponent<Spawner>();
    // Leaving and coming back within its own hook gives "first" a new place at the end of the
    // list, yet the running loop must not call it a second time.
    object().SetActive(false);
    object().SetActive(true);
  }
};

TEST_F(LiveRegistryTest, AFrameLoopSurvivesBehavioursHidingAndCreatingOthers) {
  std::vector<std::string> calls;
  Spawner::calls = &calls;
  Scene& s = engine.scene();
  SceneObject& first = s.CreateObject("first");
  SceneObject& second = s.CreateObject("second");
  first.AddComponent<Spawner>().victim = &second;
  second.AddComponent<Spawner>();
  s.CreateObject("third").AddComponent<Spawner>();
  engine.Frame(1.0f / 60.0f);
  // The hidden one is skipped; what went live during the loop waits for the next one.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));

  calls.clear();
  engine.Frame(1.0f / 60.0f);
  // "first" went live again after the newcomer it had just made.
  EXPECT_EQ(calls, (std::vector<std::string>{"third", "newcomer", "first"}));
  // Live now are "third", the first newcomer, the newcomer "first" made in this frame, and "first"
  // itself. "second" is still hidden.
  EXPECT_EQ(s.registry().Count<Spawner>(), 4u);
  Spawner::calls = nullptr;
}

TEST_F(LiveRegistryTest, AfterMuchComingAndGoingTheCountAndTheWalkAgree) {
  Scene& s = engine.scene();
  std::vector<SceneObject*> objects;
  for (int i = 0; i < 2000; ++i) {
    objects.push_back(&s.CreateObject("o"));
    objects.back()->AddComponent<Part>();
  }
  for (int round = 0; round < 3; ++round) {
    // The 1000 objects at even positions are hidden in rounds 0 and 2 and shown in round 1, so the
    // live count goes 1000, 2000, 1000.
    for (std::size_t i = 0; i < objects.size(); i += 2) objects[i]->SetActive(round % 2 == 1);
    std::size_t seen = 0;
    for (Part* p : s.Live<Part>()) seen += p->IsLive() ? 1 : 0;
    EXPECT_EQ(seen, s.registry().Count<Part>());
  }
  EXPECT_EQ(s.registry().Count<Part>(), 1000u);
}

}  // namespace

namespace {
// Asks to be kept across loads while it is being destroyed.
class KeepsItselfOnTheWayOut : public Behaviour {
 public:
  // Called in the middle of the destroy, when a move would hand a dying object to the persistent
  // scene. The request is refused with a logged message, and the persistent scene stays without
  // roots.
  void OnDisable() override { engine().KeepAcrossLoads(object()); }
};
// Keeps its object across loads from inside a walk of every loaded scene.
class KeptMidWalk : public Behaviour {};
}  // namespace

TEST_F(LiveRegistryTest, ATreeBeingDestroyedStaysInItsSceneAndAWalkMeetsAMovedOneOnce) {
  LogCapture log(engine.log());
  Scene& s = engine.scene();
  s.CreateObject("filler").AddComponent<Part>();
  SceneObject& doomed = s.CreateObject("doomed");
  doomed.AddComponent<KeepsItselfOnTheWayOut>();
  engine.Destroy(doomed);
  EXPECT_EQ(engine.persistentScene().roots().size(), 0u);
  EXPECT_TRUE(log.ContainsSubstring("'doomed' cannot move to scene"));
  EXPECT_EQ(NamesIn<Part>(s), (std::vector<std::string>{"filler"})) << "the rest of the scene is untouched";

  s.CreateObject("a").AddComponent<KeptMidWalk>();
  s.CreateObject("b").AddComponent<KeptMidWalk>();
  int visits = 0;
  // The walk takes the active scene first and the persistent one after it, so "a", moved during
  // its own visit, lands in the part still to come. Meeting it again there would make three
  // visits.
  ForEachLive<KeptMidWalk>(engine, [&](KeptMidWalk& k) {
    ++visits;
    if (k.name() == "a") engine.KeepAcrossLoads(k.object());
  });
  EXPECT_EQ(visits, 2);
}
