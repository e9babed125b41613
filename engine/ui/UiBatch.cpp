/*
 * Collects a frame's shapes and glyphs as screen-space quads, four vertices each, grouped into
 * runs. Begin comes first, since it sets the screen size that quads are culled against. AddShape
 * and AddGlyph map their corners through the rect's layout and hand them to Quad, which drops
 * those out of view, then extends the last run or starts a new one under the innermost clip.
 */
#include "engine/ui/UiBatch.h"

#include "engine/ui/PictureLibrary.h"

#include <algorithm>
#include <cmath>

namespace eng {

// Red goes in the lowest byte: opaque red packs to 0xFF0000FF. Clamping keeps a channel from
// spilling into the next.
std::uint32_t UiBatch::Pack(const Color& c) {
  auto b = [](float v) { return static_cast<std::uint32_t>(std::lround(Clamp01(v) * 255.0f)); };
  return b(c.x) | (b(c.y) << 8) | (b(c.z) << 16) | (b(c.w) << 24);
}

void UiBatch::Begin(Vec2 screenPixels) {
  screen_ = screenPixels;
  vertices_.clear();
  commands_.clear();
  // A clip left open last frame must not reach this one.
  clips_.clear();
}

void UiBatch::PushClip(const UiLayout& rect) {
  Vec2 mn, mx;
  rect.ScreenBounds(mn, mx);
  // Rounded outward to whole pixels: 10.2 to 19.5 becomes x 10, width 10. A rotated rect clips to
  // its upright bounds.
  UiClip c{static_cast<int>(std::floor(mn.x)), static_cast<int>(std::floor(mn.y)), 0, 0};
  int x1 = static_cast<int>(std::ceil(mx.x)), y1 = static_cast<int>(std::ceil(mx.y));
  if (const UiClip* outer = CurrentClip()) {
    c.x = std::max(c.x, outer->x);
    c.y = std::max(c.y, outer->y);
    x1 = std::min(x1, outer->x + outer->width);
    y1 = std::min(y1, outer->y + outer->height);
  }
  // Clips that do not overlap give size 0, not a negative one, and are still pushed so that each
  // PopClip matches its PushClip.
  c.width = std::max(0, x1 - c.x);
  c.height = std::max(0, y1 - c.y);
  clips_.push_back(c);
}

void UiBatch::PopClip() {
  if (!clips_.empty()) clips_.pop_back();
}

void UiBatch::Quad(std::uint32_t picture, const UiVertex (&v)[4]) {
  Vec2 mn = v[0].position, mx = v[0].position;
  for (const UiVertex& c : v) {
    mn = glm::min(mn, c.position);
    mx = glm::max(mx, c.position);
  }
  Vec2 lo(0.0f), hi = screen_;
  const UiClip* clip = CurrentClip();
  if (clip) {
    lo = glm::max(lo, Vec2(static_cast<float>(clip->x), static_cast<float>(clip->y)));
    hi = glm::min(hi, Vec2(static_cast<float>(clip->x + clip->width), static_cast<float>(clip->y + clip->height)));
  }
  // A quad partly in view is kept whole; cutting it is left to the run's clip.
  if (mx.x <= lo.x || mx.y <= lo.y || mn.x >= hi.x || mn.y >= hi.y) return;

  const auto quad = static_cast<std::uint32_t>(vertices_.size() / 4);
  UiDrawCommand* last = commands_.empty() ? nullptr : &commands_.back();
  const bool sameClip = last && last->clipped == (clip != nullptr) &&
                        (!clip || (last->clip.x == clip->x && last->clip.y == clip->y &&
                                   last->clip.width == clip->width && last->clip.height == clip->height));
  const bool pictured = picture != PictureLibrary::kWhite;
  // Keys 0, 5, 0, 7 under one clip make two runs: the first three quads share picture 5, and 7
  // opens the second.
  const bool joins =
      last && sameClip && (!pictured || last->texture == PictureLibrary::kWhite || last->texture == picture);
  if (!joins) {
    UiDrawCommand cmd;
    cmd.clipped = clip != nullptr;
    if (clip) cmd.clip = *clip;
    cmd.firstQuad = quad;
    commands_.push_back(cmd);
    last = &commands_.back();
  }
  // A run begun without a picture takes the first one that joins; its earlier quads stay plain
  // because their params.z is 0.
  if (pictured) last->texture = picture;
  ++last->quadCount;
  vertices_.insert(vertices_.end(), v, v + 4);
}

void UiBatch::AddShape(const UiLayout& rect, const UiShape& s) {
  const float fill = Clamp01(s.fill);
  if (s.color.w <= 0.0f || fill <= 0.0f) return;
  const Vec2 mn = rect.rectMin, mx = rect.rectMax;
  if (mx.x - mn.x <= 0.0f || mx.y - mn.y <= 0.0f) return;
  const Vec2 axis = rect.AxisScale();
  const Vec2 half = (mx - mn) * 0.5f * axis;
  const Vec2 centre = rect.center();
  float radius = s.circle ? std::min(half.x, half.y) : s.cornerRadius * std::min(axis.x, axis.y);
  // At most half the shorter side: a circle in a 200 x 40 pixel rect gets radius 20 and becomes a
  // pill.
  radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
  const Vec4 shape(half, radius, fill);
  const Vec4 params(0.0f, static_cast<float>(s.fillMethod), s.texture != PictureLibrary::kWhite ? 1.0f : 0.0f, 0.0f);
  const std::uint32_t color = Pack(s.color);
  const Vec2 corners[4] = {mn, {mx.x, mn.y}, mx, {mn.x, mx.y}};
  // Pictures are stored top row first.
  const Vec2 uvs[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
  UiVertex v[4];
  for (int i = 0; i < 4; ++i)
    v[i] = UiVertex{rect.ToScreen(corners[i]), uvs[i], (corners[i] - centre) * axis, color, 0u, shape, params};
  Quad(s.texture, v);
}

void UiBatch::AddGlyph(const UiLayout& rect, Vec2 mn, Vec2 mx, Vec2 uvMin, Vec2 uvMax, std::uint32_t color,
                       std::uint32_t outline, float outlineEdge, float softness) {
  const Vec4 shape(outlineEdge, softness, 0.0f, 0.0f);
  const Vec4 params(1.0f, 0.0f, 0.0f, 0.0f);
  const Vec2 corners[4] = {mn, {mx.x, mn.y}, mx, {mn.x, mx.y}};
  // uvMin.y is the glyph's top row.
  const Vec2 uvs[4] = {{uvMin.x, uvMax.y}, {uvMax.x, uvMax.y}, {uvMax.x, uvMin.y}, {uvMin.x, uvMin.y}};
  UiVertex v[4];
  for (int i = 0; i < 4; ++i)
    v[i] = UiVertex{rect.ToScreen(corners[i]), uvs[i], Vec2(0.0f), color, outline, shape, params};
  Quad(PictureLibrary::kWhite, v);
}

}  // namespace eng
