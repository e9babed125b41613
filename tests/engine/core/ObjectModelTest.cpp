/*
 * Checks how scene objects, transforms and components behave when they are referenced, searched,
 * reparented, built from templates and carried over scene loads, and then how seeded random
 * streams replay. The object tests build small trees in an engine, change them and look again
 * through handles, searches or poses. Objects made dormant run no hooks until woken, so templates
 * and scene recipes can fill in fields first. The load test writes down what teardown hooks see,
 * which pins the order in which the old scene, the new scene and kept objects come and go.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Random.h"

using namespace eng;

namespace {
// Carries a number so that a test can tell which of several components a search returned.
class Tag : public Behaviour {
 public:
  int value = 0;
};
class Other : public Behaviour {};

// Poses pass through rotations and scales in float, so each axis may be off by up to 0.0001.
void ExpectNear(const Vec3& a, const Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// A template written in code: a root with a Tag and one child.
class CodeTemplate : public ObjectTemplate {
 public:
  // Returns the tree still dormant, so value is set before a hook could read it. Waking is left to
  // the caller: Instantiate does it, as the IsCreated check on its result shows.
  SceneObject& Build(Scene& scene, Transform* parent) const override {
    SceneObject& root = scene.CreateDormant("made", parent);
    root.transform().SetLocalPosition({1, 2, 3});
    root.AddComponent<Tag>().value = 7;
    scene.CreateDormant("child", &root.transform()).AddComponent<Other>();
    return root;
  }
  // Returned by reference, so the string has to be a member that outlives the call.
  const std::string& path() const override { return path_; }
  std::string path_ = "code";
};

class ObjectModelTest : public ::testing::Test {
 protected:
  void SetUp() override { engine.log().SetEcho(false); }
  Engine engine;
};
}  // namespace

TEST_F(ObjectModelTest, RefReadsEmptyOnceItsTargetIsDestroyedAndThrowsWithTheTypeName) {
  SceneObject& o = engine.scene().CreateObject("o");
  Ref<Tag> tag(o.AddComponent<Tag>());
  Ref<SceneObject> obj(o);
  Ref<Transform> tr(o.transform());
  EXPECT_TRUE(tag && obj && tr);
  // Destroying the object empties the handles to its component and its transform as well as the
  // one to the object itself.
  engine.Destroy(o);
  EXPECT_FALSE(tag);
  EXPECT_FALSE(obj);
  EXPECT_FALSE(tr);
  // Access through an empty handle throws, so a stale handle shows up where it is used, and the
  // message names the type that was wanted.
  EXPECT_THROW(tag->value = 1, MissingReference);
  try {
    (void)tag->value;
  } catch (const MissingReference& e) {
    EXPECT_NE(std::string(e.what()).find("Tag"), std::string::npos);
  }
  // A slot reused by a new object does not revive the old handle.
  SceneObject& fresh = engine.scene().CreateObject("fresh");
  fresh.AddComponent<Tag>();
  EXPECT_FALSE(tag);
}

TEST_F(ObjectModelTest, SearchesSkipInactiveObjectsUnlessAskedAndFollowHierarchyOrder) {
  SceneObject& a = engine.scene().CreateObject("a");
  SceneObject& hidden = engine.scene().CreateObject("hidden");
  SceneObject& under = engine.scene().CreateObject("under", &hidden.transform());
  SceneObject& b = engine.scene().CreateObject("b");
  a.AddComponent<Other>();
  under.AddComponent<Tag>().value = 1;
  b.AddComponent<Tag>().value = 2;
  // Hiding the parent makes "under" inactive too, though its own flag stays on. In hierarchy order
  // its Tag, 1, comes before b's 2, so a search that includes inactive objects gives 1 first and a
  // plain one gives 2.
  hidden.SetActive(false);

  EXPECT_EQ(FindFirst<Tag>(engine)->value, 2);
  EXPECT_EQ(FindFirst<Tag>(engine, true)->value, 1);
  EXPECT_EQ(FindAll<Tag>(engine).size(), 1u);
  EXPECT_EQ(FindAll<Tag>(engine, true).size(), 2u);
  // The object the search starts from is tested as well: hidden is inactive, so without the flag
  // its subtree yields nothing.
  EXPECT_EQ(hidden.GetComponentInChildren<Tag>(), nullptr);
  EXPECT_EQ(hidden.GetComponentInChildren<Tag>(true)->value, 1);
  // A search through parents begins with the object itself, so "under" finds its own Tag.
  EXPECT_EQ(under.GetComponentInParent<Tag>(true)->value, 1);
  EXPECT_EQ(FindFirst<Behaviour>(engine), a.GetComponent<Other>()) << "base types match too";
}

TEST_F(ObjectModelTest, VisitingComponentsInChildrenMeetsWhatCollectingFindsInTheSameOrder) {
  SceneObject& root = engine.scene().CreateObject("root");
  SceneObject& first = engine.scene().CreateObject("first", &root.transform());
  SceneObject& hidden = engine.scene().CreateObject("hidden", &root.transform());
  SceneObject& deep = engine.scene().CreateObject("deep", &hidden.transform());
  SceneObject& last = engine.scene().CreateObject("last", &root.transform());
  root.AddComponent<Tag>().value = 1;
  first.AddComponent<Tag>().value = 2;
  first.AddComponent<Tag>().value = 3;  // two on one object: both, in the order added
  deep.AddComponent<Tag>().value = 4;
  last.AddComponent<Other>();
  last.AddComponent<Tag>().value = 5;
  // Its value is still 0, so if a destroyed Tag were met, an extra 0 would show in the lists.
  engine.Destroy(first.AddComponent<Tag>());  // gone already: neither way sees it
  hidden.SetActive(false);

  // Without inactive objects both ways give 1, 2, 3, 5. With them deep's 4 comes before 5, because
  // the subtree of one child is finished before the next sibling is visited.
  for (const bool includeInactive : {false, true}) {
    std::vector<int> collected, visited;
    for (Tag* t : root.GetComponentsInChildren<Tag>(includeInactive)) collected.push_back(t->value);
    root.ForEachComponentInChildren<Tag>([&](Tag& t) { visited.push_back(t.value); }, includeInactive);
    EXPECT_EQ(visited, collected) << "includeInactive " << includeInactive;
  }
  std::vector<int> all;
  root.ForEachComponentInChildren<Tag>([&](Tag& t) { all.push_back(t.value); }, true);
  EXPECT_EQ(all, (std::vector<int>{1, 2, 3, 4, 5}));
  int seen = 0;
  hidden.ForEachComponentInChildren<Tag>([&](Tag&) { ++seen; });
  EXPECT_EQ(seen, 0) << "an inactive object's subtree is skipped unless asked for";
}

TEST_F(ObjectModelTest, ReparentingKeepsOrResetsTheWorldPose) {
  SceneObject& parent = engine.scene().CreateObject("p");
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetRotation(Euler(0, 90, 0));
  parent.transform().SetLocalScale(Vec3(2.0f));
  SceneObject& child = engine.scene().CreateObject("c");
  child.transform().SetPosition({10, 0, 5});

  // Keeping the world pose means new local values. Under a parent at x 10, turned by 90 degrees
  // and scaled by 2, the child's local position becomes (-2.5, 0, 0) and its local scale 0.5.
  child.transform().SetParent(&parent.transform(), true);
  ExpectNear(child.transform().position(), {10, 0, 5});
  ExpectNear(child.transform().lossyScale(), Vec3(1.0f));

  SceneObject& other = engine.scene().CreateObject("o");
  other.transform().SetLocalPosition({0, 0, 1});
  // With false the local values stay and the world pose follows the parent: (0, 0, 1) doubled is
  // (0, 0, 2), turned it is (2, 0, 0), and the parent's x of 10 makes the 12 below.
  other.transform().SetParent(&parent.transform(), false);
  ExpectNear(other.transform().localPosition(), {0, 0, 1});
  ExpectNear(other.transform().position(), {12, 0, 0});  // scaled by 2 and turned to +x
  ExpectNear(other.transform().forward(), {1, 0, 0});

  EXPECT_EQ(child.transform().GetSiblingIndex(), 0);
  EXPECT_EQ(other.transform().GetSiblingIndex(), 1);
  other.transform().SetSiblingIndex(0);
  EXPECT_EQ(&parent.transform().GetChild(0), &other.transform());

  // Without a second argument the world pose is kept. The child joins the scene's roots at the end
  // of their list.
  child.transform().SetParent(nullptr);
  ExpectNear(child.transform().position(), {10, 0, 5});
  EXPECT_EQ(engine.scene().roots().back(), &child);
}

TEST_F(ObjectModelTest, InstantiateBuildsALiveCopyAtAPoseUnderAParent) {
  CodeTemplate tmpl;
  SceneObject& holder = engine.scene().CreateObject("holder");
  holder.transform().SetPosition({0, 10, 0});
  // No pose is given, so the root keeps the position set in the template.
  SceneObject& a = Instantiate(engine, tmpl);
  ExpectNear(a.transform().position(), {1, 2, 3});
  EXPECT_TRUE(a.GetComponent<Tag>()->IsCreated());
  // The pose counts in world space: it replaces the template's (1, 2, 3), and the holder's height
  // of 10 is not added to it.
  SceneObject& b = Instantiate(engine, tmpl, {5, 0, 0}, Euler(0, 90, 0), &holder.transform());
  ExpectNear(b.transform().position(), {5, 0, 0});
  ExpectNear(b.transform().forward(), {1, 0, 0});
  EXPECT_EQ(b.transform().parent(), &holder.transform());
  EXPECT_EQ(b.GetComponentInChildren<Other>()->name(), "child");
}

TEST_F(ObjectModelTest, LoadingASceneDestroysTheOldOneFirstAndKeepsWhatWasKeptAcrossLoads) {
  std::vector<std::string> order;
  // Stays silent while order is null. So one can be added to a live object, where OnCreate runs at
  // once, and be given its list and label afterwards.
  struct Noisy : Behaviour {
    std::vector<std::string>* order = nullptr;
    std::string label;
    void OnCreate() override {
      if (order) order->push_back("create " + label);
    }
    // Teardown hooks may search: they find what outlives the load, not the scene going.
    void OnDisable() override {
      if (!order) return;
      // The scene being torn down in the loads has a Tag of its own that must not be found, so
      // "finds" there means the keeper's Tag in the persistent scene.
      const bool found = FindFirst<Tag>(engine()) != nullptr;
      order->push_back("disable " + label + " in " + engine().scene().name() + (found ? " finds" : " misses"));
    }
    void OnDestroy() override {
      // Counts the Noisy components a search still reaches. A 0 shows that the one being destroyed
      // is no longer found itself.
      if (order) order->push_back("destroy " + label + " with " + std::to_string(FindAll<Noisy>(engine()).size()));
    }
  };
  engine.SetSceneProvider([&](int index, std::string& error) -> std::optional<SceneRecipe> {
    if (index > 2) {
      error = "no scene " + std::to_string(index);
      return std::nullopt;
    }
    // The recipe runs after the provider has returned, so index is copied, while order belongs to
    // the test and can be captured by reference. The objects are made dormant so that list and
    // label are in place before OnCreate writes them.
    return SceneRecipe{"level" + std::to_string(index), [&, index](Scene& s) {
                         auto& n = s.CreateDormant("n").AddComponent<Noisy>();
                         n.order = &order;
                         n.label = std::to_string(index);
                         s.CreateDormant("tagged").AddComponent<Tag>();
                       }};
  });
  SceneObject& keeper = engine.scene().CreateObject("keeper");
  keeper.AddComponent<Tag>();
  engine.KeepAcrossLoads(keeper);
  Ref<SceneObject> kept(keeper);

  ASSERT_TRUE(engine.LoadScene(1));
  ASSERT_TRUE(engine.LoadScene(2));
  // "create 2" comes last because the old scene is gone before the new one wakes. In between, the
  // engine's scene is one named "empty", so hooks that ask for it still get a scene.
  EXPECT_EQ(order, (std::vector<std::string>{"create 1", "disable 1 in empty finds", "destroy 1 with 0", "create 2"}));
  EXPECT_TRUE(kept);
  EXPECT_EQ(FindFirst<Tag>(engine)->object().name(), "tagged") << "the active scene is searched first";

  LogCapture log(engine.log());
  // The provider refuses indices above 2 by returning nothing and filling in the error text, which
  // ends up in the log.
  EXPECT_FALSE(engine.LoadScene(9));
  EXPECT_EQ(engine.scene().name(), "level2") << "a failed load keeps the running scene";
  EXPECT_TRUE(log.ContainsSubstring("no scene 9"));

  // During a frame the load waits for the end of the frame.
  struct Loads : Behaviour {
    void OnFrame() override { engine().LoadScene(1); }
  };
  engine.scene().CreateObject("l").AddComponent<Loads>();
  engine.Frame(0.01f);  // starts the loader
  engine.Frame(0.01f);  // its OnFrame asks for the load
  EXPECT_EQ(engine.scene().name(), "level1");
  // Drops what the earlier loads wrote. Setting no scene then tears down level1 with the same hook
  // results as a load.
  order.clear();
  engine.SetScene(nullptr);
  EXPECT_EQ(order, (std::vector<std::string>{"disable 1 in empty finds", "destroy 1 with 0"}));

  // Shutting down takes the kept objects last; their hooks may still search.
  order.clear();
  {
    // The block ends this engine's life before the order is compared. "active" goes first, so it
    // still finds held's Tag and counts one Noisy. When "kept" goes, its own scene is no longer
    // searched, hence "misses" and 0. No "create" is written, because order was still null when
    // the components were added.
    Engine inner;
    auto& a = inner.scene().CreateObject("a").AddComponent<Noisy>();
    a.order = &order;
    a.label = "active";
    SceneObject& held = inner.scene().CreateObject("held");
    auto& b = held.AddComponent<Noisy>();
    b.order = &order;
    b.label = "kept";
    held.AddComponent<Tag>();
    inner.KeepAcrossLoads(held);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"disable active in empty finds", "destroy active with 1",
                                             "disable kept in empty misses", "destroy kept with 0"}));
}

TEST(RandomTest, SeededDrawsReplayAndRespectTheirRanges) {
  Random random;
  random.Seed(42);
  std::vector<int> first;
  for (int i = 0; i < 20; ++i) first.push_back(random.Range(0, 100));
  random.Seed(42);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(random.Range(0, 100), first[i]);

  bool sawLow = false, sawHigh = false;
  // The possible values are 0, 1 and 2, so missing either end in 2000 draws by chance is
  // practically impossible. A false flag means that value cannot come up.
  for (int i = 0; i < 2000; ++i) {
    const int v = random.Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3) << "integer draws exclude the upper end";
    sawLow |= v == 0;
    sawHigh |= v == 2;
    const float f = random.Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  EXPECT_EQ(random.Range(5, 5), 5) << "an empty range gives its start";

  const std::uint64_t topDraw = 3138459;  // its first Value() is exactly 1
  random.Seed(topDraw);
  // Guards the premise: if the generator changed, this seed might no longer give the top draw, and
  // the check on Range would then prove nothing.
  ASSERT_EQ(random.Value(), 1.0f);
  // Value used up the draw, so the stream is seeded again for Range to take the same one.
  random.Seed(topDraw);
  EXPECT_EQ(random.Range(-0.3f, 1.1f), 1.1f) << "the top draw lands on max, not one step past it";
}

// The engine's two streams: what only looks different draws from its own stream, so however
// much juice plays, the gameplay draws of a seed stay the same.
TEST(RandomTest, CosmeticDrawsNeverMoveTheGameplayStream) {
  // Plays ten rounds on a fresh engine, with the given number of cosmetic draws before each
  // gameplay draw. With 7 that makes 70 extra draws, which must leave the ten results unchanged.
  auto gameplayDraws = [](int cosmeticDraws) {
    Engine engine;
    engine.SeedRandom(9);
    std::vector<int> draws;
    for (int i = 0; i < 10; ++i) {
      for (int k = 0; k < cosmeticDraws; ++k) engine.cosmeticRandom().Value();
      draws.push_back(engine.random().Range(0, 1000));
    }
    return draws;
  };
  EXPECT_EQ(gameplayDraws(0), gameplayDraws(7));
  Random alone(9);
  EXPECT_EQ(gameplayDraws(3).front(), alone.Range(0, 1000)) << "the gameplay stream is the seeded stream itself";

  Engine engine;
  engine.SeedRandom(9);
  EXPECT_EQ(engine.random().seed(), 9u);
  EXPECT_EQ(engine.cosmeticRandom().seed(), 9u) << "one seed sets both, so a replay's sparkles match too";
}
