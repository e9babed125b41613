/*
 * Checks which hooks a behaviour gets, and in what order, as its object is created, hidden, shown,
 * disabled and destroyed, inside a frame or outside one. The fixture owns an engine and a list of
 * calls. Recorders push "object:hook" strings into that list through a global pointer, and the
 * tests drive the engine, then compare what Take hands back. A destroy asked for between frames
 * acts at once, while one asked for in a frame hook waits. Small local behaviours cause the
 * trouble, and recorders on the same or other objects witness it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"

using namespace eng;

namespace {
// AddComponent makes recorders without arguments, so they reach the running test's list through
// this pointer. While it is null their hooks are dropped.
std::vector<std::string>* g_calls = nullptr;

// Records every hook it gets, tagged with its object's name.
class Recorder : public Behaviour {
 public:
  void OnCreate() override { Log("create"); }
  void OnEnable() override { Log("enable"); }
  void OnDisable() override { Log("disable"); }
  void OnStart() override { Log("start"); }
  void OnFrame() override { Log("frame"); }
  void OnLateFrame() override { Log("late"); }
  void OnPhysicsStep() override { Log("physics"); }
  void OnDestroy() override { Log("destroy"); }

 private:
  void Log(const char* hook) {
    if (g_calls) g_calls->push_back(name() + ":" + hook);
  }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_calls = &calls;
    engine.log().SetEcho(false);
  }
  // Clearing the pointer matters because calls is declared after engine and so is destroyed before
  // it. Objects still alive then get their teardown hooks from the engine's destructor, and those
  // must not write to a list that is gone.
  void TearDown() override { g_calls = nullptr; }
  // Hands over the calls so far and leaves the list empty, so each check sees just what happened
  // since the last one.
  std::vector<std::string> Take() { return std::exchange(calls, {}); }

  Engine engine;
  std::vector<std::string> calls;
};
}  // namespace

TEST_F(LifecycleTest, HooksFollowTheFrameOrderOverSeveralFrames) {
  engine.time().fixedDeltaTime = 0.02f;
  SceneObject& a = engine.scene().CreateObject("a");
  a.AddComponent<Recorder>();
  EXPECT_EQ(Take(), (std::vector<std::string>{"a:create", "a:enable"}));

  engine.Frame(0.02f);  // one physics step, before OnStart: a has not started yet
  EXPECT_EQ(Take(), (std::vector<std::string>{"a:start", "a:frame", "a:late"}));

  engine.Frame(0.02f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"a:physics", "a:frame", "a:late"}));

  // The 0.01 s is too short for a step but is carried over. With the next 0.02 it makes 0.03,
  // which pays for one step while a is hidden and leaves 0.01. The last 0.01 then completes
  // another step, the "a:physics" expected below.
  engine.Frame(0.01f);  // no physics step due
  EXPECT_EQ(Take(), (std::vector<std::string>{"a:frame", "a:late"}));

  a.SetActive(false);
  engine.Frame(0.02f);
  a.SetActive(true);
  engine.Frame(0.01f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"a:disable", "a:enable", "a:physics", "a:frame", "a:late"}))
      << "hidden objects get no hooks; showing again does not create or start twice";

  Destroy(a);
  EXPECT_EQ(Take(), (std::vector<std::string>{"a:disable", "a:destroy"}));
}

TEST_F(LifecycleTest, ComponentAddedMidFrameStartsAtTheNextStartStage) {
  class Spawner : public Behaviour {
   public:
    void OnFrame() override {
      // Without the flag another recorder would be made in the second frame, and its create and
      // enable calls would turn up in the second check.
      if (!spawned) {
        spawned = true;
        object().scene().CreateObject("late").AddComponent<Recorder>();
      }
    }
    bool spawned = false;
  };
  // The spawner starts and runs its frame hook within one frame, so "late" is made when that
  // frame's start stage is already over.
  engine.scene().CreateObject("spawner").AddComponent<Spawner>();
  engine.Frame(0.01f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"late:create", "late:enable"}))
      << "no frame hooks before its first OnStart";
  engine.Frame(0.01f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"late:start", "late:frame", "late:late"}));
}

TEST_F(LifecycleTest, DisabledComponentIsCreatedButNotEnabledOrStarted) {
  // On a live object AddComponent would run create and enable at once. On a dormant one the
  // recorder can be switched off before its first hook.
  SceneObject& o = engine.scene().CreateDormant("o");
  auto& r = o.AddComponent<Recorder>();
  r.SetEnabled(false);
  engine.scene().Wake(o);
  engine.Frame(0.01f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"o:create"}));
  r.SetEnabled(true);
  engine.Frame(0.01f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"o:enable", "o:start", "o:frame", "o:late"}));
}

TEST_F(LifecycleTest, ChildOfHiddenParentWaitsForItsCreationUntilShown) {
  SceneObject& parent = engine.scene().CreateObject("p");
  // The parent is hidden before the child exists. The child's own flag is on, yet its ancestor
  // keeps it inactive in the hierarchy, and even OnCreate is held back until the parent is shown.
  parent.SetActive(false);
  SceneObject& child = engine.scene().CreateObject("c", &parent.transform());
  child.AddComponent<Recorder>();
  EXPECT_TRUE(Take().empty());
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.activeInHierarchy());
  parent.SetActive(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"c:create", "c:enable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredDuringAFrameAndTakesChildren) {
  class Killer : public Behaviour {
   public:
    void OnFrame() override {
      if (target) {
        Destroy(*target);
        // Read in the same hook, right after the request. A Ref turns empty once its target is
        // destroyed, so true here proves the object was still there.
        stillThere = static_cast<bool>(target);
      }
    }
    Ref<SceneObject> target;
    bool stillThere = false;
  };
  SceneObject& victim = engine.scene().CreateObject("v");
  SceneObject& child = engine.scene().CreateObject("vc", &victim.transform());
  child.AddComponent<Recorder>();
  Ref<SceneObject> childRef(child);
  auto& k = engine.scene().CreateObject("k").AddComponent<Killer>();
  k.target = victim;
  engine.Frame(0.01f);
  EXPECT_TRUE(k.stillThere) << "deferred to the end of the frame";
  EXPECT_FALSE(k.target);
  EXPECT_FALSE(childRef);
  auto calls = Take();
  // The recorder sits on the child alone, so this last call shows that destroying the victim took
  // the child with it.
  EXPECT_EQ(calls.back(), "vc:destroy");
}

// Teardown hooks that try to reshape what is being freed: a carrier dropping what it
// holds, an effect made where the object was, a sibling switched back on.
TEST_F(LifecycleTest, TeardownHooksCannotReshapeWhatIsBeingFreed) {
  class Meddler : public Behaviour {
   public:
    // Runs while the carrier is being torn down. The new object is put under a transform that is
    // about to go and ends up without a parent. The sibling is asked to wake on the dying object
    // and must get no OnEnable.
    void OnDisable() override {
      if (made) *made = object().scene().CreateObject("effect", &transform());
      if (sibling) sibling->SetEnabled(true);
    }
    void OnDestroy() override {
      // Too late to save the held object: it was a child when the destroy began, so it goes with
      // the carrier although this asks to unparent it.
      if (drop) drop->transform().SetParent(nullptr);
    }
    Ref<SceneObject> drop;
    Ref<SceneObject>* made = nullptr;  // outlives the meddler
    Component* sibling = nullptr;
  };
  SceneObject& carrier = engine.scene().CreateObject("carrier");
  carrier.transform().SetPosition({3, 0, 0});
  SceneObject& held = engine.scene().CreateObject("held", &carrier.transform());
  Ref<SceneObject> heldRef(held);
  auto& meddler = carrier.AddComponent<Meddler>();
  Ref<SceneObject> effect;
  meddler.drop = held;
  meddler.made = &effect;
  Recorder& sleeper = carrier.AddComponent<Recorder>();
  sleeper.SetEnabled(false);
  meddler.sibling = &sleeper;
  engine.Frame(0.01f);
  // Drops the sleeper's create, enable and disable calls from the setup, so that the check below
  // sees only what the destroy causes.
  Take();

  Destroy(carrier);
  EXPECT_FALSE(heldRef) << "what it held goes with it";
  ASSERT_TRUE(effect) << "made under it, the effect outlives it";
  EXPECT_EQ(effect->transform().parent(), nullptr);
  EXPECT_EQ(Take(), std::vector<std::string>{"carrier:destroy"}) << "the sibling is not woken to die, only destroyed";
  engine.Frame(0.01f);  // nothing freed is left in the frame's lists
}

TEST_F(LifecycleTest, ErrorInAHookIsLoggedAndTheFrameGoesOn) {
  class Faulty : public Behaviour {
   public:
    void OnFrame() override {
      Ref<SceneObject> empty;
      empty->SetActive(false);  // throws MissingReference
    }
  };
  LogCapture log(engine.log());
  // Made before "good", so its error comes earlier in the frame loop than the recorder's hook,
  // which still has to run.
  engine.scene().CreateObject("bad").AddComponent<Faulty>();
  engine.scene().CreateObject("good").AddComponent<Recorder>();
  engine.Frame(0.01f);
  engine.Frame(0.01f);
  EXPECT_TRUE(log.ContainsSubstring("Faulty.OnFrame on 'bad': missing reference to SceneObject"));
  auto calls = Take();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "good:frame"), calls.end());
}

// A hook that fails every frame is told once, then counted: every ten seconds of frames while
// it goes on and once when it stops, so a bad level never floods the log. A failure that comes
// back later is told afresh.
TEST_F(LifecycleTest, AnErrorRepeatedEveryFrameIsLoggedOnceWithACount) {
  class Failing : public Behaviour {
   public:
    bool failing = true;
    void OnFrame() override {
      if (failing) throw std::runtime_error("no wheels");
    }
  };
  LogCapture log(engine.log());
  Failing& f = engine.scene().CreateObject("cart").AddComponent<Failing>();
  engine.scene().CreateObject("other").AddComponent<Recorder>();
  const std::string line = f.TypeName() + ".OnFrame on 'cart': no wheels";
  auto lines = [&] {
    std::vector<std::string> out;
    for (const LogLine& l : log.lines())
      if (l.level == LogLevel::Error) out.push_back(l.text);
    return out;
  };
  // The failures split as 1000 = 1 + 600 + 399. The first is logged in full, the next 600 are told
  // as one count, and the last 399 are still untold when the hook stops failing.
  for (int i = 0; i < 1000; ++i) engine.Frame(0.01f);
  f.failing = false;
  // This many frames without the failure end the run of repeats and bring out the remaining 399.
  for (int i = 0; i < Logger::kRepeatQuietFrames; ++i) engine.Frame(0.01f);
  EXPECT_EQ(lines(), (std::vector<std::string>{line, line + " (repeated 600 times)", line + " (repeated 399 times)"}));
  const auto calls = Take();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "other:frame"), 1000 + Logger::kRepeatQuietFrames);

  f.failing = true;
  engine.Frame(0.01f);
  // The second failure is only counted, so the total is the three old lines plus one new one.
  engine.Frame(0.01f);
  EXPECT_EQ(lines().size(), 4u);
  EXPECT_EQ(lines().back(), line);
}
