#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// An RGBA picture in memory, rows top first.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  bool empty() const { return width <= 0 || height <= 0; }
  // Pixel (x, y) counted from the lower-left, as screen points are.
  const std::uint8_t* PixelFromBottom(int x, int y) const {
    return &rgba[(static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)) *
                 4];
  }
};

// Decodes a PNG (or any format stb_image reads) into RGBA. On failure returns false
// and says why in `error` (file missing, not an image, ...).
bool LoadBitmapFile(const std::string& path, Bitmap& out, std::string& error);

}  // namespace eng
