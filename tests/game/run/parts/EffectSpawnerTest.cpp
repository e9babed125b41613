/*
 * Drives the particle spawner in a small scene and looks at which effects play where. MakeSpawner
 * builds the effects and fills the spawner's private lists, a test asks for an effect at a point,
 * and PlayingAt reads the result back from the live scene. Points are kept well apart, because an
 * effect is recognised only by its name and position. Calls that no list entry can serve must
 * throw.
 */
#include <algorithm>
#include <functional>
#include <stdexcept>
#include <vector>

#include "game/core/ParticleSpawnerController.h"
#include "tests/game/run/parts/PartsFixture.h"

using namespace parts_test;

namespace {

class EffectSpawnerTest : public PartsTest {
 protected:
  ParticleEffect& Effect(const std::string& name) {
    auto& e = engine.scene().CreateObject(name).AddComponent<ParticleEffect>();
    // PlayingAt counts whatever plays at a point, so an effect may not start by itself.
    e.playOnAwake = false;
    return e;
  }
  // One per scene: a second copy of the service removes itself.
  ParticleSpawnerController& MakeSpawner(int battleEffects) {
    std::vector<Ref<ParticleEffect>> battle, boxes;
    for (int i = 0; i < battleEffects; ++i) battle.emplace_back(Effect("Impact" + std::to_string(i)));
    // There are three box effects whatever the battle count is, so valid box indexes are 0 to 2.
    for (int i = 0; i < 3; ++i) boxes.emplace_back(Effect("Box" + std::to_string(i)));
    auto& s = engine.scene().CreateObject("Effects").AddComponent<ParticleSpawnerController>();
    SetField(s, "_battleParticleSystems", battle);
    SetField(s, "_boxParticleSystems", boxes);
    SetField(s, "_partConnectionParticle", Ref<ParticleEffect>(Effect("Snap")));
    SetField(s, "_deathParticle", Ref<ParticleEffect>(Effect("Death")));
    return s;
  }
  // The effects standing on `point` and playing.
  std::vector<std::string> PlayingAt(const Vec3& point) {
    std::vector<std::string> names;
    for (ParticleEffect* e : engine.scene().Live<ParticleEffect>())
      if (e->isPlaying() && glm::distance(e->transform().position(), point) < 1e-5f)
        names.push_back(e->object().name());
    return names;
  }
};

// A single entry serves every impact; with several, the draw covers them.
class ImpactTest : public EffectSpawnerTest, public ::testing::WithParamInterface<int> {};

TEST_P(ImpactTest, EachImpactMovesOneOfTheSceneEffectsToThePointAndPlaysIt) {
  const int entries = GetParam();
  // A fixed seed makes the twelve draws the same on every run, which the check that every entry
  // gets used depends on.
  engine.SeedRandom(5);
  ParticleSpawnerController& fx = MakeSpawner(entries);
  const std::size_t objects = engine.scene().objectCount();
  std::vector<std::string> served;
  for (int j = 0; j < 12; ++j) {
    const Vec3 point{static_cast<float>(j), 0.0f, 100.0f};
    fx.PlayBattleParticle(point);
    const std::vector<std::string> here = PlayingAt(point);
    ASSERT_EQ(here.size(), 1u) << "impact " << j;
    served.push_back(here[0]);
    if (entries == 1) {
      EXPECT_EQ(here[0], "Impact0");
    }
    // Only a repeat empties the earlier point, since that one effect had to leave it. When another
    // effect serves the impact, the earlier one may still be playing where it was.
    if (j > 0 && served[j] == served[j - 1]) {
      EXPECT_TRUE(PlayingAt({j - 1.0f, 0.0f, 100.0f}).empty()) << "the same effect moved on to the new point";
    }
  }
  EXPECT_EQ(engine.scene().objectCount(), objects) << "effects are reused, never made";
  // unique drops only neighbouring repeats, so the names are sorted first. What is left is the
  // number of different effects used, 1 or 3, and it must match the list size.
  std::sort(served.begin(), served.end());
  EXPECT_EQ(std::unique(served.begin(), served.end()) - served.begin(), entries);
}
INSTANTIATE_TEST_SUITE_P(Entries, ImpactTest, ::testing::Values(1, 3));

TEST_F(EffectSpawnerTest, TheOtherEffectsPlayAtTheirPointAndABadIndexNamesTheList) {
  ParticleSpawnerController& fx = MakeSpawner(1);
  const struct {
    std::function<void(const Vec3&)> play;
    const char* effect;
  } cases[] = {
      {[&](const Vec3& p) { fx.PlayBoxParticle(p, 2); }, "Box2"},
      {[&](const Vec3& p) { fx.PlayBoxParticle(p, 0); }, "Box0"},
      {[&](const Vec3& p) { fx.PlayPartConnectionParticle(p); }, "Snap"},
      {[&](const Vec3& p) { fx.PlayDeathParticle(p); }, "Death"},
  };
  float x = 0.0f;
  for (const auto& c : cases) {
    // x grows before it is used, giving 3, 6, 9 and 12, so no effect still playing from an earlier
    // case stands on the new point.
    const Vec3 point{x += 3.0f, 1.0f, -2.0f};
    c.play(point);
    EXPECT_EQ(PlayingAt(point), std::vector<std::string>{c.effect});
  }
  // These are the indexes just outside either end of the three entries. The message must name the
  // field and its size, so a wrong scene setup can be traced.
  for (int team : {-1, 3}) {
    try {
      fx.PlayBoxParticle(Vec3(0.0f), team);
      ADD_FAILURE() << "team " << team << " has no box effect";
    } catch (const std::out_of_range& e) {
      EXPECT_NE(std::string(e.what()).find("_boxParticleSystems has 3 effects"), std::string::npos) << e.what();
    }
  }
  // With the list emptied there is nothing to draw from, and that has to surface as the same
  // exception type.
  SetField(fx, "_battleParticleSystems", std::vector<Ref<ParticleEffect>>{});
  EXPECT_THROW(fx.PlayBattleParticle(Vec3(0.0f)), std::out_of_range);
}

}  // namespace
