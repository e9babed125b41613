#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// The current framebuffer's pixels (the back buffer before a swap), RGBA, rows top
// first, alpha forced opaque: a picture of the screen.
std::vector<std::uint8_t> ReadFramebuffer(int width, int height);

// Writes RGBA rows (top first) as a PNG, creating missing folders. False with a reason
// in `error` when it cannot.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error);

}  // namespace eng
