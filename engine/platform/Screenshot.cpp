/*
 * Copies the GL framebuffer into an RGBA buffer and writes such a buffer to disk as a PNG.
 * ReadFramebuffer delivers tightly packed rows, top first, which is the layout WritePng hands to
 * stb. Reading needs a current GL context; writing touches no GL, so it can happen later.
 */
#include "engine/platform/Screenshot.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

// Static linkage: other libraries of the program may carry their own copy of stb.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace eng {

std::vector<std::uint8_t> ReadFramebuffer(int width, int height) {
  std::vector<std::uint8_t> pixels;
  if (width <= 0 || height <= 0) return pixels;
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  pixels.resize(row * static_cast<std::size_t>(height));
  // With a larger alignment GL could pad the rows: at 8, three pixels (12 bytes) would take 16 and
  // overrun the buffer. The setting stays at 1 afterwards.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL reads bottom row first; pictures store the top row first.
  for (int y = 0; y < height / 2; ++y)
    std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row),
                     pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y + 1) * row),
                     pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(height - 1 - y) * row));
  // Blending can leave partial alpha in the framebuffer, which would show as holes in the PNG.
  for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return pixels;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error) {
  if (width <= 0 || height <= 0 ||
      rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    error = path + ": no picture to write (" + std::to_string(width) + "x" + std::to_string(height) + ")";
    return false;
  }
  const std::filesystem::path p(path);
  if (p.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(p.parent_path(), ec);
    // A folder that already exists is no error, so `ec` decides and not the call's return value.
    if (ec) {
      error = path + ": cannot create folder " + p.parent_path().string() + " (" + ec.message() + ")";
      return false;
    }
  }
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    error = path + ": cannot write the file (is the folder writable?)";
    return false;
  }
  return true;
}

}  // namespace eng
