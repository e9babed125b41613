/*
 * Builds a picture's mipmap chain on the CPU, feeding each halved level back in as the source of
 * the next. Both GL functions act on whichever 2D texture is bound, so bind it first.
 */
#include "engine/platform/GlTexture.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace eng {

void HalveRgba(int width, int height, const std::uint8_t* rgba, std::uint8_t* out) {
  const int w = std::max(width / 2, 1), h = std::max(height / 2, 1);
  for (int y = 0; y < h; ++y) {
    // The clamp repeats the only row when height is 1; with odd sizes the last row is left out:
    // height 5 gives 2 rows, from 0-1 and 2-3.
    const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
    for (int x = 0; x < w; ++x) {
      const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
      const std::uint8_t* a = rgba + (static_cast<std::size_t>(y0) * width + x0) * 4;
      const std::uint8_t* b = rgba + (static_cast<std::size_t>(y0) * width + x1) * 4;
      const std::uint8_t* c = rgba + (static_cast<std::size_t>(y1) * width + x0) * 4;
      const std::uint8_t* d = rgba + (static_cast<std::size_t>(y1) * width + x1) * 4;
      std::uint8_t* o = out + (static_cast<std::size_t>(y) * w + x) * 4;
      // Adding 2 rounds to nearest: a sum of 7 gives 2, not 1.
      for (int k = 0; k < 4; ++k) o[k] = static_cast<std::uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
    }
  }
}

void SetPictureSampling(bool mipmaps) {
  // GL's default minifying filter needs mipmaps, so a texture with level 0 alone would be
  // incomplete without GL_LINEAR here.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void UploadMipmappedRgba(int width, int height, const std::uint8_t* rgba, std::vector<std::uint8_t>& scratch) {
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // Two halves of the scratch: the level being made and the one it is made from.
  const std::size_t half = static_cast<std::size_t>(std::max(width / 2, 1)) * std::max(height / 2, 1) * 4;
  // May move the storage, so rgba must not point into scratch.
  scratch.resize(2 * half);
  const std::uint8_t* from = rgba;
  int level = 0;
  // Runs down to 1x1, as mipmapped sampling needs: 5x3 gives 2x1, then 1x1.
  for (int w = width, h = height; w > 1 || h > 1; ++level) {
    std::uint8_t* to = scratch.data() + (level % 2) * half;
    HalveRgba(w, h, from, to);
    w = std::max(w / 2, 1);
    h = std::max(h / 2, 1);
    glTexImage2D(GL_TEXTURE_2D, level + 1, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, to);
    from = to;
  }
}

}  // namespace eng
