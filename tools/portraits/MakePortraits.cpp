// Draws the rivals' portraits: a bright disc with a robot head on it, every one built from
// a different mix of head, eyes, mouth and topping so they tell apart at tag size (64 px).
//
// Re-make them after a change here (from the checkout's root):
//   cmake --build --preset dev --target make_portraits
//   build/dev/tools/portraits/make_portraits assets/pictures/portraits
// and commit the PNGs it writes (portrait01.png ... portrait12.png, and player.png, the
// player's own on the team blue).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

constexpr int kSize = 256;
constexpr int kSamples = 4;  // per axis: 16 samples a pixel smooth every edge

struct Rgb {
  float r, g, b;
};
struct P {
  float x, y;
};

P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
float Length(P p) { return std::sqrt(p.x * p.x + p.y * p.y); }

// Signed distances (negative inside), in units of the portrait's half width, y up.
float Circle(P p, P c, float r) { return Length(p - c) - r; }
float Box(P p, P c, P half, float round) {
  const P d{std::abs(p.x - c.x) - half.x + round, std::abs(p.y - c.y) - half.y + round};
  const P o{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
  return Length(o) + std::min(std::max(d.x, d.y), 0.0f) - round;
}
float Segment(P p, P a, P b, float r) {
  const P pa = p - a, ba = b - a;
  const float h = std::clamp((pa.x * ba.x + pa.y * ba.y) / (ba.x * ba.x + ba.y * ba.y), 0.0f, 1.0f);
  return Length({pa.x - ba.x * h, pa.y - ba.y * h}) - r;
}
// The lower half of a ring: a smile.
float Smile(P p, P c, float r, float thick) {
  const float ring = std::abs(Length(p - c) - r) - thick;
  return p.y > c.y ? std::max(ring, p.y - c.y) : ring;
}

Rgb Hsv(float h, float s, float v) {
  const float c = v * s, x = c * (1.0f - std::abs(std::fmod(h / 60.0f, 2.0f) - 1.0f)), m = v - c;
  const int k = static_cast<int>(h / 60.0f) % 6;
  const Rgb table[] = {{c, x, 0}, {x, c, 0}, {0, c, x}, {0, x, c}, {x, 0, c}, {c, 0, x}};
  return {table[k].r + m, table[k].g + m, table[k].b + m};
}
Rgb Shade(Rgb c, float f) { return {c.r * f, c.g * f, c.b * f}; }

struct Layer {
  std::function<float(P)> shape;
  Rgb colour;
};

// One portrait's recipe.
struct Robot {
  int head;   // 0 rounded box, 1 dome, 2 wide screen, 3 tall can
  int eyes;   // 0 round with pupils, 1 visor, 2 one big eye, 3 square
  int mouth;  // 0 grill, 1 smile, 2 line, 3 teeth
  int top;    // 0 antenna, 1 two antennas, 2 bolt, 3 nothing
  Rgb metal;
  Rgb glow;  // eyes and visor
};

std::vector<Layer> Build(const Robot& r, Rgb background) {
  const Rgb ink{0.10f, 0.11f, 0.16f};
  const Rgb dark = Shade(r.metal, 0.62f);
  std::vector<Layer> layers;
  layers.push_back({[](P p) { return Circle(p, {0, 0}, 0.98f); }, background});
  layers.push_back({[](P p) { return Circle(p, {0, -0.06f}, 0.80f); }, Shade(background, 0.84f)});

  // Head size per shape; everything else is placed relative to it.
  const P half[] = {{0.52f, 0.46f}, {0.50f, 0.50f}, {0.64f, 0.40f}, {0.42f, 0.56f}};
  const P h = half[r.head];
  const P c{0.0f, -0.08f};
  const float top = c.y + h.y;

  switch (r.top) {
    case 0:
      layers.push_back({[=](P p) { return Segment(p, {0, top}, {0, top + 0.22f}, 0.035f); }, dark});
      layers.push_back({[=](P p) { return Circle(p, {0, top + 0.25f}, 0.08f); }, r.glow});
      break;
    case 1:
      for (float s : {-1.0f, 1.0f}) {
        layers.push_back({[=](P p) { return Segment(p, {s * 0.22f, top}, {s * 0.36f, top + 0.22f}, 0.03f); }, dark});
        layers.push_back({[=](P p) { return Circle(p, {s * 0.36f, top + 0.24f}, 0.06f); }, r.glow});
      }
      break;
    case 2: layers.push_back({[=](P p) { return Box(p, {0, top + 0.06f}, {0.14f, 0.08f}, 0.03f); }, dark}); break;
    default: break;
  }
  // Ear bolts, then the head over them.
  for (float s : {-1.0f, 1.0f})
    layers.push_back({[=](P p) { return Box(p, {s * (h.x + 0.02f), c.y}, {0.07f, 0.14f}, 0.04f); }, dark});
  if (r.head == 1) {
    layers.push_back(
        {[=](P p) {
           return std::min(Circle(p, {c.x, c.y + 0.08f}, h.x), Box(p, {c.x, c.y - 0.18f}, {h.x, 0.28f}, 0.10f));
         },
         r.metal});
  } else {
    layers.push_back({[=](P p) { return Box(p, c, h, r.head == 2 ? 0.10f : 0.16f); }, r.metal});
  }
  // A darker face plate on the screen-like head.
  if (r.head == 2) layers.push_back({[=](P p) { return Box(p, c, {h.x - 0.08f, h.y - 0.08f}, 0.08f); }, dark});

  const float eyeY = c.y + 0.12f;
  const float eyeX = std::min(0.22f, h.x * 0.45f);
  switch (r.eyes) {
    case 0:
      for (float s : {-1.0f, 1.0f}) {
        layers.push_back({[=](P p) { return Circle(p, {s * eyeX, eyeY}, 0.12f); }, {0.97f, 0.97f, 0.97f}});
        layers.push_back({[=](P p) { return Circle(p, {s * eyeX + 0.03f, eyeY - 0.01f}, 0.055f); }, ink});
      }
      break;
    case 1:
      layers.push_back({[=](P p) { return Box(p, {0, eyeY}, {h.x - 0.10f, 0.07f}, 0.07f); }, ink});
      layers.push_back({[=](P p) { return Box(p, {0, eyeY}, {h.x - 0.14f, 0.035f}, 0.035f); }, r.glow});
      break;
    case 2:
      layers.push_back({[=](P p) { return Circle(p, {0, eyeY}, 0.18f); }, {0.97f, 0.97f, 0.97f}});
      layers.push_back({[=](P p) { return Circle(p, {0, eyeY}, 0.10f); }, r.glow});
      layers.push_back({[=](P p) { return Circle(p, {0.02f, eyeY}, 0.045f); }, ink});
      break;
    default:
      for (float s : {-1.0f, 1.0f})
        layers.push_back({[=](P p) { return Box(p, {s * eyeX, eyeY}, {0.09f, 0.09f}, 0.02f); }, r.glow});
      break;
  }

  const float mouthY = c.y - h.y * 0.52f;
  const float mouthW = std::min(0.26f, h.x - 0.14f);
  switch (r.mouth) {
    case 0:
      layers.push_back({[=](P p) { return Box(p, {0, mouthY}, {mouthW, 0.08f}, 0.05f); }, ink});
      for (int k = -2; k <= 2; ++k)
        layers.push_back({[=](P p) { return Box(p, {k * mouthW * 0.38f, mouthY}, {0.018f, 0.05f}, 0.01f); }, dark});
      break;
    case 1: layers.push_back({[=](P p) { return Smile(p, {0, mouthY + 0.10f}, mouthW * 0.8f, 0.03f); }, ink}); break;
    case 2: layers.push_back({[=](P p) { return Box(p, {0, mouthY}, {mouthW, 0.03f}, 0.03f); }, ink}); break;
    default:
      layers.push_back({[=](P p) { return Box(p, {0, mouthY}, {mouthW, 0.09f}, 0.03f); }, {0.97f, 0.97f, 0.97f}});
      layers.push_back({[=](P p) { return Box(p, {0, mouthY}, {mouthW, 0.006f}, 0.0f); }, ink});
      for (int k = -1; k <= 1; ++k)
        layers.push_back({[=](P p) { return Box(p, {k * mouthW * 0.5f, mouthY}, {0.006f, 0.09f}, 0.0f); }, ink});
      break;
  }
  return layers;
}

// Renders the layers over transparency: outside the disc the portrait is clear.
std::vector<std::uint8_t> Render(const std::vector<Layer>& layers) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kSize) * kSize * 4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          const P p{((x + (sx + 0.5f) / kSamples) / kSize) * 2.0f - 1.0f,
                    1.0f - ((y + (sy + 0.5f) / kSamples) / kSize) * 2.0f};
          bool hit = false;
          Rgb c{0, 0, 0};
          for (const Layer& l : layers)
            if (l.shape(p) <= 0.0f) {
              c = l.colour;
              hit = true;
            }
          if (!hit) continue;
          r += c.r;
          g += c.g;
          b += c.b;
          a += 1.0f;
        }
      const std::size_t i = (static_cast<std::size_t>(y) * kSize + x) * 4;
      const auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
      };
      // Colour is the average of the covered samples (straight alpha), alpha their share.
      rgba[i + 0] = a > 0 ? byte(r / a) : 0;
      rgba[i + 1] = a > 0 ? byte(g / a) : 0;
      rgba[i + 2] = a > 0 ? byte(b / a) : 0;
      rgba[i + 3] = byte(a / (kSamples * kSamples));
    }
  return rgba;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR   (e.g. assets/pictures/portraits)\n", argv[0]);
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (ec) {
    std::fprintf(stderr, "error: cannot create %s: %s\n", out.c_str(), ec.message().c_str());
    return 1;
  }
  const Rgb steel{0.80f, 0.84f, 0.88f}, copper{0.85f, 0.52f, 0.32f}, gold{0.95f, 0.78f, 0.30f},
      white{0.96f, 0.96f, 0.94f}, gunmetal{0.45f, 0.50f, 0.56f}, mint{0.62f, 0.90f, 0.78f};
  const Rgb cyan{0.30f, 0.95f, 1.00f}, red{1.00f, 0.30f, 0.28f}, lime{0.65f, 1.00f, 0.30f}, amber{1.00f, 0.72f, 0.20f},
      pink{1.00f, 0.45f, 0.80f};
  // Neighbours differ in background hue and in at least two of head, eyes, mouth and top.
  const Robot robots[] = {
      {0, 0, 0, 0, steel, cyan},    {1, 1, 1, 3, copper, red}, {2, 2, 2, 1, gold, lime},     {3, 3, 3, 2, white, amber},
      {1, 0, 2, 1, gunmetal, pink}, {0, 2, 3, 3, mint, red},   {2, 1, 0, 0, steel, amber},   {3, 0, 1, 1, copper, cyan},
      {0, 3, 1, 2, gold, pink},     {1, 2, 0, 2, white, lime}, {3, 1, 2, 0, gunmetal, cyan}, {2, 3, 3, 3, mint, amber},
  };
  const auto write = [&](const std::string& name, const Robot& r, Rgb background) {
    const std::vector<std::uint8_t> pixels = Render(Build(r, background));
    const std::string path = (out / name).string();
    if (!stbi_write_png(path.c_str(), kSize, kSize, 4, pixels.data(), kSize * 4)) {
      std::fprintf(stderr, "error: cannot write %s\n", path.c_str());
      return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
  };
  int index = 1;
  for (const Robot& r : robots) {
    const float hue = std::fmod(static_cast<float>(index - 1) * 150.0f, 360.0f);  // far apart for neighbours
    char name[32];
    std::snprintf(name, sizeof name, "portrait%02d.png", index++);
    if (!write(name, r, Hsv(hue, 0.62f, 0.96f))) return 1;
  }
  // The player's robot: a friendly face on the player team's blue, unlike any rival's mix.
  const Robot player{1, 0, 1, 0, steel, cyan};
  return write("player.png", player, {0.18f, 0.50f, 0.93f}) ? 0 : 1;
}
