/*
 * Checks where UI rects land on the screen and which of them reach the draw list. Tests build
 * objects under a canvas at half the reference size, so a length of 100 units is 50 pixels, with y
 * growing upwards. Positions are read straight from the layout, which follows changes to the rect,
 * its transform and its parents without a frame; scroll containers are the exception and need
 * Layout or a frame to place their rows. The last two tests build the batch and inspect its quads
 * and commands.
 */
#include <gtest/gtest.h>

#include "UiTestUtil.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/UiSystem.h"
#include "tests/common/EngineWith.h"

using namespace eng;
using namespace eng::test;

namespace {

void ExpectNear(Vec2 a, Vec2 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
}

class UiLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.log().SetEcho(false);
    HalfReferenceScreen(engine);
  }
  // Declared ahead of the canvas, which is created inside this engine's scene.
  test_support::EngineWith<eng::Input, eng::UiSystem, eng::TweenSystem> engine;
  SceneObject& canvas = MakeCanvas(engine);
};

}  // namespace

TEST_F(UiLayoutTest, CanvasFitsTheReferenceInsideTheScreen) {
  struct Case {
    int w, h;
    float scale;
    Vec2 units;  // canvas size in reference units
  };
  // The scale is the smaller of width / 1080 and height / 1920. For 1080x1080 these are 1 and
  // 0.5625, so 0.5625 is used and the canvas becomes 1080 / 0.5625 = 1920 units wide. For
  // 1080x2400 they are 1 and 1.25, so the scale is 1 and the extra height goes to the canvas.
  const Case cases[] = {
      {540, 960, 0.5f, {1080, 1920}},
      {1080, 1080, 0.5625f, {1920, 1920}},  // wider than the reference: more room sideways
      {1080, 2400, 1.0f, {1080, 2400}},     // taller: more room up and down
  };
  for (const Case& c : cases) {
    engine.screen().width = c.w;
    engine.screen().height = c.h;
    const Canvas& cv = *canvas.GetComponent<Canvas>();
    EXPECT_FLOAT_EQ(cv.ScaleFactor(), c.scale) << c.w << "x" << c.h;
    ExpectNear(cv.RootLayout().size(), c.units, "canvas size");
  }
}

TEST_F(UiLayoutTest, AnchorsPivotSizePositionAndScalePlaceTheRect) {
  struct Case {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, size, position;
    float scale;
    Vec2 min, max;  // expected screen pixels
  };
  // Take the top-left case: the anchor is the pixel (0, 960), and the position of (48, -48) units
  // moves the pivot to (24, 936). With the pivot at the rect's own top left and a size of 100x50
  // pixels, the box runs from (24, 886) to (124, 936). In the stretched case the size is added to
  // the span of the anchors, so -96 units take 24 pixels off each side.
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, 1, {220, 455}, {320, 505}},
      {"top-left with margin", {0, 1}, {0, 1}, {0, 1}, {200, 100}, {48, -48}, 1, {24, 886}, {124, 936}},
      {"stretched less margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-96, -96}, {0, 0}, 1, {24, 24}, {516, 936}},
      {"scaled about a centre pivot",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {200, 100},
       {0, 0},
       2,
       {170, 430},
       {370, 530}},
      {"scaled about a bottom pivot", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {200, 100}, {0, 0}, 2, {170, 0}, {370, 100}},
      {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 300}, {0, 0}, 1, {0, 0}, {540, 150}},
  };
  for (const Case& c : cases) {
    // The position is given before the anchors and pivot are set, and the expected boxes count it
    // from the new anchors.
    SceneObject& o = MakeRect(canvas, c.name, c.size, c.position);
    UiRect& r = *o.GetComponent<UiRect>();
    r.SetAnchors(c.anchorMin, c.anchorMax);
    r.SetPivot(c.pivot);
    o.transform().SetLocalScale(Vec3(c.scale));
    const Bounds b = ScreenBounds(o);
    ExpectNear(b.min, c.min, c.name);
    ExpectNear(b.max, c.max, c.name);
  }
}

TEST_F(UiLayoutTest, ChildrenNestInTheirParentsRect) {
  SceneObject& panel = MakeRect(canvas, "panel", {400, 400}, {100, 0});
  // The panel covers 220..420 by 380..580 pixels. Anchor and pivot at (1, 1) pin the child's top
  // right to the panel's, so its 50 pixels reach back to (370, 530).
  SceneObject& corner = MakeRect(panel, "corner", {100, 100}, {0, 0}, {1, 1}, {1, 1});
  Bounds b = ScreenBounds(corner);
  ExpectNear(b.min, {370, 530}, "corner of a moved panel");
  ExpectNear(b.max, {420, 580}, "corner of a moved panel");

  // The panel is now 270..370 by 430..530 around the same centre, and the child's 50 pixels become
  // 25.
  panel.transform().SetLocalScale(Vec3(0.5f));  // the child shrinks towards the panel's pivot
  b = ScreenBounds(corner);
  ExpectNear(b.min, {345, 505}, "corner of a shrunk panel");
  ExpectNear(b.max, {370, 530}, "corner of a shrunk panel");

  // Not under a canvas: no layout.
  SceneObject& loose = engine.scene().CreateObject("loose");
  loose.AddComponent<UiRect>();
  EXPECT_FALSE(loose.GetComponent<UiRect>()->Layout().has_value());
}

TEST_F(UiLayoutTest, TweensOfLocalXAndScaleMoveTheRect) {
  // Without this a step of 0.5 seconds could be cut short and the tweens would not be at the
  // expected points.
  engine.time().maximumDeltaTime = 1.0f;  // half-second frames, whole
  SceneObject& panel = MakeRect(canvas, "panel", {200, 200});
  // -1000 units are -500 pixels. The panel's half width of 50 pixels comes off the centre at 270
  // as well, which gives the expected left edges below.
  TweenLocalAxis(panel.transform(), 0, 0.0f, 1.0f).From(-1000.0f).SetEase(Ease::Linear);
  ExpectNear(ScreenBounds(panel).min, {270 - 500 - 50, 430}, "start value applied at once");
  engine.Frame(0.5f);
  ExpectNear(ScreenBounds(panel).min, {270 - 250 - 50, 430}, "half way");
  // Scale and position are tweened on the same transform at once, so neither tween may overwrite
  // the other's part. Both end with the next step, and the one after it must leave the final
  // values alone.
  TweenScale(panel.transform(), Vec3(2.0f), 0.5f).SetEase(Ease::Linear);
  engine.Frame(0.5f);
  engine.Frame(0.5f);
  ExpectNear(ScreenBounds(panel).min, {170, 380}, "moved in and doubled");
}

// The third component given to SetScreenPosition is the depth in front of the camera; it has to be
// above zero for the tag to be drawn.
TEST_F(UiLayoutTest, ScreenPointPlacementPutsThePivotThere) {
  // A tag inside a moved, scaled parent still lands on the pixel it is given.
  SceneObject& layer = MakeRect(canvas, "layer", {600, 600}, {-100, 200});
  layer.transform().SetLocalScale(Vec3(1.5f));
  SceneObject& tag = MakeRect(layer, "tag", {120, 40}, {0, 0}, {0, 0}, {0.5f, 0});
  UiRect& r = *tag.GetComponent<UiRect>();
  ASSERT_TRUE(r.SetScreenPosition({123.0f, 456.0f, 10.0f}));
  const auto l = r.Layout();
  ASSERT_TRUE(l);
  ExpectNear(l->ToScreen(Vec2(0.0f)), {123, 456}, "pivot on the point");
  EXPECT_FALSE(r.behindCamera());

  // Behind the camera: nothing of the tag is drawn until it comes back in front.
  tag.AddComponent<Image>();
  UiSystem& ui = engine.System<eng::UiSystem>();
  EXPECT_EQ(ui.BuildBatch().quadCount(), 1u);
  r.SetScreenPosition({123.0f, 456.0f, -1.0f});
  EXPECT_EQ(ui.BuildBatch().quadCount(), 0u);
  r.SetScreenPosition({123.0f, 456.0f, 0.0f});
  EXPECT_EQ(ui.BuildBatch().quadCount(), 0u) << "on the camera's plane counts as behind";
  r.SetScreenPosition({123.0f, 456.0f, 1.0f});
  EXPECT_EQ(ui.BuildBatch().quadCount(), 1u);
}

TEST_F(UiLayoutTest, ScrollContainerStacksRowsAndScrollingBringsARowToTheOrigin) {
  // A list anchored at the top of the screen, with its pivot at its top edge.
  SceneObject& list = MakeRect(canvas, "list", {1000, 0}, {0, -300}, {0.5f, 1}, {0.5f, 1});
  auto& scroll = list.AddComponent<ScrollContainer>();
  scroll.SetSpacing(10);
  scroll.SetPadding(20);
  std::vector<SceneObject*> rows;
  for (int i = 0; i < 43; ++i) rows.push_back(&MakeRect(list, "row", {900, 100}));
  // Hidden before Layout runs, so row 6 moves up into the place of row 5.
  rows[5]->SetActive(false);  // hidden rows take no space
  scroll.Layout();

  // Rows have their pivot in the middle: the first centre is the padding plus half a row below the
  // list's top, and the following ones are 110 further down, 100 for the row and 10 for the gap.
  EXPECT_FLOAT_EQ(rows[0]->transform().localPosition().y, -20 - 50);
  EXPECT_FLOAT_EQ(rows[4]->transform().localPosition().y, -20 - 50 - 4 * 110);
  EXPECT_FLOAT_EQ(rows[6]->transform().localPosition().y, -20 - 50 - 5 * 110);
  EXPECT_FLOAT_EQ(rows[0]->transform().localPosition().x, 0);
  // Padding at both ends, 42 visible rows and the 41 gaps between them: 40 + 4200 + 410 = 4650.
  // The list's own rect takes that height.
  EXPECT_FLOAT_EQ(scroll.contentHeight(), 40 + 42 * 100 + 41 * 10);
  EXPECT_FLOAT_EQ(list.GetComponent<UiRect>()->size().y, scroll.contentHeight());

  // Taken before scrolling, as the mark that row 42 has to reach.
  const Vec2 origin = UiRect::LayoutOf(list.transform())->ToScreen(Vec2(0.0f));
  const float rowY = rows[42]->transform().localPosition().y;
  // Row 42 is in slot 41, at -70 - 41 * 110 = -4580, so raising the list by 4580 brings that row's
  // centre to the old origin. The 200 frames last 3.33 seconds, enough for the 3 second tween to
  // finish.
  TweenLocalAxis(list.transform(), 1, -rowY, 3.0f).Relative().SetEase(Ease::OutSine);
  for (int i = 0; i < 200; ++i) engine.Frame(1.0f / 60.0f);
  const Vec2 rowCentre = UiRect::LayoutOf(rows[42]->transform())->ToScreen(Vec2(0.0f));
  ExpectNear(rowCentre, origin, "row 42 where the list's origin was");

  // Rows keep their own scale pulses.
  rows[42]->transform().SetLocalScale(Vec3(1.2f));
  // A frame has to pass here, since a layout that also wrote scales would undo the pulse.
  engine.Frame(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(rows[42]->transform().localScale().x, 1.2f);
  ExpectNear(UiRect::LayoutOf(rows[42]->transform())->ToScreen(Vec2(0.0f)), origin, "a pulse scales in place");
}

// The list is laid again at the end of a frame in which what its rows follow changed, and
// only then: each change below shows at the next frame.
TEST_F(UiLayoutTest, ScrollContainerLaysOutAgainWhenARowOrItsSettingsChange) {
  SceneObject& list = MakeRect(canvas, "list", {1000, 0}, {0, -300}, {0.5f, 1}, {0.5f, 1});
  auto& scroll = list.AddComponent<ScrollContainer>();
  scroll.SetSpacing(10);
  std::vector<SceneObject*> rows;
  for (int i = 0; i < 4; ++i) rows.push_back(&MakeRect(list, "row", {900, 100}));
  auto frame = [&] { engine.Frame(1.0f / 60.0f); };
  auto y = [&](int i) { return rows[static_cast<std::size_t>(i)]->transform().localPosition().y; };
  frame();
  ASSERT_FLOAT_EQ(y(1), -50 - 110);

  // The version stands for writes to the transform. An equal value after a frame means that the
  // layout did not touch an unchanged row.
  const std::uint64_t before = rows[2]->transform().version();
  frame();
  EXPECT_EQ(rows[2]->transform().version(), before) << "nothing changed, nothing is written";

  // Both axes matter: the container owns the row's x as well as its y.
  rows[1]->transform().SetLocalPosition({300, 0, 0});
  frame();
  EXPECT_FLOAT_EQ(y(1), -50 - 110) << "a row moved by hand is put back";
  EXPECT_FLOAT_EQ(rows[1]->transform().localPosition().x, 0);

  rows[0]->GetComponent<UiRect>()->SetSize({900, 200});
  frame();
  EXPECT_FLOAT_EQ(y(1), -200 - 10 - 50) << "a taller first row pushes the next down";

  rows[1]->SetActive(false);
  frame();
  EXPECT_FLOAT_EQ(y(2), -200 - 10 - 50) << "a hidden row gives its place to the next";

  rows.push_back(&MakeRect(list, "added", {900, 100}));
  // The visible rows are now 0, 2, 3 and 4. The first takes 200 + 10, the next two 110 each, and
  // half of the new row adds 50, which puts its centre at -480.
  frame();
  EXPECT_FLOAT_EQ(y(4), -200 - 10 - 2 * 110 - 50) << "an added row goes at the end";

  scroll.SetSpacing(0);
  frame();
  EXPECT_FLOAT_EQ(y(4), -200 - 2 * 100 - 50) << "the spacing changed";
  EXPECT_FLOAT_EQ(list.GetComponent<UiRect>()->size().y, scroll.contentHeight());
}

TEST_F(UiLayoutTest, BatchFollowsHierarchyAndSortOrderAndSkipsWhatCannotShow) {
  // The red value serves as a name tag: it differs per image, so the colours in the vertex data
  // reveal the drawing order.
  auto colour = [](float r) { return Color(r, 0, 0, 1); };
  SceneObject& back = MakeRect(canvas, "back", {400, 400});
  back.AddComponent<Image>().SetColor(colour(0.1f));
  SceneObject& front = MakeRect(back, "front", {100, 100});
  front.AddComponent<Image>().SetColor(colour(0.2f));
  SceneObject& top = MakeCanvas(engine, "top canvas");
  top.GetComponent<Canvas>()->SetSortOrder(1);
  MakeRect(top, "overlay", {50, 50}).AddComponent<Image>().SetColor(colour(0.3f));
  // Created after the top canvas but sorted below the first one, so the expected order cannot come
  // from creation order.
  SceneObject& under = MakeCanvas(engine, "under canvas");
  under.GetComponent<Canvas>()->SetSortOrder(-1);
  MakeRect(under, "under", {50, 50}).AddComponent<Image>().SetColor(colour(0.4f));
  // The next three must leave no quad: one has nothing filled, one lies 2500 pixels to the side
  // and one is inactive.
  SceneObject& empty = MakeRect(canvas, "empty", {50, 50});
  empty.AddComponent<Image>().SetFillAmount(0.0f);
  SceneObject& offscreen = MakeRect(canvas, "offscreen", {50, 50}, {5000, 0});
  offscreen.AddComponent<Image>();
  SceneObject& hidden = MakeRect(canvas, "hidden", {50, 50});
  hidden.AddComponent<Image>();
  hidden.SetActive(false);

  const UiBatch& batch = engine.System<eng::UiSystem>().BuildBatch();
  std::vector<std::uint32_t> order;
  for (std::size_t q = 0; q < batch.quadCount(); ++q) order.push_back(batch.vertices()[q * 4].color);
  EXPECT_EQ(order, (std::vector<std::uint32_t>{UiBatch::Pack(colour(0.4f)), UiBatch::Pack(colour(0.1f)),
                                               UiBatch::Pack(colour(0.2f)), UiBatch::Pack(colour(0.3f))}));
}

TEST_F(UiLayoutTest, ClippedRowsOutsideTheViewAreNotDrawn) {
  SceneObject& view = MakeRect(canvas, "view", {1000, 1000});
  view.GetComponent<UiRect>()->SetClipChildren(true);
  view.AddComponent<Image>();
  // The list's top sits 500 units above the view's, as if scrolled by five rows. The view is 1000
  // units high, so rows 5 to 14 fill it exactly and their neighbours merely touch its edges.
  SceneObject& list = MakeRect(view, "list", {1000, 0}, {0, 500}, {0.5f, 1}, {0.5f, 1});
  list.AddComponent<ScrollContainer>();
  for (int i = 0; i < 43; ++i) MakeRect(list, "row", {900, 100}).AddComponent<Image>();
  // No frame runs before the batch is built, so the rows have to be placed by hand.
  list.GetComponent<ScrollContainer>()->Layout();

  const UiBatch& batch = engine.System<eng::UiSystem>().BuildBatch();
  EXPECT_EQ(batch.quadCount(), 1u + 10u);  // the view and the ten rows inside it
  // The view's own image comes before the clip and the rows after it, which makes two commands.
  // The clip covers the view's 500 pixels around y 480, starting at 230.
  ASSERT_EQ(batch.commands().size(), 2u);
  EXPECT_TRUE(batch.commands()[1].clipped);
  EXPECT_EQ(batch.commands()[1].clip.y, 480 - 250);
  EXPECT_EQ(batch.commands()[1].clip.height, 500);
}
