/*
 * Checks that HashEngine gives equal numbers for equal state and a different one after each listed
 * change. HashAfter builds the same small world in a new Engine, runs one frame, applies the
 * change and returns the hash, so the numbers compared come from separately built engines. The
 * last test passes a filter that keeps chosen roots out of the hash.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StateHash.h"

using namespace eng;

namespace {
// Two roots, one with a child: enough to see order, nesting and every field count.
std::uint64_t HashAfter(const std::function<void(Engine&, SceneObject&, SceneObject&, SceneObject&)>& change) {
  Engine engine;
  auto scene = std::make_unique<Scene>("level", 1);
  SceneObject& a = scene->CreateObject("a");
  SceneObject& b = scene->CreateObject("b");
  SceneObject& child = scene->CreateObject("child", &a.transform());
  a.transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
  engine.SetScene(std::move(scene));
  engine.Frame(1.0f / 60.0f);
  // An empty function skips the change, which is how HashAfter({}) yields the base number. The
  // change comes after the frame, so it is hashed as it was made.
  if (change) change(engine, a, b, child);
  StateHash hash;
  HashEngine(hash, engine);
  return hash.value();
}
}  // namespace

TEST(StateHash, TheSameStateGivesTheSameNumber) { EXPECT_EQ(HashAfter({}), HashAfter({})); }

TEST(StateHash, AnyChangeToWhatItCoversChangesTheNumber) {
  const std::uint64_t base = HashAfter({});
  const struct {
    const char* what;
    std::function<void(Engine&, SceneObject&, SceneObject&, SceneObject&)> change;
  } cases[] = {
      {"a position one ulp off",
       [](Engine&, SceneObject& a, SceneObject&, SceneObject&) {
         // The next float above 1 is 1 + 2^-23, about 1.00000012; a hash of rounded values would
         // miss it.
         a.transform().SetLocalPosition({std::nextafter(1.0f, 2.0f), 2.0f, 3.0f});
       }},
      {"a rotation", [](Engine&, SceneObject&, SceneObject& b,
                        SceneObject&) { b.transform().SetLocalRotation(Quat(0.0f, 0.0f, 1.0f, 0.0f)); }},
      {"a scale", [](Engine&, SceneObject&, SceneObject&, SceneObject& c) { c.transform().SetLocalScale(Vec3(2.0f)); }},
      {"an object hidden", [](Engine&, SceneObject&, SceneObject& b, SceneObject&) { b.SetActive(false); }},
      {"a child moved to another parent",
       [](Engine&, SceneObject&, SceneObject& b, SceneObject& c) { c.transform().SetParent(&b.transform(), false); }},
      {"an object more", [](Engine& e, SceneObject&, SceneObject&, SceneObject&) { e.scene().CreateObject("d"); }},
      {"a frame more", [](Engine& e, SceneObject&, SceneObject&, SceneObject&) { e.Frame(1.0f / 60.0f); }},
  };
  // Each case starts from a newly built world, so the changes do not add up.
  for (const auto& c : cases) EXPECT_NE(HashAfter(c.change), base) << c.what;
}

TEST(StateHash, ALeftOutRootIsNotCounted) {
  auto hashWith = [](bool bot) {
    Engine engine;
    engine.scene().CreateObject("level thing");
    if (bot) engine.persistentScene().CreateObject("bot");
    StateHash hash;
    // Returning true leaves the root out. The bot lives in the persistent scene, so the filter has
    // to reach that scene as well.
    HashEngine(hash, engine, [](const SceneObject& o) { return o.name() == "bot"; });
    return hash.value();
  };
  EXPECT_EQ(hashWith(true), hashWith(false));
}
