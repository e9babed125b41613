/*
 * Checks the camera's mapping from world to screen and back to a ray, over a table of poses, then
 * which camera is main, how a shake ends and which lens values are accepted. The projection tests
 * share a fixture that builds a fresh engine and camera for each pose; the others set up their
 * own. Screen points are in pixels from the lower-left corner with y upward, and their z is the
 * depth along the view.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/DataLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponents.h"

namespace {
using namespace eng;

// One camera setup: angles in degrees, the field of view measured vertically, and the screen size
// in pixels.
struct Pose {
  const char* name;
  Vec3 position;
  Vec3 euler;
  float fov;
  int width, height;
};

const Pose kPoses[] = {
    {"straight ahead", {0, 0, 0}, {0, 0, 0}, 60, 540, 960},
    {"run camera looking down", {0, 12, -9}, {50, 0, 0}, 45, 540, 960},
    {"turned and rolled", {3, 2, 5}, {-20, 135, 30}, 70, 540, 960},
    {"narrow lens, landscape", {-4, 1, 8}, {10, -60, 0}, 20, 1280, 720},
    {"wide lens, high-DPI portrait", {0, 30, 0}, {89, 0, 0}, 100, 1080, 1920},
    {"assembly board from above", {0, 14, -1.2f}, {85, 0, 0}, 50, 540, 960},
    {"battle from the side, wide", {-9, 3, 0}, {12, 90, 0}, 100, 540, 960},
};

// GoogleTest finds this by argument type and prints the pose's name in failures instead of its raw
// bytes.
void PrintTo(const Pose& p, std::ostream* os) { *os << p.name; }

class CameraProjection : public ::testing::TestWithParam<Pose> {
 protected:
  void SetUp() override {
    const Pose& p = GetParam();
    engine.screen().width = p.width;
    engine.screen().height = p.height;
    SceneObject& o = engine.scene().CreateObject("Camera");
    o.transform().SetPosition(p.position);
    o.transform().SetRotation(Euler(p.euler));
    camera = &o.AddComponent<Camera>();
    camera->SetFieldOfView(p.fov);
  }
  Engine engine;
  // Points into the scene held by engine, so it is valid only as long as that scene and its object
  // are.
  Camera* camera = nullptr;
};

TEST_P(CameraProjection, TheRayThroughAProjectedPointPassesThroughIt) {
  const Quat q = camera->transform().rotation();
  const Vec3 eye = camera->transform().position();
  // Points spread over the view at several depths, in the camera's own frame.
  for (const Vec3 local :
       {Vec3(0, 0, 5), Vec3(1, -0.5f, 3), Vec3(-2, 1.5f, 10), Vec3(0.3f, 0.2f, 0.6f), Vec3(6, -4, 40)}) {
    // In the camera's frame z points ahead. Some points fall outside the narrower views: at 45
    // degrees and 540x960 the half width at depth 3 is about 0.7, while x is 1. The mapping has to
    // hold beyond the screen's edges as well.
    const Vec3 world = eye + q * local;
    const Vec3 s = camera->WorldToScreenPoint(world);
    EXPECT_NEAR(s.z, local.z, 1e-3f * local.z) << "z is the distance along the view";
    const Ray ray = camera->ScreenPointToRay(s);
    const Vec3 toPoint = world - ray.origin;
    // With a direction of length 1, the dot product is the distance along the ray to the spot
    // nearest the point.
    const float along = glm::dot(toPoint, ray.direction);
    EXPECT_GT(along, 0.0f) << "the point lies ahead on the ray";
    // What remains after taking out the part along the ray is the miss distance. The allowance
    // grows with depth, reaching 0.008 at depth 40.
    EXPECT_NEAR(glm::length(toPoint - ray.direction * along), 0.0f, 2e-4f * local.z)
        << "local " << local.x << "," << local.y << "," << local.z;
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
  }
}

TEST_P(CameraProjection, TheViewAxisMeetsTheCentreAndTheFieldOfViewMeetsTheTopEdge) {
  const Pose& p = GetParam();
  const Quat q = camera->transform().rotation();
  const Vec3 eye = camera->transform().position();
  const Vec3 centre = camera->WorldToScreenPoint(eye + Forward(q) * 7.0f);
  EXPECT_NEAR(centre.x, p.width * 0.5f, 1e-2f);
  EXPECT_NEAR(centre.y, p.height * 0.5f, 1e-2f);
  const float half = glm::radians(p.fov * 0.5f);
  // A slope of tan(half) lies exactly on the upper edge of the view. The factor 4 only chooses a
  // depth and must not change the result.
  const Vec3 top = camera->WorldToScreenPoint(eye + q * Vec3(0, std::tan(half), 1) * 4.0f);
  EXPECT_NEAR(top.y, static_cast<float>(p.height), 0.05f);
  // The lower-left pixel corner's ray leans left and down by the view's half-extents.
  const Ray corner = camera->ScreenPointToRay(Vec2(0, 0));
  // The conjugate of a unit quaternion is its inverse, so this turns the ray back into the
  // camera's frame. Dividing by z then gives slopes that do not depend on the ray's length.
  const Vec3 d = glm::conjugate(q) * corner.direction;
  EXPECT_NEAR(d.y / d.z, -std::tan(half), 1e-4f);
  // The horizontal extent is the vertical one times width over height: for 60 degrees at 540x960,
  // 0.577 times 0.5625, about 0.325.
  EXPECT_NEAR(d.x / d.z, -std::tan(half) * p.width / p.height, 1e-4f);
  const Vec3 behind = camera->WorldToScreenPoint(eye - Forward(q) * 3.0f);
  // The sign of z is how a caller can tell that a point is behind the camera.
  EXPECT_LT(behind.z, 0.0f);
}

// Test names may not hold spaces or punctuation, so "straight ahead" becomes "straight_ahead".
// Pose names must still differ after this, because GoogleTest rejects duplicates.
INSTANTIATE_TEST_SUITE_P(Poses, CameraProjection, ::testing::ValuesIn(kPoses), [](const auto& info) {
  std::string n = info.param.name;
  for (char& c : n)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
});

TEST(Camera, TheFirstLiveMainCameraIsMainAndAHiddenOneIsNot) {
  Engine engine;
  SceneObject& a = engine.scene().CreateObject("A");
  Camera& first = a.AddComponent<Camera>();
  SceneObject& b = engine.scene().CreateObject("B");
  Camera& second = b.AddComponent<Camera>();
  // Neither camera was marked as main, so both are by default and the one created first wins.
  EXPECT_EQ(Camera::Main(engine), &first);
  a.SetActive(false);
  EXPECT_EQ(Camera::Main(engine), &second);
  second.SetMain(false);
  // A is still inactive here and B has given up its role, so there is no camera to fall back on.
  EXPECT_EQ(Camera::Main(engine), nullptr);
}

TEST(Camera, AShakeMovesTheViewButNotTheTransformAndEnds) {
  Engine engine;
  SceneObject& o = engine.scene().CreateObject("Camera");
  o.transform().SetPosition({1, 2, 3});
  Camera& c = o.AddComponent<Camera>();
  // Ten units straight ahead of the camera.
  const Vec3 world(1, 2, 13);
  const Vec3 still = c.WorldToScreenPoint(world);
  c.Shake(0.12f, 0.15f);
  float largest = 0.0f;
  // Six frames of 0.01 come to 0.06, well inside the 0.12 the shake lasts; the ten further down
  // bring the total to 0.16, past its end.
  for (int i = 0; i < 6; ++i) {
    engine.Frame(0.01f);
    largest = std::max(largest, glm::length(c.ShakeOffset()));
    EXPECT_LE(glm::length(c.ShakeOffset()), 0.15f + 1e-4f);
    EXPECT_EQ(o.transform().position(), Vec3(1, 2, 3));
  }
  // Guards against a shake that never moves, which would meet the upper limit above just as well.
  EXPECT_GT(largest, 0.01f);
  // What is projected follows what is drawn: the shaken view.
  EXPECT_NE(c.WorldToScreenPoint(world), still);
  for (int i = 0; i < 10; ++i) engine.Frame(0.01f);
  // Compared exactly: the offset must return to zero, not merely become small, or the view would
  // stay displaced.
  EXPECT_EQ(c.ShakeOffset(), Vec3(0.0f));
  EXPECT_EQ(c.WorldToScreenPoint(world), still);
}

// A lens the projection cannot use is refused where it is written, and so is one that would
// see nothing (a far plane at or before the near one); code setting such planes is mended.
TEST(Camera, DataOutsideWhatTheLensTakesIsRefusedAtItsPlace) {
  ComponentRegistry registry;
  RegisterRenderComponents(registry);
  DataLoader loader(std::filesystem::path(::testing::TempDir()) / "sr_camera_data", registry);
  std::vector<std::string> errors;
  EXPECT_FALSE(loader.LoadSceneText(R"({"objects": [{"name": "Eye", "components": [
      {"type": "Camera", "_fieldOfView": 0, "_nearClip": -1, "_farClip": -5}]}]})",
                                    "scenes/bad.json", errors));
  // All three faults come from one load, so the first does not hide the rest. The list is compared
  // in order, which here is by field name and not as written in the text.
  EXPECT_EQ(
      errors,
      (std::vector<std::string>{
          "scenes/bad.json: /objects/0/components/0/_farClip: expects a number of at least 0.001, got the number -5",
          "scenes/bad.json: /objects/0/components/0/_fieldOfView: expects a number from 1 to 179, got the number 0",
          "scenes/bad.json: /objects/0/components/0/_nearClip: expects a number from 0.001 to 1, got the number -1",
      }));

  errors.clear();
  // Each value is within its own range, 179 being the largest angle allowed; only the two planes
  // compared with each other are at fault.
  EXPECT_FALSE(loader.LoadSceneText(R"({"objects": [{"name": "Eye", "components": [
      {"type": "Camera", "_fieldOfView": 179, "_nearClip": 0.5, "_farClip": 0.5}]}]})",
                                    "scenes/odd.json", errors));
  ASSERT_EQ(errors.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this tests the prefix and
  // leaves the rest of the message free.
  EXPECT_EQ(errors[0].rfind("scenes/odd.json: /objects/0/components/0/_farClip: is 0.5, not beyond _nearClip 0.5", 0),
            0u)
      << errors[0];

  Engine engine;
  auto scene = std::make_unique<Scene>("odd");
  Camera& c = scene->CreateObject("Eye").AddComponent<Camera>();
  // Code is not held to the data's limit of 1 for the near plane: 5 is kept, and the far plane is
  // moved beyond it.
  c.SetClipPlanes(5.0f, 1.0f);
  EXPECT_EQ(c.nearClip(), 5.0f);
  EXPECT_GT(c.farClip(), c.nearClip());
}

}  // namespace
