#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace eng::test {

// One hidden SDL window with a GLES 3.0 context for the whole test program, on the
// offscreen video driver, so pixel tests run without a display.
class GlWindow {
 public:
  static constexpr int kWidth = 540;
  static constexpr int kHeight = 960;
  static GlWindow& Get();

  bool ok() const { return context_ != nullptr; }
  const std::string& error() const { return error_; }
  void MakeCurrent();
  void ReleaseCurrent();
  void Clear(const Vec4& color);
  // RGBA of one pixel, x and y from the lower-left.
  Vec4 Pixel(int x, int y) const;
  // All pixels, bottom row first.
  std::vector<std::uint8_t> ReadAll() const;
  void Close();

 private:
  GlWindow();
  void* window_ = nullptr;
  void* context_ = nullptr;
  std::string error_;
};

}  // namespace eng::test
