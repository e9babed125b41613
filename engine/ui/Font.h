#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/math/Math.h"

namespace eng {

// A glyph in the atlas. Metrics are in atlas pixels at the bake size, y up from the baseline.
struct Glyph {
  Vec2 uvMin{0.0f}, uvMax{0.0f};  // uvMin.y is the glyph's top row
  Vec2 min{0.0f}, max{0.0f};      // the bitmap's box relative to the pen on the baseline
  float advance = 0.0f;
  bool hasBitmap = false;
};

// One TrueType face baked into a single-channel signed-distance atlas, glyph by glyph as
// text asks for them (printable ASCII up front). Distance fields keep edges sharp at every
// size and give the text outline for free. CPU only: the UI renderer uploads the atlas
// whenever `version()` changes.
class Font {
 public:
  static constexpr int kAtlasSize = 1024;
  static constexpr float kBakeSize = 40.0f;  // em size in atlas pixels
  static constexpr int kPadding = 6;         // distance range either side of the edge, in atlas pixels
  static constexpr float kEdge = 128.0f / 255.0f;

  // The game's font, DejaVu Sans Bold: each UI system loads its own (its atlas grows with the
  // glyphs that engine draws). A font that failed to load draws nothing and says why once.
  static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

  // Reads a TrueType file; on failure ok() is false and error() tells why.
  explicit Font(const std::string& path);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  bool ok() const { return data_ != nullptr; }
  const std::string& error() const { return error_; }
  // What went wrong and is not yet told (the file cannot be read, the atlas filled up), for
  // the text that met it to log in its engine; empty once taken, so each is told once.
  std::string TakeProblem() { return std::exchange(untold_, {}); }

  // A glyph, baked now if new. Codepoints the face lacks use its '?'.
  const Glyph& GetGlyph(char32_t codepoint);
  float Kerning(char32_t left, char32_t right) const;
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }  // negative
  float lineGap() const { return lineGap_; }
  // Distance-field units (0..1) per atlas pixel.
  static float DistancePerPixel() { return (kEdge / kPadding); }

  const std::vector<std::uint8_t>& atlas() const { return atlas_; }
  std::uint64_t version() const { return version_; }

  // Decodes one UTF-8 codepoint at i and advances i; a bad byte reads as U+FFFD.
  static char32_t NextCodepoint(std::string_view s, std::size_t& i);

 private:
  struct Data;
  // A glyph's distance field, drawn but not yet in the atlas. Drawing only reads the face,
  // so many can be drawn at once; placing them is done in order, one at a time.
  struct Drawn {
    char32_t codepoint = 0;
    int index = 0;  // 0: the face lacks it
    float advance = 0.0f;
    unsigned char* sdf = nullptr;  // null: nothing to draw (a space)
    int w = 0, h = 0, xoff = 0, yoff = 0;
  };
  Drawn Draw(char32_t codepoint) const;
  Glyph Place(Drawn drawn);
  Glyph Bake(char32_t codepoint) { return Place(Draw(codepoint)); }
  // The printable ASCII set, drawn on several threads, placed in codepoint order.
  void BakePrintable();

  std::unique_ptr<Data> data_;
  std::string error_;
  std::string untold_;
  float scale_ = 1.0f;
  float ascent_ = 0.0f, descent_ = 0.0f, lineGap_ = 0.0f;
  std::array<Glyph, 256> latin_{};
  std::array<bool, 256> latinBaked_{};
  std::unordered_map<char32_t, Glyph> others_;
  std::vector<std::uint8_t> atlas_;
  int penX_ = 1, penY_ = 1, shelf_ = 0;
  bool full_ = false;
  std::uint64_t version_ = 0;
};

}  // namespace eng
