// Lays pictures out in a grid, each shrunk to one width, on the UI panel's navy, for the
// README's contact sheets: scripts/contact-sheet plays the levels and calls it.
//
//   make_sheet OUT.png CELL_WIDTH COLUMNS PICTURE...
//
// Pictures fill the rows left to right in the order given; each keeps its shape, and the
// cell is as tall as the tallest. A picture that cannot be read stops it with its name.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

constexpr int kGap = 6;
constexpr unsigned char kBackground[3] = {0x1F, 0x2A, 0x44};

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
};

// Each target pixel averages the source pixels it covers, so thin lines stay visible
// without the shimmer of point sampling.
Picture Shrink(const unsigned char* src, int sw, int sh, int width) {
  Picture p;
  p.width = width;
  p.height = std::max(1, static_cast<int>(static_cast<long>(sh) * width / sw));
  p.rgb.resize(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 3);
  for (int y = 0; y < p.height; ++y) {
    const int y0 = y * sh / p.height, y1 = std::max(y0 + 1, (y + 1) * sh / p.height);
    for (int x = 0; x < p.width; ++x) {
      const int x0 = x * sw / p.width, x1 = std::max(x0 + 1, (x + 1) * sw / p.width);
      long sum[3] = {0, 0, 0};
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx)
          for (int c = 0; c < 3; ++c) sum[c] += src[(static_cast<std::size_t>(sy) * sw + sx) * 3 + c];
      const long n = static_cast<long>(y1 - y0) * (x1 - x0);
      for (int c = 0; c < 3; ++c)
        p.rgb[(static_cast<std::size_t>(y) * p.width + x) * 3 + c] = static_cast<unsigned char>(sum[c] / n);
    }
  }
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: make_sheet OUT.png CELL_WIDTH COLUMNS PICTURE...\n");
    return 2;
  }
  const std::string out = argv[1];
  const int cell = std::atoi(argv[2]), columns = std::atoi(argv[3]);
  if (cell < 8 || cell > 4096 || columns < 1 || columns > 64) {
    std::fprintf(stderr, "make_sheet: CELL_WIDTH is 8 to 4096 pixels and COLUMNS 1 to 64\n");
    return 2;
  }
  std::vector<Picture> pictures;
  int cellHeight = 0;
  for (int i = 4; i < argc; ++i) {
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(argv[i], &w, &h, &n, 3);
    if (!data) {
      std::fprintf(stderr, "make_sheet: cannot read %s: %s\n", argv[i], stbi_failure_reason());
      return 1;
    }
    pictures.push_back(Shrink(data, w, h, cell));
    stbi_image_free(data);
    cellHeight = std::max(cellHeight, pictures.back().height);
  }
  const int count = static_cast<int>(pictures.size());
  const int cols = std::min(columns, count), rows = (count + columns - 1) / columns;
  const int width = kGap + cols * (cell + kGap), height = kGap + rows * (cellHeight + kGap);
  std::vector<unsigned char> sheet(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  for (std::size_t i = 0; i < sheet.size(); ++i) sheet[i] = kBackground[i % 3];
  for (int i = 0; i < count; ++i) {
    const Picture& p = pictures[static_cast<std::size_t>(i)];
    const int left = kGap + (i % columns) * (cell + kGap), top = kGap + (i / columns) * (cellHeight + kGap);
    for (int y = 0; y < p.height; ++y)
      std::copy_n(&p.rgb[static_cast<std::size_t>(y) * p.width * 3], p.width * 3,
                  &sheet[(static_cast<std::size_t>(top + y) * width + left) * 3]);
  }
  if (!stbi_write_png(out.c_str(), width, height, 3, sheet.data(), width * 3)) {
    std::fprintf(stderr, "make_sheet: cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("%s: %d pictures, %d x %d\n", out.c_str(), count, width, height);
  return 0;
}
