/*
 * Renders the UI into a real GL window and checks pixels read back from it. Draw clears the window
 * to black and runs one engine frame, which also moves tweens on by 1/60 second; the tests then
 * probe single pixels or scan the whole image. The window's context has to be current for drawing
 * and for reading. Pixel rows count upwards from the bottom, so a larger y is higher on the
 * screen.
 */
#include <gtest/gtest.h>

#include "GlWindow.h"
#include "UiTestUtil.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTweens.h"
#include "tests/common/EngineWith.h"

using namespace eng;
using namespace eng::test;

namespace {

const Color kRed(1, 0, 0, 1);
const Color kBlue(0, 0, 1, 1);
const Color kBlack(0, 0, 0, 1);

// Compares channel by channel, alpha included. The default tolerance of 0.02 is about 5 of 255
// steps, room for rounding in the colour buffer.
bool Near(const Vec4& a, const Vec4& b, float tolerance = 0.02f) {
  return glm::all(glm::lessThanEqual(glm::abs(a - b), Vec4(tolerance)));
}

class UiRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // This must pass before the context is made current; a fatal failure here keeps the test body
    // from running.
    ASSERT_TRUE(window.ok()) << window.error();
    window.MakeCurrent();
    engine.log().SetEcho(false);
    HalfReferenceScreen(engine);
  }
  void Draw() {
    window.Clear(kBlack);
    engine.Frame(1.0f / 60.0f);
  }
  // A 400x400 unit image in the middle: pixels 170..370 x 380..580.
  Image& Square(SceneObject& parent, const Color& c) {
    Image& i = MakeRect(parent, "square", {400, 400}).AddComponent<Image>();
    i.SetColor(c);
    return i;
  }

  // Get hands out a reference, so the window is not tied to one fixture object. That is why Draw
  // clears it before rendering.
  GlWindow& window = GlWindow::Get();
  test_support::EngineWith<eng::Input, eng::UiSystem, eng::TweenSystem> engine;
  SceneObject& canvas = MakeCanvas(engine);
};

}  // namespace

TEST_F(UiRenderTest, FillAmountDecidesWhatIsDrawn) {
  struct Probe {
    int x, y;
    bool red;
  };
  struct Case {
    FillMethod method;
    float fill;
    std::vector<Probe> probes;
  };
  // Probes sit 5 pixels either side of a fill edge: half of 200 pixels ends at x 270, and a
  // vertical quarter ends at y 430. Radial fill starts at the top and goes clockwise: a quarter
  // covers the upper right, and three quarters leave the upper left empty.
  const Case cases[] = {
      {FillMethod::Horizontal, 1.0f, {{175, 480, true}, {365, 480, true}}},
      {FillMethod::Horizontal, 0.5f, {{175, 480, true}, {265, 480, true}, {275, 480, false}, {365, 480, false}}},
      {FillMethod::Vertical, 0.25f, {{270, 390, true}, {270, 425, true}, {270, 435, false}, {270, 570, false}}},
      {FillMethod::Radial, 0.25f, {{320, 530, true}, {320, 430, false}, {220, 430, false}, {220, 530, false}}},
      {FillMethod::Radial, 0.75f, {{320, 530, true}, {320, 430, true}, {220, 430, true}, {220, 530, false}}},
      {FillMethod::Horizontal, 0.0f, {{175, 480, false}, {270, 480, false}}},
  };
  // One image serves all the cases, so both the method and the amount are set afresh for each.
  Image& image = Square(canvas, kRed);
  for (const Case& c : cases) {
    image.SetFillMethod(c.method);
    image.SetFillAmount(c.fill);
    Draw();
    for (const Probe& p : c.probes)
      EXPECT_TRUE(Near(window.Pixel(p.x, p.y), p.red ? kRed : kBlack))
          << "method " << static_cast<int>(c.method) << " fill " << c.fill << " at (" << p.x << ", " << p.y << ")";
  }
}

TEST_F(UiRenderTest, FillTweenDrainsTheBar) {
  Image& bar = Square(canvas, kRed);
  TweenHandle drain = TweenFillAmount(bar, 0.0f, 1.0f).SetEase(Ease::Linear);
  for (int i = 0; i < 30; ++i) engine.Frame(1.0f / 60.0f);
  // Draw runs a frame of its own, the 31st. The 29/60 left is 96.7 pixels, which puts the edge at
  // x 266.7, between the two probes.
  Draw();  // 31 of 60 frames: just under half left
  EXPECT_NEAR(bar.fillAmount(), 29.0f / 60.0f, 1e-4f);
  EXPECT_TRUE(Near(window.Pixel(260, 480), kRed));
  EXPECT_TRUE(Near(window.Pixel(275, 480), kBlack));
  // The drain has half its time left and would go on lowering the amount, so it is stopped before
  // the bar is refilled.
  drain.Kill();
  bar.SetFillAmount(1.0f);
  TweenColor(bar, kBlue, 0.5f).SetEase(Ease::Linear);
  // The colour tween needs 30 frames; the extra ones check that it ends on exactly the target
  // colour and stays there.
  for (int i = 0; i < 40; ++i) engine.Frame(1.0f / 60.0f);
  Draw();
  EXPECT_EQ(bar.color(), kBlue);
  EXPECT_TRUE(Near(window.Pixel(172, 480), kBlue));
}

TEST_F(UiRenderTest, RoundedCornersAndCircleMask) {
  Image& image = Square(canvas, kRed);
  image.SetCornerRadius(100);  // 50 pixels
  Draw();
  // The corner's arc is centred at (220, 430). This pixel is 68 from there, beyond the radius of
  // 50.
  EXPECT_TRUE(Near(window.Pixel(172, 382), kBlack));  // the corner is cut
  EXPECT_TRUE(Near(window.Pixel(172, 480), kRed));    // the edge is not
  EXPECT_TRUE(Near(window.Pixel(270, 382), kRed));

  // The corner radius is still set. The pixel (190, 400) lies inside the rounded square but 113
  // from the middle, outside the circle's 100, so its turning black shows that the circle decides
  // the shape.
  image.SetCircle(true);
  Draw();
  EXPECT_TRUE(Near(window.Pixel(190, 400), kBlack));
  EXPECT_TRUE(Near(window.Pixel(270, 480), kRed));
  EXPECT_TRUE(Near(window.Pixel(270, 576), kRed));
  EXPECT_TRUE(Near(window.Pixel(172, 480), kRed));
}

TEST_F(UiRenderTest, LaterSiblingsAndChildrenDrawOnTop) {
  SceneObject& back = MakeRect(canvas, "back", {400, 400});
  back.AddComponent<Image>().SetColor(kBlue);
  MakeRect(back, "child", {100, 100}).AddComponent<Image>().SetColor(kRed);
  SceneObject& overlay = MakeCanvas(engine, "overlay");
  overlay.GetComponent<Canvas>()->SetSortOrder(-1);  // drawn first, so underneath
  // 1000x1500 pixels cover the whole screen, so green has to show wherever the other canvas draws
  // nothing.
  Image& full = MakeRect(overlay, "full", {2000, 3000}).AddComponent<Image>();
  full.SetColor(Color(0, 1, 0, 1));
  Draw();
  EXPECT_TRUE(Near(window.Pixel(270, 480), kRed));
  EXPECT_TRUE(Near(window.Pixel(180, 480), kBlue));
  EXPECT_TRUE(Near(window.Pixel(20, 20), Color(0, 1, 0, 1)));
}

TEST_F(UiRenderTest, PicturesAreDrawnTintedAndMissingOnesAsPlainColour) {
  UiSystem& ui = engine.System<eng::UiSystem>();
  // Top row red, green; bottom row blue, white.
  ASSERT_TRUE(
      ui.pictures().Add("test/quad.png", 2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}));
  Image& image = Square(canvas, Color(1, 1, 1, 1));
  image.SetPicture({"test/quad.png"});
  Draw();
  // The probes are the centres of the four 100 pixel blocks that the texels are stretched to, away
  // from the borders where neighbours could blend.
  EXPECT_TRUE(Near(window.Pixel(220, 530), kRed));
  EXPECT_TRUE(Near(window.Pixel(320, 530), Color(0, 1, 0, 1)));
  EXPECT_TRUE(Near(window.Pixel(220, 430), kBlue));
  EXPECT_TRUE(Near(window.Pixel(320, 430), Color(1, 1, 1, 1)));

  image.SetColor(Color(1, 1, 1, 0.5f));  // half transparent over black
  Draw();
  EXPECT_TRUE(Near(window.Pixel(320, 430), Color(0.5f, 0.5f, 0.5f, 1), 0.03f));

  LogCapture log(engine.log());
  image.SetColor(kRed);
  image.SetPicture({"no/such/picture.png"});
  // Two draws but one log line: a picture that cannot be read is reported once and not again each
  // frame, while the image falls back to its plain colour.
  Draw();
  Draw();
  EXPECT_TRUE(Near(window.Pixel(270, 480), kRed));
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.ContainsSubstring("picture 'no/such/picture.png' cannot be read"));
  image.SetPicture({"../outside.png"});
  Draw();
  EXPECT_TRUE(log.ContainsSubstring("must be a path inside the assets folder"));
  // A 2x2 picture takes 16 bytes, so three are refused.
  EXPECT_FALSE(ui.pictures().Add("bad", 2, 2, {1, 2, 3}));
}

TEST_F(UiRenderTest, TextRendersInItsColourWithAnOutlineWhereItIsAligned) {
  SceneObject& label = MakeRect(canvas, "label", {1000, 300});
  Text& text = label.AddComponent<Text>();
  text.SetText("HELLO");
  text.SetFontSize(120);
  text.SetColor(Color(1, 1, 1, 1));
  text.SetOutlineColor(Color(0, 1, 0, 1));
  text.SetOutlineWidth(6);

  struct Stats {
    int white = 0, green = 0;
    Vec2 min{1e9f}, max{-1e9f};
  };
  // Draws and sorts pixels into fill and outline. The thresholds skip the blended pixels between
  // the two colours and the background, and the box is taken from white ones alone, so the outline
  // does not widen it.
  auto measure = [&] {
    Draw();
    const auto pixels = window.ReadAll();
    Stats s;
    for (int y = 0; y < GlWindow::kHeight; ++y)
      for (int x = 0; x < GlWindow::kWidth; ++x) {
        const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * GlWindow::kWidth + x) * 4];
        if (p[0] > 230 && p[1] > 230 && p[2] > 230) {
          ++s.white;
          s.min = glm::min(s.min, Vec2(x, y));
          s.max = glm::max(s.max, Vec2(x, y));
        } else if (p[1] > 150 && p[0] < 80 && p[2] < 80) {
          ++s.green;
        }
      }
    return s;
  };
  Stats centred = measure();
  EXPECT_GT(centred.white, 500);
  EXPECT_GT(centred.green, 300);
  EXPECT_NEAR((centred.min.x + centred.max.x) * 0.5f, 270.0f, 4.0f);
  EXPECT_NEAR((centred.min.y + centred.max.y) * 0.5f, 480.0f, 8.0f);
  EXPECT_NEAR(centred.max.y - centred.min.y, 60.0f * 0.73f, 6.0f);  // cap height of a 60 px font

  text.SetAlignment(TextAlign::Left);
  text.SetVerticalAlignment(TextVerticalAlign::Top);
  Stats left = measure();
  // The rect of 1000x300 units covers 20..520 by 405..555 pixels.
  EXPECT_NEAR(left.min.x, 20.0f, 6.0f);  // the rect starts at x 20
  EXPECT_LT(left.max.y, 555.0f);         // and ends at y 555
  EXPECT_GT(left.max.y, 535.0f);
  // Moving the text may change how its edges fall on the pixels, hence 5 percent of slack on the
  // count.
  EXPECT_NEAR(left.white, centred.white, centred.white / 20);  // the same text, placed elsewhere

  // Too long for the rect: shrunk to fit it when asked.
  text.SetText("A MUCH LONGER HEADER LINE");
  text.SetShrinkToFit(true);
  Stats shrunk = measure();
  // The limits are the rect's sides at 20 and 520 with 2 pixels of slack.
  EXPECT_GE(shrunk.min.x, 18.0f);
  EXPECT_LE(shrunk.max.x, 522.0f);
}

TEST_F(UiRenderTest, NothingIsDrawnOrTouchedWithoutAContext) {
  // The image is there to be drawn, so an empty batch below is due to the lack of a context and
  // not to an empty scene.
  Square(canvas, kRed);
  window.Clear(kBlack);
  window.ReleaseCurrent();
  engine.Frame(1.0f / 60.0f);
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(engine.System<eng::UiSystem>().batch().quadCount(), 0u);
  // Reading pixels needs the context back. The window must still hold the black it was cleared to,
  // and the next Draw must work as usual after the frames that were skipped.
  window.MakeCurrent();
  EXPECT_TRUE(Near(window.Pixel(270, 480), kBlack));
  Draw();
  EXPECT_TRUE(Near(window.Pixel(270, 480), kRed));
}

TEST_F(UiRenderTest, LabelledPanelsDrawInOneCallAndKeepTheirLayering) {
  UiSystem& ui = engine.System<eng::UiSystem>();
  ASSERT_TRUE(ui.pictures().Add("test/red.png", 1, 1, {255, 0, 0, 255}));
  ASSERT_TRUE(ui.pictures().Add("test/green.png", 1, 1, {0, 255, 0, 255}));
  SceneObject& back = Square(canvas, kBlue).object();
  Text& label = MakeRect(back, "label", {400, 400}).AddComponent<Text>();
  label.SetText("HHHH");
  label.SetFontSize(120);
  label.SetColor(Color(1, 1, 1, 1));
  // A picture over the label's right half: pixels 270..370.
  MakeRect(canvas, "cover", {200, 400}, {100, 0}).AddComponent<Image>().SetPicture({"test/red.png"});

  // Counts label pixels in a column range. The rows stop 5 pixels short of the square's edges, and
  // the ranges used below keep the same distance from the cover's edge at x 270.
  auto whiteIn = [&](int x0, int x1) {
    const auto pixels = window.ReadAll();
    int n = 0;
    for (int y = 385; y < 575; ++y)
      for (int x = x0; x < x1; ++x) {
        const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * GlWindow::kWidth + x) * 4];
        n += p[0] > 230 && p[1] > 230 && p[2] > 230;
      }
    return n;
  };
  Draw();
  // Blue panel, white glyphs and red picture share one call because a single picture is involved.
  // The label being hidden on the right shows that the order inside the call still layers them.
  EXPECT_EQ(ui.stats().drawCalls, 1);
  EXPECT_GT(whiteIn(175, 265), 100) << "the label shows on the left";
  EXPECT_EQ(whiteIn(275, 365), 0) << "and is covered on the right";
  EXPECT_TRUE(Near(window.Pixel(320, 480), kRed));
  EXPECT_TRUE(Near(window.Pixel(172, 382), kBlue));

  // Another picture on top needs a texture of its own: one more call, still on top.
  MakeRect(canvas, "top", {100, 100}).AddComponent<Image>().SetPicture({"test/green.png"});
  Draw();
  EXPECT_EQ(ui.stats().drawCalls, 2);
  EXPECT_TRUE(Near(window.Pixel(270, 480), Color(0, 1, 0, 1)));
  // The green square covers just 245..295 by 455..505, so the red cover must still show higher up.
  EXPECT_TRUE(Near(window.Pixel(320, 560), kRed));
}
