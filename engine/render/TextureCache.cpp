/*
 * Loads a picture file into a GL texture the first time it is asked for and serves it from a map
 * afterwards. Get records an entry before it tries to load, so id 0 marks a failure until Release
 * or Forget clears the map. Pointers it returns also last until then.
 */
#include "engine/render/TextureCache.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

#include "engine/core/Logger.h"
#include "engine/platform/GlTexture.h"
#include "engine/render/Bitmap.h"

namespace eng {

const PictureTexture* TextureCache::Get(const Picture& p) {
  if (p.empty()) return nullptr;
  auto it = textures_.find(p.path);
  if (it != textures_.end()) return it->second.id ? &it->second : nullptr;
  PictureTexture& t = textures_[p.path];  // a failure is remembered too: one error per picture
  if (p.path.find("..") != std::string::npos || p.path.front() == '/') {
    log_.Error("picture '" + p.path + "': must be a path inside " + assetsRoot_.string());
    return nullptr;
  }
  Bitmap img;
  std::string why;
  if (!LoadBitmapFile((assetsRoot_ / p.path).string(), img, why)) {
    log_.Error("picture '" + p.path + "': " + why);
    return nullptr;
  }
  // GL's first row is the bottom one.
  const std::size_t row = static_cast<std::size_t>(img.width) * 4;
  // Swaps rows from both ends inwards; with height 5, rows 0 and 4 then 1 and 3 change places, and
  // row 2 stays.
  for (int y = 0; y < img.height / 2; ++y)
    std::swap_ranges(img.rgba.begin() + static_cast<std::ptrdiff_t>(y * row),
                     img.rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                     img.rgba.begin() + static_cast<std::ptrdiff_t>((img.height - 1 - y) * row));
  glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  std::vector<std::uint8_t> levels;
  UploadMipmappedRgba(img.width, img.height, img.rgba.data(), levels);
  SetPictureSampling(true);
  glBindTexture(GL_TEXTURE_2D, 0);
  t.width = img.width;
  t.height = img.height;
  return &t;
}

// Clears the entries too, since their ids are dead; a later Get loads afresh.
void TextureCache::Release() {
  for (auto& [path, t] : textures_)
    if (t.id) glDeleteTextures(1, &t.id);
  Forget();
}

}  // namespace eng
