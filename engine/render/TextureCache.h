#pragma once
#include <filesystem>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/data/Fields.h"

namespace eng {

class Logger;

// A picture's texture in the current GL context.
struct PictureTexture {
  unsigned id = 0;
  int width = 0;
  int height = 0;
};

// Mesh pictures by path under the game's assets folder, read with stb_image and uploaded with
// mipmaps on first use, bottom row first as GL samples them. A picture that cannot be had
// is reported once and remembered, so a bad path costs one error, not one a frame.
class TextureCache {
 public:
  TextureCache(Logger& log, std::filesystem::path assetsRoot) : log_(log), assetsRoot_(std::move(assetsRoot)) {}

  // The picture's texture; nullptr for an empty picture or one that failed to load.
  const PictureTexture* Get(const Picture& picture);

  // Deletes the textures; their context must be current.
  void Release();
  // Drops them without touching GL: their context is gone.
  void Forget() { textures_.clear(); }

 private:
  Logger& log_;
  std::filesystem::path assetsRoot_;
  std::unordered_map<std::string, PictureTexture> textures_;  // id 0: failed to load
};

}  // namespace eng
