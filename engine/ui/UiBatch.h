#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/ui/UiLayout.h"

namespace eng {

class Font;

class PictureLibrary;

// One corner of a UI quad, as the UI shader reads it.
struct UiVertex {
  Vec2 position;  // screen pixels
  Vec2 uv;
  Vec2 local;             // pixels from the rect centre along the rect's own axes
  std::uint32_t color;    // RGBA8, straight alpha
  std::uint32_t outline;  // text outline colour
  Vec4 shape;             // shapes: half width, half height, corner radius (pixels), fill amount
                          // text: outline edge, edge softness (distance units)
  Vec4 params;            // kind (0 shape, 1 text), fill method, pictured (1: samples the run's picture)
};

struct UiClip {
  int x = 0, y = 0, width = 0, height = 0;  // pixels from the lower-left
};

// A run of quads drawn by one call: one clip, at most one picture. Glyphs read the font
// atlas and plain shapes read nothing, so they join any run; only a second picture or
// another clip starts a new one. Quads keep their order, so layering is what was added.
struct UiDrawCommand {
  std::uint32_t texture = 0;  // PictureLibrary key of the run's picture; kWhite when it has none
  bool clipped = false;
  UiClip clip;
  std::uint32_t firstQuad = 0;
  std::uint32_t quadCount = 0;
};

enum class FillMethod : int { Horizontal, Vertical, Radial };

struct UiShape {
  Color color{1.0f};
  std::uint32_t texture = 0;
  float cornerRadius = 0.0f;  // reference units
  bool circle = false;        // the largest circle (a pill for a non-square rect)
  float fill = 1.0f;
  FillMethod fillMethod = FillMethod::Horizontal;
};

// The quads of one UI frame, built on the CPU in draw order (GL-free, so it can be
// measured and tested headless). Storage is kept from frame to frame.
class UiBatch {
 public:
  UiBatch(PictureLibrary& pictures, Font& font) : pictures_(pictures), font_(font) {}

  void Begin(Vec2 screenPixels);
  void PushClip(const UiLayout& rect);
  void PopClip();

  void AddShape(const UiLayout& rect, const UiShape& shape);
  // A glyph box in the rect's own space with its atlas coordinates.
  void AddGlyph(const UiLayout& rect, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, std::uint32_t color,
                std::uint32_t outline, float outlineEdge, float softness);

  PictureLibrary& pictures() { return pictures_; }
  // The font text is laid out and drawn with.
  Font& font() const { return font_; }
  Vec2 screen() const { return screen_; }
  const std::vector<UiVertex>& vertices() const { return vertices_; }
  const std::vector<UiDrawCommand>& commands() const { return commands_; }
  std::size_t quadCount() const { return vertices_.size() / 4; }

  static std::uint32_t Pack(const Color& c);

 private:
  // Adds a quad unless it lies wholly outside the screen or the clip; `picture` is the key
  // it samples (kWhite: none).
  void Quad(std::uint32_t picture, const UiVertex (&v)[4]);
  const UiClip* CurrentClip() const { return clips_.empty() ? nullptr : &clips_.back(); }

  PictureLibrary& pictures_;
  Font& font_;
  Vec2 screen_{0.0f};
  std::vector<UiVertex> vertices_;
  std::vector<UiDrawCommand> commands_;
  std::vector<UiClip> clips_;
};

}  // namespace eng
