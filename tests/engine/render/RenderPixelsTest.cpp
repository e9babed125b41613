// What the renderer draws, read back from an offscreen frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "OffscreenFixture.h"
#include "engine/data/DataLoader.h"
#include "engine/input/Input.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace {
using namespace eng;
using rendertest::OffscreenTest;
using rendertest::Rgb;

// Taken straight to bytes this is about (230, 26, 26). Reddish() needs r above 120 and more than
// twice both g and b, so even shading that nearly halves the box still passes.
const Color kRed{0.9f, 0.1f, 0.1f, 1.0f};
// About (38, 77, 230) as bytes, which passes Bluish() and fails Reddish(), so one pixel is enough
// to tell the floor from the box.
const Color kBlue{0.15f, 0.3f, 0.9f, 1.0f};

// A red box one unit wide in front of a camera that looks a little down on a blue floor.
class RedBoxScene : public OffscreenTest {
 protected:
  void SetUp() override {
    OffscreenTest::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function. Without this check the
    // scene would still be built with no window open.
    if (HasFatalFailure()) return;
    // The view's middle ray drops 4.5 * tan(10°), about 0.79, on its way to the box's front face
    // and meets it at y = 0.71. That lies within the box's 0 to 1, which is why Centre() is
    // expected to be red.
    camera = &MakeCamera({0, 1.5f, -5}, {10, 0, 0});
    floor = &MakeMesh("Floor", MeshShape::Plane, {60, 1, 60}, {0, 0, 0}, kBlue);
    box = &MakeMesh("Box", MeshShape::Box, {1, 1, 1}, {0, 0.5f, 0}, kRed);
  }
  // The box's centre as the camera sees it.
  Vec3 BoxOnScreen() const { return camera->WorldToScreenPoint({0, 0.5f, 0}); }

  // Set by SetUp and living in the engine's scene, so the fixture never deletes them.
  Camera* camera = nullptr;
  MeshRenderer* floor = nullptr;
  MeshRenderer* box = nullptr;
};

TEST_F(RedBoxScene, TheBoxIsRedWhereTheCameraProjectsItOnAFloorUnderASky) {
  Draw();
  // Checked before any pixel, since a renderer that isn't ready explains every later failure
  // through its own error text.
  ASSERT_TRUE(renderer->ready()) << renderer->error();
  EXPECT_TRUE(At(BoxOnScreen()).Reddish()) << At(BoxOnScreen());
  EXPECT_TRUE(Centre().Reddish()) << Centre();
  EXPECT_TRUE(At(2, 2).Bluish()) << "floor at the lower-left: " << At(2, 2);
  // Rows count from the bottom, so kHeight - 3 is row 317, the third from the top.
  const Rgb sky = At(2, kHeight - 3);
  EXPECT_FALSE(sky.Reddish()) << sky;
  EXPECT_GT(sky.b, 200) << "the sky is light blue: " << sky;

  // Projection and picture agree at the box's edges: just inside is red, just outside is not.
  const Vec3 inside = camera->WorldToScreenPoint({0.42f, 0.5f, -0.5f});
  // The front face ends at x = 0.5, so 0.42 lies on it and 0.6 beside it. The gap on both sides
  // leaves room for At() cutting the point down to a whole pixel.
  const Vec3 outside = camera->WorldToScreenPoint({0.6f, 0.5f, -0.5f});
  EXPECT_TRUE(At(inside).Reddish()) << At(inside);
  EXPECT_FALSE(At(outside).Reddish()) << At(outside);
  // And the ray through the box's pixel meets the box.
  const Ray ray = camera->ScreenPointToRay(BoxOnScreen());
  // Solves origin.z + t * direction.z = -0.5 for t. The camera looks along +z, so the divisor is
  // not zero.
  const float t = (-0.5f - ray.origin.z) / ray.direction.z;  // the front face
  const Vec3 hit = ray.origin + ray.direction * t;
  EXPECT_LT(std::abs(hit.x), 0.5f);
  EXPECT_GT(hit.y, 0.0f);
  EXPECT_LT(hit.y, 1.0f);
}

// Each way of hiding the box is switched off, drawn, switched on and drawn again. A case has to
// leave the box visible, because the next one starts from that state.
TEST_F(RedBoxScene, HiddenObjectsAndDisabledRenderersAreNotDrawnUntilShownAgain) {
  SceneObject& holder = engine.scene().CreateObject("Holder");
  const struct {
    const char* what;
    std::function<void(bool)> show;
  } cases[] = {
      {"object hidden", [&](bool on) { box->object().SetActive(on); }},
      {"renderer disabled", [&](bool on) { box->SetEnabled(on); }},
      {"parent hidden",
       [&](bool on) {
         // The box stays under Holder after this case, which does no harm to the next one because
         // show(true) has made Holder active again.
         box->transform().SetParent(&holder.transform(), true);
         holder.SetActive(on);
       }},
      {"fully transparent", [&](bool on) { box->SetColor(Color(Vec3(kRed), on ? 1.0f : 0.0f)); }},
  };
  for (const auto& c : cases) {
    c.show(false);
    Draw();
    EXPECT_FALSE(At(BoxOnScreen()).Reddish()) << c.what << ": " << At(BoxOnScreen());
    // An empty frame would also be "not red". Blue here proves that the rest of the scene was
    // still drawn.
    EXPECT_TRUE(At(BoxOnScreen()).Bluish()) << c.what << ": the floor shows through";
    c.show(true);
    Draw();
    EXPECT_TRUE(At(BoxOnScreen()).Reddish()) << c.what << " then shown: " << At(BoxOnScreen());
  }
}

// The sun drops one unit for each unit it travels back, so a box point at height y and depth z
// shades the floor at z + y. Floating at y 0.5 to 1.5, the box shades z from 0 to 2, and x is
// unchanged.
TEST_F(RedBoxScene, TheBoxCastsACoolShadowOnTheFloorThatIsNeverBlack) {
  RenderSettings& s = engine.scene().CreateObject("Light").AddComponent<RenderSettings>();
  s.sunDirection = {0.0f, -1.0f, 1.0f};  // the shadow falls behind the box, away from us
  s.fogDensity = 0.0f;
  box->SetColor({1, 1, 1, 1});
  // White surfaces make the pixel show the light itself, so the colour of the shadow can be
  // judged.
  floor->SetColor({1, 1, 1, 1});
  box->transform().SetPosition({0, 1.0f, 0});  // float it: the shadow lands clear of it
  Draw();
  // The sight line from the camera to this spot is at y = 0.46 under the box's front edge and 0.23
  // under its back edge. Both are below the box's underside at 0.5, so the shadow isn't hidden by
  // the box.
  const Vec3 shaded = camera->WorldToScreenPoint({0, 0, 1.5f});
  // Same depth as the shaded point but 2.5 to the side, far outside the shadow's half width of
  // 0.5.
  const Vec3 lit = camera->WorldToScreenPoint({2.5f, 0, 1.5f});
  const Rgb a = At(shaded), b = At(lit);
  EXPECT_LT(a.r + a.g + a.b + 60, b.r + b.g + b.b) << "shadow " << a << " vs lit " << b;
  EXPECT_GT(a.r + a.g + a.b, 150) << "shadows are never black: " << a;
  EXPECT_GE(a.b, a.r) << "shadows lean blue: " << a;
  EXPECT_TRUE(renderer->stats().shadowPass);

  s.shadows = false;
  Draw();
  const Rgb off = At(shaded);
  // Compared with the lit pixel of the first frame. The 24 is spread over three channels, so about
  // 8 levels each.
  EXPECT_NEAR(off.r + off.g + off.b, b.r + b.g + b.b, 24) << "without shadows the floor is evenly lit";
}

// The map covers only what the camera sees, yet a caster out of view still shades it.
TEST_F(RedBoxScene, ABoxOutOfViewStillShadesTheFloorInView) {
  RenderSettings& s = engine.scene().CreateObject("Light").AddComponent<RenderSettings>();
  s.sunDirection = {0.0f, -1.0f, 1.0f};
  s.fogDensity = 0.0f;
  floor->SetColor({1, 1, 1, 1});
  // The box spans y 4.5 to 5.5 and z -6.5 to -5.5, so by the same z + y rule its shadow covers z
  // from -2 to 0. The shaded sample at z = -1 is its middle, and the lit one at x = 1 is beyond
  // its edge at 0.5.
  box->transform().SetPosition({0, 5.0f, -6.0f});  // above and behind the camera
  Draw();
  // A negative z means behind the camera. This corner is the lowest and the farthest forward, so
  // when it is behind, the whole box is.
  EXPECT_LT(camera->WorldToScreenPoint({0, 4.5f, -5.5f}).z, 0.0f) << "the box's nearest corner is behind the camera";
  const Rgb shaded = At(camera->WorldToScreenPoint({0, 0, -1.0f}));
  const Rgb lit = At(camera->WorldToScreenPoint({1.0f, 0, -1.0f}));
  EXPECT_LT(shaded.r + shaded.g + shaded.b + 60, lit.r + lit.g + lit.b) << "shadow " << shaded << " vs lit " << lit;
  EXPECT_TRUE(renderer->stats().shadowPass);
}

// Looking level, the sky runs from the horizon colour at the middle row to near the top
// colour at the upper edge, with no step anywhere that would show as a line.
TEST_F(OffscreenTest, TheSkyRisesFromTheHorizonColourWithoutALine) {
  MakeCamera({0, 1, 0}, {0, 0, 0});
  Draw();
  // The scene holds no RenderSettings, so the picture is compared with the colours of a
  // default-built one.
  const RenderSettings defaults;
  auto sum = [](const Rgb& c) { return c.r + c.g + c.b; };
  // Turns a 0 to 1 colour into the same scale as sum(): the three channels added up, at 255 each.
  auto expected = [](const Color& c) { return static_cast<int>(std::lround((c.x + c.y + c.z) * 255.0f)); };
  EXPECT_NEAR(sum(At(kWidth / 2, kHeight / 2 - 4)), expected(defaults.skyHorizon), 4) << "below the horizon";
  EXPECT_NEAR(sum(At(kWidth / 2, kHeight - 1)), expected(defaults.skyTop), 40) << "at the top";
  // Row averages, so the dither's per-pixel noise does not count as a step.
  auto row = [&](int y) {
    double total = 0.0;
    for (int x = 0; x < kWidth; ++x) total += sum(At(x, y));
    return total / kWidth;
  };
  double worst = 0.0;
  int worstRow = 0;
  // Starts 8 rows below the middle so that the crossing of the horizon is included, and stops at
  // 318 because row(y + 1) must not pass the top row, 319.
  for (int y = kHeight / 2 - 8; y < kHeight - 1; ++y) {
    const double step = std::abs(row(y + 1) - row(y));
    if (step > worst) worst = step, worstRow = y;
  }
  // The limit is on the three channels added up, so it allows less than one level per channel
  // between neighbouring rows.
  EXPECT_LE(worst, 2.0) << "a step of " << worst << " between rows " << worstRow << " and " << worstRow + 1;
}

TEST_F(RedBoxScene, TransparentMeshesBlendFarthestFirstWhateverTheirCreationOrder) {
  // On a black background, with floor and box switched off, the two panes are the only things that
  // add to the pixel.
  camera->SetClearMode(CameraClear::Color);
  camera->SetBackgroundColor({0, 0, 0, 1});
  floor->SetEnabled(false);
  box->SetEnabled(false);
  RenderSettings& s = engine.scene().CreateObject("Light").AddComponent<RenderSettings>();
  s.fogDensity = 0.0f;
  for (bool nearFirst : {true, false}) {
    std::vector<MeshRenderer*> made;
    for (int i = 0; i < 2; ++i) {
      // With nearFirst true, i = 0 makes the near pane and i = 1 the far one; with false it is the
      // other way round. Only the creation order changes between the rounds.
      const bool isNear = (i == 0) == nearFirst;
      MeshRenderer& r =
          MakeMesh(isNear ? "Near" : "Far", MeshShape::Box, {2, 2, 0.1f}, {0, 0.5f, isNear ? -1.0f : 1.0f},
                   isNear ? Color(1, 0, 0, 0.5f) : Color(0, 0, 1, 0.5f));
      // The expected values below are the plain pane colours, so the light must not shade them.
      r.SetEmission(1.0f);
      made.push_back(&r);
    }
    Draw();
    const Rgb c = At(BoxOnScreen());
    // Far blue first, then near red over it: red 1/2, blue 1/4.
    EXPECT_NEAR(c.r, 128, 12) << (nearFirst ? "near made first " : "far made first ") << c;
    // Blending in the wrong order would swap the two results to red 64 and blue 128, far outside
    // the tolerance of 12.
    EXPECT_NEAR(c.b, 64, 12) << c;
    // The next round makes its own pair, and leftover panes would blend into it.
    for (MeshRenderer* r : made) Destroy(r->object());
  }
}

TEST_F(RedBoxScene, ParticlesAreDrawnFacingTheCameraWhereTheyAre) {
  box->SetEnabled(false);
  SceneObject& o = engine.scene().CreateObject("Sparks");
  o.transform().SetPosition({0, 0.5f, 0});
  ParticleEffect& e = o.AddComponent<ParticleEffect>();
  // Play() below is then the only start, and with a burst of 1 the particle count can be checked
  // exactly.
  e.playOnAwake = false;
  e.burst = 1;
  e.radius = 0.0f;
  // This range and those below have equal ends, so nothing is left to chance: the particle stays
  // at the emitter, which stands where the hidden box's centre is, and BoxOnScreen() still finds
  // it.
  e.speed = {0.0f, 0.0f};
  e.lifetime = {5.0f, 5.0f};
  e.size = {0.6f, 0.6f};
  e.sizeOverLife = {1.0f, 1.0f};
  e.sprite = ParticleSprite::Square;
  e.spin = {0.0f, 0.0f};
  e.colorStart = e.colorEnd = {1, 0, 0, 1};
  e.Play();
  Draw();
  EXPECT_TRUE(At(BoxOnScreen()).Reddish()) << At(BoxOnScreen());
  EXPECT_EQ(renderer->stats().particles, 1);
  // The particle lives for 5 seconds and only a frame or so has passed, so it disappears only if
  // Stop(true) also removes live particles.
  e.Stop(true);
  Draw();
  EXPECT_FALSE(At(BoxOnScreen()).Reddish()) << At(BoxOnScreen());
}

// The UI pass saves nothing and sets only what it draws with, so a state the 3D passes
// leave behind (culling, depth test) would hide it.
TEST_F(RedBoxScene, TheUiDrawsOverEveryPassAndTheNextFrameStillDrawsTheScene) {
  // The glass and the sparks stand to the sides, so that transparent meshes and particles are in
  // the frame without covering the middle.
  MakeMesh("Glass", MeshShape::Box, {1, 1, 1}, {1.5f, 0.5f, 0}, Color(0.2f, 0.9f, 0.2f, 0.5f));
  SceneObject& sparks = engine.scene().CreateObject("Sparks");
  sparks.transform().SetPosition({-1.5f, 0.5f, 0});
  ParticleEffect& e = sparks.AddComponent<ParticleEffect>();
  e.playOnAwake = false;
  e.burst = 3;
  e.lifetime = {5.0f, 5.0f};
  e.Play();
  engine.AddSystem<Input>();
  UiSystem& ui = engine.AddSystem<UiSystem>();
  SceneObject& canvas = engine.scene().CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  SceneObject& square = engine.scene().CreateObject("Square", &canvas.transform());
  square.AddComponent<UiRect>().SetSize({120, 120});  // 20 pixels at the screen's centre
  square.AddComponent<Image>().SetColor({0, 1, 0, 1});

  // The second round catches the opposite leak, where state set by the UI pass would spoil the
  // next frame's scene.
  for (int frame = 0; frame < 2; ++frame) {
    Draw();
    // Without shadows and particles in the frame, a passing UI check would say nothing about what
    // those passes leave behind.
    ASSERT_TRUE(renderer->stats().shadowPass);
    ASSERT_GT(renderer->stats().particles, 0);
    const Rgb centre = Centre();
    EXPECT_TRUE(centre.g > 200 && centre.r < 40 && centre.b < 40) << "frame " << frame << ": " << centre;
    // The square reaches 10 pixels from the centre, so 18 is past its edge but still on the red
    // box.
    EXPECT_TRUE(At(kWidth / 2 + 18, kHeight / 2).Reddish()) << "frame " << frame << ": the box around it";
    EXPECT_EQ(ui.stats().drawCalls, 1);
  }
}

TEST_F(OffscreenTest, AScenePlacedFromDataDrawsItsPrimitives) {
  const std::filesystem::path root = std::filesystem::path(::testing::TempDir()) / "sr_render_data";
  std::filesystem::create_directories(root / "templates");
  // The temporary stream closes at the end of the statement, so the template is fully on disk
  // before the loader reads it.
  std::ofstream(root / "templates/crate.json") << R"({"name": "Crate", "components": [
      {"type": "MeshRenderer", "_shape": "RoundedBox", "_size": [1, 1, 1], "_bevel": 0.1, "_color": "#E02020"}]})";
  ComponentRegistry registry;
  // Has to come before the load, because the type names in the JSON are looked up in this
  // registry.
  RegisterRenderComponents(registry);
  DataLoader loader(root, registry);
  std::vector<std::string> errors;
  auto recipe = loader.LoadSceneText(R"({"objects": [
      {"name": "Camera", "transform": {"position": [0, 1.5, -5], "rotation": [10, 0, 0]},
       "components": [{"type": "Camera", "_fieldOfView": 50, "_farClip": 80}]},
      {"name": "Light", "components": [{"type": "RenderSettings", "_fogDensity": 0}]},
      {"name": "Floor", "components": [{"type": "MeshRenderer", "_shape": "Plane", "_size": [40, 1, 40], "_color": "#2040E0"}]},
      {"template": "templates/crate.json", "transform": {"position": [0, 0.5, 0]}}]})",
                                     "scenes/test.json", errors);
  ASSERT_TRUE(recipe) << (errors.empty() ? "" : errors[0]);
  auto scene = std::make_unique<Scene>("test");
  recipe->build(*scene);
  // The engine takes the scene over and the local pointer is empty afterwards, so the camera is
  // looked up through the engine from here on.
  engine.SetScene(std::move(scene));
  Draw();
  ASSERT_NE(Camera::Main(engine), nullptr);
  EXPECT_FLOAT_EQ(Camera::Main(engine)->fieldOfView(), 50.0f);
  // The crate's #E02020 is (224, 32, 32) and comes from the template file, while its position
  // comes from the scene text. Red at this point needs both to have been joined.
  EXPECT_TRUE(At(Camera::Main(engine)->WorldToScreenPoint({0, 0.5f, 0})).Reddish());
  EXPECT_TRUE(At(2, 2).Bluish()) << At(2, 2);
}

TEST_F(RedBoxScene, AScreenshotIsAPngOfTheWindowSizeShowingTheFrame) {
  const std::string path = ::testing::TempDir() + "sr_render_shots/one/frame.png";
  // Clears the picture of an earlier run, which could otherwise pass for this one, and leaves the
  // nested folder for the save to create.
  std::filesystem::remove_all(::testing::TempDir() + "sr_render_shots");
  // Draw() can't be used here, as it calls EndFrame itself and the screenshot is asked for between
  // the frame and its end.
  engine.Frame(1.0f / 60.0f);
  platform.SaveScreenshot(path);
  platform.EndFrame();
  ASSERT_EQ(platform.savedScreenshots(), std::vector<std::string>{path}) << platform.lastScreenshotError();

  std::ifstream in(path, std::ios::binary);
  char magic[8] = {};
  in.read(magic, 8);
  // The eight bytes that open every PNG file. They include line ends, so a file written in text
  // mode could fail here.
  EXPECT_EQ(std::string(magic, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  Bitmap shot;
  std::string error;
  ASSERT_TRUE(LoadBitmapFile(path, shot, error)) << error;
  EXPECT_EQ(shot.width, kWidth);
  EXPECT_EQ(shot.height, kHeight);
  const Vec3 p = BoxOnScreen();
  const std::uint8_t* px = shot.PixelFromBottom(static_cast<int>(p.x), static_cast<int>(p.y));
  EXPECT_TRUE((Rgb{px[0], px[1], px[2]}.Reddish())) << "rows are the right way up";
  const std::uint8_t* corner = shot.PixelFromBottom(2, 2);
  EXPECT_TRUE((Rgb{corner[0], corner[1], corner[2]}.Bluish()));

  std::string why;
  // Nothing can be created under /proc, so the write has to fail, and the message has to name the
  // path.
  EXPECT_FALSE(platform.WriteScreenshotNow("/proc/no/such/place.png", why));
  EXPECT_NE(why.find("/proc/no/such/place.png"), std::string::npos) << why;
}

}  // namespace
