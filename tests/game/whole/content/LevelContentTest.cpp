/*
 * Loads the shipped scenes and templates and measures the outcome in numbers: who stands where,
 * which colours match, where world points land on the screen and how high drawn meshes reach.
 * ContentTest holds the engine, the fixed seed and the frame stepping. The level and camera tests
 * load a scene and step some frames before they look, while the part test poses template instances
 * by hand and steps none. The helpers start from a given Transform: InHierarchyOrder collects
 * components, DrawnHeights uses it to find the lowest and highest vertex, and FindUnder looks up
 * an object by name.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/data/DataLoader.h"
#include "engine/nav/NavWalkable.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShape.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameController.h"
#include "game/core/ProfileController.h"
#include "game/core/RobotPartKind.h"
#include "game/run/EnemyComponent.h"
#include "game/run/PartComponent.h"
#include "game/run/PartContainerComponent.h"
#include "game/run/PartsCollector.h"
#include "game/run/PlayerController.h"
#include "tests/common/GameFixture.h"

using namespace eng;
using namespace game;
namespace fs = std::filesystem;

// The shipped levels and templates, played headless from a fresh install: what a run needs
// is there and reads on a phone screen.
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class ContentTest : public ::testing::Test {
 protected:
  // Seeded before any scene loads, so a level that fails does so again with the same random
  // choices.
  void SetUp() override { engine.SeedRandom(7); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }
  // A template that does not load is reported here, but the test goes on with an empty reference,
  // so callers must check what they get. The errors list is tested first because front() on an
  // empty vector is undefined.
  TemplateRef Template(const std::string& path) {
    DataLoader loader(SR_SOURCE_ASSETS, fixture.registry());
    std::vector<std::string> errors;
    TemplateRef t = loader.LoadTemplate(path, errors);
    if (!t) ADD_FAILURE() << path << ": " << (errors.empty() ? "not loaded" : errors.front());
    return t;
  }

  testcommon::GameFixture fixture;
  // Bound to the fixture's engine, so it must stay declared after fixture: members are initialised
  // in the order of their declaration.
  Engine& engine = fixture.engine();
};

// Depth first, the object itself first, as the name tag's contract counts.
template <class T>
std::vector<T*> InHierarchyOrder(Transform& root) {
  std::vector<T*> found;
  // A std::function, because the lambda has to call itself by name.
  std::function<void(Transform&)> walk = [&](Transform& t) {
    // Takes at most one T from an object and does not skip inactive objects. DrawnHeights filters
    // those out itself.
    if (T* c = t.object().template GetComponent<T>()) found.push_back(c);
    for (Transform* child : t.children()) walk(*child);
  };
  walk(root);
  return found;
}

// The lowest and highest world heights of what an object and its active children draw.
struct Span {
  // The limits start the wrong way round so that the first vertex replaces both. When nothing is
  // drawn they stay like this, with low above high.
  float low = std::numeric_limits<float>::max();
  float high = std::numeric_limits<float>::lowest();
};
// Without children only a renderer on the root itself counts.
Span DrawnHeights(Transform& root, bool withChildren = true) {
  Span s;
  for (MeshRenderer* r : InHierarchyOrder<MeshRenderer>(root)) {
    if (!r->object().activeInHierarchy() || (!withChildren && &r->transform() != &root)) continue;
    // The mesh's own matrix applies first, then the object's place in the world.
    const Mat4 m = r->transform().LocalToWorld() * r->MeshMatrix();
    const MeshData mesh = BuildMesh(r->shape());
    for (std::size_t i = 0; i < mesh.vertexCount(); ++i) {
      // Every vertex is transformed, not just the corners of a box, so a turned part gives its
      // true height. The 1 in the fourth place makes the matrix's translation count.
      const float y = (m * Vec4(mesh.Position(i), 1.0f)).y;
      s.low = std::min(s.low, y);
      s.high = std::max(s.high, y);
    }
  }
  return s;
}

// Depth first with the root included: the first exact match wins, and null means there is none.
Transform* FindUnder(Transform& root, const std::string& name) {
  if (root.object().name() == name) return &root;
  for (Transform* c : root.children())
    if (Transform* t = FindUnder(*c, name)) return t;
  return nullptr;
}

// A runner without a Spine or without a renderer on it gives an all-zero colour, so the comparison
// with the base's colour decides instead of a null pointer.
Color ShirtOf(Transform& runner) {
  const Transform* spine = FindUnder(runner, "Spine");
  const MeshRenderer* r = spine ? spine->object().GetComponent<MeshRenderer>() : nullptr;
  return r ? r->color() : Color(0.0f);
}

class EveryLevel : public ContentTest, public ::testing::WithParamInterface<int> {};

}  // namespace

// A shirt in the wrong colour, a rival without a base or a tag without its portrait is a
// level the player cannot read; this plays each level's opening and looks.
TEST_P(EveryLevel, OpensWithEachTeamAtItsSpawnInItsBaseColourAndEachRivalTagged) {
  ASSERT_TRUE(engine.LoadScene(GetParam())) << engine.lastLoadError();
  Frames(10);
  const GameController& gc = GameController::Require(engine);

  // Keyed by team, so two runners of one team would fill a single entry and the counts below would
  // show it.
  std::map<int, Transform*> runners;
  ForEachLive<PlayerController>(engine, [&](PlayerController& p) { runners[p.GetTeamIndex()] = &p.transform(); });
  ForEachLive<EnemyComponent>(engine, [&](EnemyComponent& e) { runners[e.GetTeamIndex()] = &e.transform(); });
  // Less the player's own runner: three runners make two rivals.
  const int rivals = static_cast<int>(runners.size()) - 1;
  // The tutorial plays the player's runner alone, on parts placed by hand.
  ASSERT_GE(rivals, gc.IsTutorial ? 0 : 1);
  ASSERT_LE(rivals, 2);
  // Checked ahead of the loop below, which uses the team number as an index into this list.
  ASSERT_EQ(gc.EnemySpawnPoints.size(), runners.size());

  std::map<int, PartsCollector*> bases;
  ForEachLive<PartsCollector>(engine, [&](PartsCollector& b) { bases[b.GetTeamIndex()] = &b; });
  ASSERT_EQ(bases.size(), runners.size()) << "one base per team";

  for (auto& [team, runner] : runners) {
    SCOPED_TRACE("team " + std::to_string(team));
    ASSERT_TRUE(bases.count(team));
    const Vec3 at = runner->position(), spawn = gc.EnemySpawnPoints[team]->position();
    // After ten frames each runner must still be within 0.01 of its spawn point in x and in z.
    // Height is not compared.
    EXPECT_NEAR(at.x, spawn.x, 0.01f);
    EXPECT_NEAR(at.z, spawn.z, 0.01f);
    const MeshRenderer* pad = bases[team]->object().GetComponent<MeshRenderer>();
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(ShirtOf(*runner), pad->color()) << "a runner's shirt matches its base";
    EXPECT_NE(runner->object().GetComponentInChildren<PartContainerComponent>(), nullptr);
  }

  int parts = 0;
  // IsPickable counts as 1 or 0, so parts that cannot be picked up add nothing.
  ForEachLive<PartComponent>(engine, [&](PartComponent& p) { parts += p.IsPickable(); });
  if (gc.IsTutorial)
    EXPECT_GE(parts, PartsCollector::kPartsToWin - bases[0]->GetCollectedPartsCount()) << "enough to bring home";
  else
    EXPECT_EQ(parts, 14);

  const ProfileController& profiles = ProfileController::Require(engine);
  // One tag per rival. In a level without rivals the list must be empty, and the loop below has
  // nothing to do.
  ASSERT_EQ(profiles.EnemiesHUD().size(), static_cast<std::size_t>(rivals));
  for (const Ref<Transform>& tag : profiles.EnemiesHUD()) {
    ASSERT_TRUE(tag);
    const std::vector<Image*> images = InHierarchyOrder<Image>(*tag.Get());
    const std::vector<Text*> texts = InHierarchyOrder<Text>(*tag.Get());
    // The sizes are asserted first because images[2] and texts[0] are read below. Those indexes
    // count in hierarchy order, so moving an image within the tag's template changes which one is
    // tested.
    ASSERT_GE(images.size(), 3u);
    ASSERT_GE(texts.size(), 1u);
    EXPECT_FALSE(images[2]->picture().path.empty()) << "the third image shows the portrait";
    const auto& names = profiles.NicknamesList();
    EXPECT_NE(std::find(names.begin(), names.end(), texts[0]->text()), names.end()) << texts[0]->text();
  }
}

// Range leaves out its end, so this runs build indexes 1 to 15.
INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, ::testing::Range(1, 16));

// Once the camera has found the player at the start: the field's whole width at the
// runner's depth, every base, and little past the near wall, at 45 to 55 degrees down.
TEST_F(ContentTest, TheRunCameraShowsTheWholeFieldWidthAndEveryBaseFromBehindTheRunner) {
  for (int level : {1, 2}) {
    SCOPED_TRACE("level " + std::to_string(level));
    ASSERT_TRUE(engine.LoadScene(level)) << engine.lastLoadError();
    Frames(30);
    const Camera* cam = Camera::Main(engine);
    ASSERT_NE(cam, nullptr);
    const Screen& screen = engine.screen();
    // Cross-multiplied to stay in whole numbers: for 1080 by 1920, 1080 * 16 and 1920 * 9 are both
    // 17280.
    ASSERT_EQ(screen.width * 16, screen.height * 9) << "the phone's portrait screen";
    const float pitch = ToEuler(cam->transform().rotation()).x;
    EXPECT_GE(pitch, 45.0f);
    EXPECT_LE(pitch, 55.0f);

    Transform* player = nullptr;
    ForEachLive<PlayerController>(engine, [&](PlayerController& p) { player = &p.transform(); });
    ASSERT_NE(player, nullptr);
    const SceneObject* floor = engine.scene().FindObject("Floor");
    ASSERT_NE(floor, nullptr);
    const NavWalkable* walk = floor->GetComponent<NavWalkable>();
    ASSERT_NE(walk, nullptr);
    const Vec3 centre = floor->transform().position();
    // Half the walkable size, so centre plus or minus half gives the field's edges: a width of 10
    // around x 0 runs from -5 to 5.
    const Vec3 half = walk->size() * 0.5f;
    const float z = player->position().z;
    for (float x : {centre.x - half.x, centre.x + half.x}) {
      const Vec3 p = cam->WorldToScreenPoint({x, 0.0f, z});
      EXPECT_GT(p.x, 0.0f) << "field edge at x " << x;
      EXPECT_LT(p.x, static_cast<float>(screen.width)) << "field edge at x " << x;
    }
    ForEachLive<PartsCollector>(engine, [&](PartsCollector& b) {
      // Tests the point at the base's origin, not the whole of its drawn shape.
      const Vec3 p = cam->WorldToScreenPoint(b.transform().position());
      EXPECT_TRUE(p.x > 0 && p.x < screen.width && p.y > 0 && p.y < screen.height) << "base " << b.GetTeamIndex();
    });
    // Screen y grows upward here, so a small y is low on the screen and the head has a larger y
    // than the feet.
    const Vec3 feet = cam->WorldToScreenPoint(player->position());
    const Vec3 head = cam->WorldToScreenPoint(player->position() + Vec3(0, 2, 0));
    EXPECT_LT(feet.y, screen.height * 0.5f) << "the runner stands low, the field ahead";
    // On a screen 1920 high, two units of height at the runner must cover more than 80 pixels.
    EXPECT_GT(head.y - feet.y, screen.height / 24.0f) << "the runner reads at phone size";
    // A point 0.8 beyond the field's near edge. At 1920 high it must lie below 160 pixels, and a
    // negative y, off the bottom of the screen, passes too.
    const Vec3 nearEdge = cam->WorldToScreenPoint({centre.x, 0.0f, centre.z - half.z - 0.8f});
    EXPECT_LT(nearEdge.y, screen.height / 12.0f) << "no wide strip past the near wall";
  }
}

namespace {
struct PartPose {
  const char* name;
  Vec3 position;
  Quat rotation;
  float floor;  // what the part must stay clear of
};
}  // namespace

// Parts lie on the field as spawned (no turn, a bit over the floor, three quarters size),
// stand in a base's row turned upright, and ride on a runner's carrying spot: in every look
// they stay out of the floor, the base's pad and the runner's head.
TEST_F(ContentTest, EveryPartLookClearsTheFloorOnTheFieldInABaseRowAndOverARunnersHead) {
  ASSERT_TRUE(engine.LoadScene(2)) << engine.lastLoadError();
  TemplateRef base = Template("templates/base.json");
  TemplateRef runner = Template("templates/player.json");
  ASSERT_TRUE(base && runner);
  SceneObject& pad = Instantiate(engine, *base, {20, 0, 20}, kIdentity);
  // Only the base's own mesh sets the limit. Anything drawn by its children would raise it above
  // the surface the parts stand over.
  const float padTop = DrawnHeights(pad.transform(), false).high;
  SceneObject& carrier = Instantiate(engine, *runner, {-20, 0, 20}, kIdentity);
  PartContainerComponent* spot = carrier.GetComponentInChildren<PartContainerComponent>();
  ASSERT_NE(spot, nullptr);
  Transform* headBone = FindUnder(carrier.transform(), "Head");
  ASSERT_NE(headBone, nullptr);
  // Here the children count, so whatever is drawn below the head bone must be cleared as well.
  const float headTop = DrawnHeights(*headBone).high;
  const Quat upright = Euler(-90.0f, 180.0f, 0.0f);

  for (const char* path : {"templates/parts/head.json", "templates/parts/arm.json", "templates/parts/leg.json"}) {
    TemplateRef t = Template(path);
    ASSERT_TRUE(t);
    // Three templates in three variants make nine parts, each measured in three places.
    for (int variant = 0; variant < 3; ++variant) {
      SceneObject& part = Instantiate(engine, *t, {0, -50, 0}, kIdentity);
      RobotPartKind* kind = part.GetComponent<RobotPartKind>();
      ASSERT_NE(kind, nullptr) << path;
      kind->Init(variant);
      // Scaled before any measuring, since size decides how far a part reaches below its origin.
      part.transform().SetLocalScale(Vec3(0.75f));
      // The row position is given in the base's own space and turned into world space, so it
      // follows the base wherever it is placed.
      const PartPose poses[] = {
          {"on the field", {0, 0.5f, 0}, kIdentity, 0.0f},
          {"in a base row", pad.transform().TransformPoint({0, 0.5f, 1.5f}), upright, padTop},
      };
      for (const PartPose& pose : poses) {
        part.transform().SetPositionAndRotation(pose.position, pose.rotation);
        EXPECT_GT(DrawnHeights(part.transform()).low, pose.floor) << path << " variant " << variant << " " << pose.name;
      }
      part.transform().SetParent(&spot->transform(), false);
      // Position and rotation are set outright after the change of parent, so the pose left over
      // from the base row cannot carry over and the part sits exactly on the carrying spot.
      part.transform().SetLocalPosition({0, 0, 0});
      part.transform().SetLocalRotation(kIdentity);
      EXPECT_GT(DrawnHeights(part.transform()).low, headTop) << path << " variant " << variant << " carried";
      // Removed before the next variant, so the carrying spot does not gather parts.
      Destroy(part);
    }
  }
}
