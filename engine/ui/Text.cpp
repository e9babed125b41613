/*
 * Turns a string into glyph boxes and reuses them until the text, size or alignment changes.
 * Relayout measures the lines, then places the glyphs in reference units, y up, around the
 * alignment point. Draw and PreferredSize both refresh that cache when Stale asks for it; Draw
 * then applies the rect, shrinking, colours and outline, so changing those needs no new layout.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/core/Logger.h"
#include "engine/data/Fields.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiBatch.h"

namespace eng {
namespace {
// The font is the UI system's; what went wrong with it is told by the first text to meet it.
void TellProblem(Font& font, const Component& text) {
  if (std::string problem = font.TakeProblem(); !problem.empty()) text.log().Error(problem);
}
}  // namespace

void Text::Fields(FieldVisitor& v) {
  v.Field("_text", text_);
  v.Field("_fontSize", fontSize_, {1.0, 1000.0});
  v.Color("_color", color_);
  v.Enum("_alignment", align_, {{"Left", 0}, {"Center", 1}, {"Right", 2}});
  v.Enum("_verticalAlignment", valign_, {{"Top", 0}, {"Middle", 1}, {"Bottom", 2}});
  v.Color("_outlineColor", outlineColor_);
  v.Field("_outlineWidth", outlineWidth_, {0.0, 100.0});
  v.Field("_shrinkToFit", shrinkToFit_);
}

// A new field that moves glyphs belongs here and in the copies at the top of Relayout. laidSize_
// starts at -1, which differs from the default size and so forces the first layout.
bool Text::Stale() const {
  return laidSize_ != fontSize_ || laidAlign_ != align_ || laidValign_ != valign_ || laidText_ != text_;
}

void Text::Relayout(Font& font) {
  laidText_ = text_;
  laidSize_ = fontSize_;
  laidAlign_ = align_;
  laidValign_ = valign_;
  quads_.clear();
  lineWidths_.clear();
  const float k = std::max(fontSize_, 0.0f) / Font::kBakeSize;
  const float lineHeight = (font.ascent() - font.descent() + font.lineGap()) * k;

  // Pass 1: line widths, for the alignment.
  float width = 0.0f;
  char32_t prev = 0;
  // No increment here: NextCodepoint has to move i past what it reads.
  for (std::size_t i = 0; i < text_.size();) {
    const char32_t cp = Font::NextCodepoint(text_, i);
    if (cp == U'\n') {
      lineWidths_.push_back(width);
      width = 0.0f;
      prev = 0;
      continue;
    }
    if (prev) width += font.Kerning(prev, cp) * k;
    width += font.GetGlyph(cp).advance * k;
    prev = cp;
  }
  // The last line has no '\n' to end it. This push also keeps the list non-empty for max_element:
  // an empty text is one line of width 0.
  lineWidths_.push_back(width);
  const auto lines = static_cast<float>(lineWidths_.size());
  blockSize_ = Vec2(*std::max_element(lineWidths_.begin(), lineWidths_.end()), lines * lineHeight);

  // How far the block's top lies above the alignment point: for a block 60 high, 0, 30 or 60.
  const float top = valign_ == TextVerticalAlign::Top      ? 0.0f
                    : valign_ == TextVerticalAlign::Middle ? blockSize_.y * 0.5f
                                                           : blockSize_.y;
  auto lineStart = [&](std::size_t line) {
    const float w = lineWidths_[line];
    return align_ == TextAlign::Left ? 0.0f : align_ == TextAlign::Center ? -w * 0.5f : -w;
  };

  // Pass 2: glyph boxes.
  std::size_t line = 0;
  // The pen sits on the baseline, one ascent below the line's top. Kerning and advances must match
  // pass 1, or centred and right-aligned lines shift.
  Vec2 pen(lineStart(0), top - font.ascent() * k);
  prev = 0;
  for (std::size_t i = 0; i < text_.size();) {
    const char32_t cp = Font::NextCodepoint(text_, i);
    if (cp == U'\n') {
      ++line;
      pen = Vec2(lineStart(line), pen.y - lineHeight);
      prev = 0;
      continue;
    }
    if (prev) pen.x += font.Kerning(prev, cp) * k;
    const Glyph& g = font.GetGlyph(cp);
    if (g.hasBitmap) quads_.push_back({pen + g.min * k, pen + g.max * k, g.uvMin, g.uvMax});
    pen.x += g.advance * k;
    prev = cp;
  }
}

Vec2 Text::PreferredSize(Font& font) {
  TellProblem(font, *this);
  if (!font.ok()) return Vec2(0.0f);
  if (Stale()) Relayout(font);
  return blockSize_;
}

void Text::Draw(UiBatch& batch, const UiLayout& rect) {
  if (text_.empty() || color_.w <= 0.0f) return;
  Font& font = batch.font();
  TellProblem(font, *this);
  if (!font.ok()) return;
  if (Stale()) Relayout(font);
  if (quads_.empty()) return;

  const Vec2 size = rect.size();
  const Vec2 anchor(align_ == TextAlign::Left     ? rect.rectMin.x
                    : align_ == TextAlign::Center ? rect.center().x
                                                  : rect.rectMax.x,
                    valign_ == TextVerticalAlign::Top      ? rect.rectMax.y
                    : valign_ == TextVerticalAlign::Middle ? rect.center().y
                                                           : rect.rectMin.y);
  // Shrinks but never enlarges: a 200 x 50 block in a 100 x 40 rect gets min(1, 0.5, 0.8) = 0.5. A
  // rect without width or height gives 0 and draws nothing.
  float s = 1.0f;
  if (shrinkToFit_ && blockSize_.x > 0.0f && blockSize_.y > 0.0f)
    s = std::min({1.0f, std::max(size.x, 0.0f) / blockSize_.x, std::max(size.y, 0.0f) / blockSize_.y});
  if (s <= 0.0f) return;

  // Distance-field units per screen pixel decide the edge softness and the outline.
  const float pixelsPerUnit = rect.AxisScale().y;
  // The floor keeps the division below finite when the rect's scale is zero.
  const float screenPerAtlas = std::max(fontSize_ / Font::kBakeSize * s * pixelsPerUnit, 1e-4f);
  const float perScreenPixel = Font::DistancePerPixel() / screenPerAtlas;
  const float softness = 0.5f * perScreenPixel;
  float edge = Font::kEdge;
  // The outline lowers the edge by its width in screen pixels, turned into distance units: a width
  // of 3 at 2 pixels per unit, unshrunk, is 6 pixels. Stopping at softness keeps edge minus
  // softness from going below zero.
  if (outlineWidth_ > 0.0f && outlineColor_.w > 0.0f)
    edge = std::max(Font::kEdge - outlineWidth_ * s * pixelsPerUnit * perScreenPixel, softness);
  Color outline = outlineColor_;
  // The outline fades with the text.
  outline.w *= color_.w;
  const std::uint32_t fill = UiBatch::Pack(color_), rim = UiBatch::Pack(outline);
  for (const GlyphQuad& q : quads_)
    batch.AddGlyph(rect, anchor + q.min * s, anchor + q.max * s, q.uvMin, q.uvMax, fill, rim, edge, softness);
}

}  // namespace eng
