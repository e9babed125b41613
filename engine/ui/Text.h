#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"

namespace eng {

class Font;

enum class TextAlign : int { Left, Center, Right };
enum class TextVerticalAlign : int { Top, Middle, Bottom };

// A text label in its rect: bold DejaVu Sans at a size in reference units, with a dark
// outline so it reads over any background. Lines break only at '\n'.
class Text final : public Graphic {
 public:
  std::string TypeName() const override { return "Text"; }
  void Fields(FieldVisitor& v) override;
  void Draw(UiBatch& batch, const UiLayout& rect) override;

  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  float fontSize() const { return fontSize_; }
  void SetFontSize(float size) { fontSize_ = size; }
  TextAlign alignment() const { return align_; }
  void SetAlignment(TextAlign a) { align_ = a; }
  TextVerticalAlign verticalAlignment() const { return valign_; }
  void SetVerticalAlignment(TextVerticalAlign a) { valign_ = a; }
  const Color& outlineColor() const { return outlineColor_; }
  void SetOutlineColor(const Color& c) { outlineColor_ = c; }
  float outlineWidth() const { return outlineWidth_; }
  void SetOutlineWidth(float w) { outlineWidth_ = w; }
  // Too long for its rect: drawn smaller to fit instead of spilling out.
  bool shrinkToFit() const { return shrinkToFit_; }
  void SetShrinkToFit(bool s) { shrinkToFit_ = s; }

  // The laid-out text's width and height at its font size, in reference units.
  Vec2 PreferredSize(Font& font);

 private:
  struct GlyphQuad {
    Vec2 min, max, uvMin, uvMax;
  };
  void Relayout(Font& font);
  bool Stale() const;

  std::string text_;
  float fontSize_ = 48.0f;
  TextAlign align_ = TextAlign::Center;
  TextVerticalAlign valign_ = TextVerticalAlign::Middle;
  Color outlineColor_{0.06f, 0.08f, 0.14f, 1.0f};
  float outlineWidth_ = 3.0f;  // reference units
  bool shrinkToFit_ = false;

  // Layout cache, relative to the alignment point; rebuilt when what it depends on changes.
  std::string laidText_;
  float laidSize_ = -1.0f;
  TextAlign laidAlign_ = TextAlign::Center;
  TextVerticalAlign laidValign_ = TextVerticalAlign::Middle;
  std::vector<GlyphQuad> quads_;
  std::vector<float> lineWidths_;
  Vec2 blockSize_{0.0f};
};

}  // namespace eng
