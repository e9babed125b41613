#include "app/Icon.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <vector>

namespace app {
namespace {

struct Rgb {
  float r, g, b;
};
struct P {
  float x, y;
};

// Colours from the game's palette, so the icon looks like the game on a desktop.
constexpr Rgb kGear{0xF2 / 255.0f, 0x99 / 255.0f, 0x4A / 255.0f};
constexpr Rgb kMetal{0xB8 / 255.0f, 0xC2 / 255.0f, 0xCC / 255.0f};
constexpr Rgb kJoint{0x4F / 255.0f, 0x5B / 255.0f, 0x66 / 255.0f};
constexpr Rgb kInk{0x1F / 255.0f, 0x2A / 255.0f, 0x44 / 255.0f};
constexpr Rgb kGlow{0xFF / 255.0f, 0xF3 / 255.0f, 0xA0 / 255.0f};
constexpr Rgb kTeam{0x2F / 255.0f, 0x80 / 255.0f, 0xED / 255.0f};

float Length(P p) { return std::sqrt(p.x * p.x + p.y * p.y); }

// Signed distances, negative inside, in half-widths of the icon with y up.
float Circle(P p, P c, float r) { return Length({p.x - c.x, p.y - c.y}) - r; }
float Box(P p, P c, P half, float round) {
  const P d{std::abs(p.x - c.x) - half.x + round, std::abs(p.y - c.y) - half.y + round};
  return Length({std::max(d.x, 0.0f), std::max(d.y, 0.0f)}) + std::min(std::max(d.x, d.y), 0.0f) - round;
}
float Segment(P p, P a, P b, float r) {
  const P pa{p.x - a.x, p.y - a.y}, ba{b.x - a.x, b.y - a.y};
  const float h = std::clamp((pa.x * ba.x + pa.y * ba.y) / (ba.x * ba.x + ba.y * ba.y), 0.0f, 1.0f);
  return Length({pa.x - ba.x * h, pa.y - ba.y * h}) - r;
}
float Smile(P p, P c, float r, float thick) {
  const float ring = std::abs(Length({p.x - c.x, p.y - c.y}) - r) - thick;
  return p.y > c.y ? std::max(ring, p.y - c.y) : ring;
}

P Turn(P p, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}

// A gear: a disc with square-ish teeth, folded into one tooth's wedge.
float Gear(P p, float body, float tip, int teeth) {
  const float wedge = 2.0f * std::numbers::pi_v<float> / static_cast<float>(teeth);
  const float a = std::atan2(p.y, p.x) + wedge * 0.5f;
  const float local = a - wedge * std::floor(a / wedge) - wedge * 0.5f;
  const float r = Length(p);
  const P q{r * std::cos(local), r * std::sin(local)};
  const float tooth = Box(q, {(body + tip) * 0.5f, 0.0f}, {(tip - body) * 0.5f + 0.04f, 0.13f}, 0.04f);
  return std::min(r - body, tooth);
}

struct Layer {
  std::function<float(P)> shape;
  Rgb colour;
};

// Each shape sits on a dark rim of its own, at least a pixel wide, so the parts stay apart
// on a light or a dark desktop. Small icons keep only what still reads at their size: the
// gear, the head and its two glowing eyes.
std::vector<Layer> Build(float rim, bool small) {
  std::vector<Layer> layers;
  auto add = [&](std::function<float(P)> shape, Rgb colour) {
    layers.push_back({[shape, rim](P p) { return shape(p) - rim; }, kInk});
    layers.push_back({std::move(shape), colour});
  };
  // Turned half a tooth, so the antenna stands in a gap between two teeth.
  add([](P p) { return Gear(Turn(p, std::numbers::pi_v<float> / 8.0f), 0.72f, 0.94f, 8); }, kGear);
  if (small) {
    // No rims inside: at a pixel each they would be all there is to see.
    layers.push_back({[](P p) { return Circle(p, {0.0f, 0.70f}, 0.18f); }, kTeam});
    add([](P p) { return Box(p, {0.0f, -0.10f}, {0.56f, 0.46f}, 0.18f); }, kMetal);
    layers.push_back({[](P p) { return Box(p, {0.0f, -0.06f}, {0.44f, 0.22f}, 0.12f); }, kInk});
    for (float s : {-1.0f, 1.0f}) layers.push_back({[s](P p) { return Circle(p, {s * 0.22f, -0.06f}, 0.14f); }, kGlow});
    return layers;
  }
  add([](P p) { return Segment(p, {0.0f, 0.30f}, {0.0f, 0.66f}, 0.05f); }, kJoint);
  add([](P p) { return Circle(p, {0.0f, 0.72f}, 0.12f); }, kTeam);
  for (float s : {-1.0f, 1.0f}) add([s](P p) { return Box(p, {s * 0.58f, -0.08f}, {0.09f, 0.18f}, 0.05f); }, kJoint);
  add([](P p) { return Box(p, {0.0f, -0.10f}, {0.54f, 0.44f}, 0.18f); }, kMetal);
  layers.push_back({[](P p) { return Box(p, {0.0f, 0.02f}, {0.42f, 0.17f}, 0.15f); }, kInk});
  for (float s : {-1.0f, 1.0f}) layers.push_back({[s](P p) { return Circle(p, {s * 0.20f, 0.02f}, 0.11f); }, kGlow});
  layers.push_back({[](P p) { return Smile(p, {0.0f, -0.22f}, 0.17f, 0.045f); }, kInk});
  return layers;
}

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

eng::Bitmap DrawIcon(int size) {
  eng::Bitmap out;
  if (size <= 0) return out;
  out.width = size;
  out.height = size;
  out.rgba.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 0);
  // Small icons get more samples a pixel: their edges are most of what is seen.
  const int samples = size <= 32 ? 8 : 4;
  const float pixel = 2.0f / static_cast<float>(size);
  const std::vector<Layer> layers = Build(std::max(0.05f, pixel), size < 32);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float r = 0, g = 0, b = 0, covered = 0;
      for (int sy = 0; sy < samples; ++sy)
        for (int sx = 0; sx < samples; ++sx) {
          const P p{
              (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / static_cast<float>(samples)) * pixel - 1.0f,
              1.0f - (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / static_cast<float>(samples)) * pixel};
          const Rgb* top = nullptr;
          for (const Layer& l : layers)
            if (l.shape(p) <= 0.0f) top = &l.colour;
          if (!top) continue;
          r += top->r;
          g += top->g;
          b += top->b;
          covered += 1.0f;
        }
      // Straight alpha: the colour of the covered samples, the alpha their share.
      std::uint8_t* px =
          &out.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4];
      if (covered > 0) {
        px[0] = Byte(r / covered);
        px[1] = Byte(g / covered);
        px[2] = Byte(b / covered);
      }
      px[3] = Byte(covered / static_cast<float>(samples * samples));
    }
  return out;
}

}  // namespace app
