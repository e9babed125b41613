/*
 * Loads a TrueType face with stb_truetype and packs its glyphs as distance fields into one square
 * atlas. Draw makes a field without touching the atlas, and Place copies it in and moves the pen,
 * so the constructor can draw printable ASCII on several threads and still place it in order.
 * Other glyphs take both steps on first use in GetGlyph, which caches the result even when no
 * bitmap was stored.
 */
#include "engine/ui/Font.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/core/Logger.h"

namespace eng {

struct Font::Data {
  // The font info keeps a pointer into these bytes, so they must stay unchanged for as long as it
  // is used.
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
};

Font::Font(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error_ = "cannot read font " + path + " (install fonts-dejavu-core)";
    untold_ = error_;
    return;
  }
  auto data = std::make_unique<Data>();
  data->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  const int offset = stbtt_GetFontOffsetForIndex(data->bytes.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&data->info, data->bytes.data(), offset)) {
    error_ = "font " + path + " is not a TrueType file stb_truetype can read";
    untold_ = error_;
    return;
  }
  // Set only once the face has parsed, so after either failure ok() is false and GetGlyph and
  // Kerning return early.
  data_ = std::move(data);
  scale_ = stbtt_ScaleForMappingEmToPixels(&data_->info, kBakeSize);
  int a = 0, d = 0, g = 0;
  stbtt_GetFontVMetrics(&data_->info, &a, &d, &g);
  ascent_ = static_cast<float>(a) * scale_;
  descent_ = static_cast<float>(d) * scale_;
  lineGap_ = static_cast<float>(g) * scale_;
  atlas_.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
  // Needs scale_ for drawing and a sized atlas_ for placing, so it comes last.
  BakePrintable();
}

void Font::BakePrintable() {
  // Distance fields are the slow part of starting the game; the layout of the atlas stays
  // what baking them one by one gives, since they are placed in the same order.
  constexpr char32_t kFirst = 32, kEnd = 127;
  std::vector<Drawn> drawn(kEnd - kFirst);
  // hardware_concurrency may return 0, hence the lower bound of 1. The calling thread works too,
  // so a count of 8 starts 7 helpers.
  const unsigned cores = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    // Each fetch_add hands out a different index, so no two threads write the same slot.
    for (std::size_t i; (i = next.fetch_add(1)) < drawn.size();) drawn[i] = Draw(kFirst + static_cast<char32_t>(i));
  };
  std::vector<std::thread> helpers;
  for (unsigned t = 1; t < cores; ++t) helpers.emplace_back(work);
  work();
  for (std::thread& t : helpers) t.join();
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    const char32_t cp = kFirst + static_cast<char32_t>(i);
    latin_[cp] = Place(drawn[i]);
    latinBaked_[cp] = true;
  }
}

Font::~Font() = default;

// The returned reference survives later calls: latin_ is a fixed array, and unordered_map does not
// move its elements when it grows.
const Glyph& Font::GetGlyph(char32_t cp) {
  static const Glyph kNone{};
  if (!data_) return kNone;
  if (cp < 256) {
    if (!latinBaked_[cp]) {
      latin_[cp] = Bake(cp);
      latinBaked_[cp] = true;
    }
    return latin_[cp];
  }
  auto it = others_.find(cp);
  if (it == others_.end()) it = others_.emplace(cp, Bake(cp)).first;
  return it->second;
}

Font::Drawn Font::Draw(char32_t cp) const {
  const stbtt_fontinfo& info = data_->info;
  Drawn d;
  d.codepoint = cp;
  d.index = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
  // A missing '?' is still drawn, as the face's own missing-glyph shape; this is what ends the
  // fallback in Place instead of letting it call itself forever.
  if (d.index == 0 && cp != U'?') return d;
  int adv = 0, lsb = 0;
  stbtt_GetGlyphHMetrics(&info, d.index, &adv, &lsb);
  d.advance = static_cast<float>(adv) * scale_;
  // The outline has the value 128, and each pixel outward takes off 128 / 6, about 21.3, so the
  // field reaches 0 at the end of the padding.
  d.sdf = stbtt_GetGlyphSDF(&info, scale_, d.index, kPadding, 128, 128.0f / kPadding, &d.w, &d.h, &d.xoff, &d.yoff);
  return d;
}

Glyph Font::Place(Drawn d) {
  if (d.index == 0 && d.codepoint != U'?') return GetGlyph(U'?');
  Glyph g;
  g.advance = d.advance;
  unsigned char* sdf = d.sdf;
  const int w = d.w, h = d.h, xoff = d.xoff, yoff = d.yoff;
  if (!sdf) return g;  // blank (space): advance only
  // Glyphs fill rows from left to right. At penX_ 1000 a glyph 30 wide needs 1031 > 1024, so it
  // opens a new row below the tallest glyph of this one.
  if (penX_ + w + 1 > kAtlasSize) {
    penX_ = 1;
    penY_ += shelf_ + 1;
    shelf_ = 0;
  }
  if (penY_ + h + 1 > kAtlasSize) {
    // The flag keeps the message from being set again for each further glyph that does not fit.
    if (!full_) untold_ = "font atlas is full: further new glyphs are not drawn";
    full_ = true;
    stbtt_FreeSDF(sdf, nullptr);
    return g;
  }
  for (int y = 0; y < h; ++y)
    std::copy_n(sdf + y * w, w, atlas_.begin() + static_cast<std::ptrdiff_t>((penY_ + y) * kAtlasSize + penX_));
  stbtt_FreeSDF(sdf, nullptr);
  const float inv = 1.0f / static_cast<float>(kAtlasSize);
  g.uvMin = Vec2(static_cast<float>(penX_), static_cast<float>(penY_)) * inv;
  g.uvMax = Vec2(static_cast<float>(penX_ + w), static_cast<float>(penY_ + h)) * inv;
  // stb measures y downward and Glyph upward, so top and bottom swap: yoff -30 with h 36 gives
  // min.y -6 and max.y 30.
  g.min = Vec2(static_cast<float>(xoff), -static_cast<float>(yoff + h));
  g.max = Vec2(static_cast<float>(xoff + w), -static_cast<float>(yoff));
  g.hasBitmap = true;
  penX_ += w + 1;
  shelf_ = std::max(shelf_, h);
  ++version_;
  return g;
}

float Font::Kerning(char32_t left, char32_t right) const {
  if (!data_) return 0.0f;
  return static_cast<float>(
             stbtt_GetCodepointKernAdvance(&data_->info, static_cast<int>(left), static_cast<int>(right))) *
         scale_;
}

char32_t Font::NextCodepoint(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i++]);
  if (b0 < 0x80) return b0;
  // The lead byte tells how many continuation bytes follow. For E2 82 AC that is 2: the lead
  // leaves 0x2, the next byte makes it 0x82, and the last makes it 0x20AC.
  int extra = (b0 & 0xE0) == 0xC0 ? 1 : (b0 & 0xF0) == 0xE0 ? 2 : (b0 & 0xF8) == 0xF0 ? 3 : -1;
  if (extra < 0) return 0xFFFD;
  char32_t cp = b0 & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The offending byte is not consumed, so the next call starts decoding at it.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}

}  // namespace eng
