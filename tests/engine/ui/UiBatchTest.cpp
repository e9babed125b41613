/*
 * Feeds scripted sequences of shapes, glyphs and clips to a UiBatch and checks how it groups them
 * into draw commands. A case is a list of Op values with the runs it should produce, written as
 * short strings by Runs. The batch must be started with Begin before anything is added. Besides
 * the grouping, the test compares the quads in the vertex data with the order they were added in,
 * since merging must not change what lies on top.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Logger.h"
#include "engine/data/Fields.h"
#include "engine/ui/Font.h"
#include "engine/ui/PictureLibrary.h"
#include "engine/ui/UiBatch.h"

using namespace eng;

namespace {

enum class Op { Plain, PictureA, PictureB, Glyph, Clip, Unclip };

// A 100x100 pixel rect at (x, 100) on a 540x960 screen.
UiLayout RectAt(float x) {
  UiLayout l;
  // A glm matrix is indexed by column, so entry 2 is the translation; the other columns keep their
  // defaults.
  l.toScreen[2] = glm::vec3(x, 100.0f, 1.0f);
  l.rectMax = Vec2(100.0f);
  return l;
}

// Each run as its picture ("-" for none), quad count and "c" when clipped: "A3", "-2c".
std::vector<std::string> Runs(const UiBatch& batch, PictureLibrary& pictures) {
  std::vector<std::string> out;
  for (const UiDrawCommand& c : batch.commands()) {
    // A command without a picture has an empty path, shown as "-" so that the strings stay
    // readable.
    const std::string& path = pictures.PathOf(c.texture);
    out.push_back((path.empty() ? "-" : path) + std::to_string(c.quadCount) + (c.clipped ? "c" : ""));
  }
  return out;
}

}  // namespace

TEST(UiBatchTest, RunsBreakOnlyForASecondPictureOrAClipAndKeepTheOrderQuadsCameIn) {
  struct Case {
    const char* what;
    std::vector<Op> ops;
    std::vector<std::string> runs;
  };
  using enum Op;
  // A run that starts without a picture can take one on later: plain, glyph, A, plain, A are five
  // quads in one run, "A5". Returning to A after B opens a third run, because joining the first
  // would draw that quad beneath B. Closing a clip also starts a new run, even though it matches
  // the one before the clip.
  const Case cases[] = {
      {"labelled plain panels", {Plain, Glyph, Glyph, Plain, Glyph, Glyph}, {"-6"}},
      {"labelled panels of one picture", {PictureA, Glyph, PictureA, Glyph}, {"A4"}},
      {"plain shapes and text join a picture either side", {Plain, Glyph, PictureA, Plain, PictureA}, {"A5"}},
      {"a second picture", {PictureA, Glyph, PictureB, Glyph}, {"A2", "B2"}},
      {"back to the first picture", {PictureA, PictureB, PictureA}, {"A1", "B1", "A1"}},
      {"a clip", {Plain, Clip, Plain, Glyph, Unclip, Plain}, {"-1", "-2c", "-1"}},
  };
  Logger log;
  for (const Case& c : cases) {
    // A new library, font and batch for each case keep pictures and open runs from leaking into
    // the next.
    PictureLibrary pictures(log);
    Font font(Font::kDefaultPath);
    UiBatch batch(pictures, font);
    batch.Begin({540.0f, 960.0f});
    std::string added;
    float x = 0.0f;
    for (const Op op : c.ops) {
      const UiLayout rect = RectAt(x);
      // Rects are 100 pixels wide and step by 20, so neighbours overlap and their order matters.
      // In the clip case the clipped quads start from rects at 40 and 60, which still overlap the
      // clip at 0 to 100.
      x += 20.0f;
      UiShape shape;
      switch (op) {
        case Plain:
        case PictureA:
        case PictureB:
          // The keys are asked for by path, with no pixels added to the library; telling A from B
          // is enough for the grouping.
          shape.texture = op == Plain ? PictureLibrary::kWhite : pictures.Key({op == PictureA ? "A" : "B"});
          batch.AddShape(rect, shape);
          added += 'S';
          break;
        case Glyph:
          batch.AddGlyph(rect, Vec2(10.0f), Vec2(60.0f), Vec2(0.0f), Vec2(0.1f), ~0u, 0u, 0.4f, 0.05f);
          added += 'T';
          break;
        case Clip: batch.PushClip(RectAt(0.0f)); break;
        case Unclip: batch.PopClip(); break;
      }
    }
    EXPECT_EQ(Runs(batch, pictures), c.runs) << c.what;
    // Layering is the order of addition: one run draws its quads in the order they came.
    std::string drawn;
    // A quad has four vertices, so index q * 4 is its first. The first component of params tells
    // glyphs, above 0.5, from shapes.
    for (std::size_t q = 0; q < batch.quadCount(); ++q) drawn += batch.vertices()[q * 4].params.x > 0.5f ? 'T' : 'S';
    EXPECT_EQ(drawn, added) << c.what;
  }
}
