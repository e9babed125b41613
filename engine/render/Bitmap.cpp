#include "engine/render/Bitmap.h"

#include <cstring>

// Static linkage: other libraries of the program may carry their own copy of stb.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb/stb_image.h>

namespace eng {

bool LoadBitmapFile(const std::string& path, Bitmap& out, std::string& error) {
  int w = 0, h = 0, channels = 0;
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data) {
    const char* why = stbi_failure_reason();
    error = path + ": cannot read image (" + (why ? why : "unknown reason") + ")";
    return false;
  }
  out.width = w;
  out.height = h;
  out.rgba.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(data);
  return true;
}

}  // namespace eng
