// Writes every sound the game makes as a .wav (16-bit, mono, 48 kHz) into a folder, so a
// person can listen to them, and prints each one's length, peak and RMS. With --pictures it
// also draws NAME.png: the waveform over a spectrogram (0 to 12 kHz, bottom to top).
//
//   cmake --build --preset dev --target write_sounds
//   build/dev/tools/sounds/write_sounds /tmp/sounds --pictures
// Nothing here is committed: the game makes its sounds itself at start-up.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "game/sound/Recipes.h"

namespace {

// main walks the recipe table, has a recipe make its clip, measures the samples and prints a row
// of a Markdown table. The same float samples then go to WriteWav and, if pictures are wanted, to
// WritePicture, which calls Fft once per image column. Nothing is carried from one sound to the
// next, and the first file that fails ends the run, leaving those already written in place.
constexpr int kRate = eng::SoundClip::kSampleRate;

// Emits the lowest byte first whatever the host's byte order, as WAV requires: 0x1234 in 2 bytes
// goes out as 34, 12.
void PutLittle(std::ofstream& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

bool WriteWav(const std::filesystem::path& path, const std::vector<float>& samples) {
  std::ofstream out(path, std::ios::binary);
  const auto data = static_cast<std::uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for
  // the data header make 36, plus the samples.
  PutLittle(out, 36 + data, 4);
  out.write("WAVEfmt ", 8);
  PutLittle(out, 16, 4);
  PutLittle(out, 1, 2);  // plain PCM
  PutLittle(out, 1, 2);  // mono
  PutLittle(out, kRate, 4);
  PutLittle(out, kRate * 2, 4);
  PutLittle(out, 2, 2);
  PutLittle(out, 16, 2);
  out.write("data", 4);
  PutLittle(out, data, 4);
  for (float s : samples) {
    // Clamping first keeps the rounded value inside 16 bits, so a peak over 1.0 flattens instead
    // of wrapping round to the opposite sign.
    const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    PutLittle(out, static_cast<std::uint16_t>(v), 2);
  }
  return static_cast<bool>(out);
}

// In-place radix-2 transform; the length must be a power of two. The result is not scaled, so
// callers divide by what suits their window.
void Fft(std::vector<std::complex<float>>& a) {
  const std::size_t n = a.size();
  // Puts the input in bit-reversed order, with j counting as i does but from the top bit down: for
  // n = 8, i = 1, 2, 3 give j = 4, 2, 6. Testing i < j swaps a pair once, not back again.
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const float angle = -2.0f * std::numbers::pi_v<float> / static_cast<float>(len);
    const std::complex<float> turn(std::cos(angle), std::sin(angle));
    for (std::size_t i = 0; i < n; i += len) {
      std::complex<float> w(1.0f, 0.0f);
      for (std::size_t k = 0; k < len / 2; ++k) {
        // Both values are copied before either slot is overwritten.
        const auto u = a[i + k], v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        w *= turn;
      }
    }
  }
}

bool WritePicture(const std::filesystem::path& path, const std::vector<float>& samples) {
  constexpr int kWindow = 1024, kBins = 256, kWaveHeight = 120;  // 256 bins of 23.4 Hz reach 6 kHz...
  constexpr int kBinStep = 2;                                    // ...so every second bin, to 12 kHz
  // About one column per 256 samples within the limits: 96000 samples give 375 columns, while
  // 48000 would give 187 and are widened to 200.
  const int width = std::clamp(static_cast<int>(samples.size()) / 256, 200, 1200);
  const int height = kWaveHeight + kBins;
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3, 20);
  const auto put = [&](int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    p[0] = r, p[1] = g, p[2] = b;
  };
  const double perColumn = static_cast<double>(samples.size()) / width;
  std::vector<std::complex<float>> frame(kWindow);
  for (int x = 0; x < width; ++x) {
    const auto from = static_cast<std::size_t>(x * perColumn);
    // Takes at least one sample even when the clip has fewer samples than columns.
    const auto to = std::max(from + 1, static_cast<std::size_t>((x + 1) * perColumn));
    // Starting from zero ties the bar to the centre line, so silence still draws a one-pixel
    // trace.
    float lo = 0, hi = 0;
    for (std::size_t i = from; i < to && i < samples.size(); ++i)
      lo = std::min(lo, samples[i]), hi = std::max(hi, samples[i]);
    const int mid = kWaveHeight / 2;
    for (int y = mid - static_cast<int>(hi * mid); y <= mid - static_cast<int>(lo * mid); ++y)
      put(x, std::clamp(y, 0, kWaveHeight - 1), 120, 220, 255);

    for (int i = 0; i < kWindow; ++i) {
      const std::size_t at = from + static_cast<std::size_t>(i);
      // The Hann window fades the frame's ends to zero, which keeps a cut-off wave from smearing
      // across the bins. Past the clip's end the frame is padded with silence.
      const float hann = 0.5f - 0.5f * std::cos(2.0f * std::numbers::pi_v<float> * i / (kWindow - 1));
      frame[static_cast<std::size_t>(i)] = at < samples.size() ? samples[at] * hann : 0.0f;
    }
    Fft(frame);
    for (int bin = 0; bin < kBins; ++bin) {
      // A full-scale sine centred on a bin peaks near kWindow / 4 after the Hann window, so it
      // reads about 0 dB.
      const float magnitude = std::abs(frame[static_cast<std::size_t>(bin * kBinStep)]) / (kWindow / 4);
      // The tiny offset keeps log10 finite for silence, which lands near -180 dB and clamps to
      // black.
      const float db = 20.0f * std::log10(magnitude + 1e-9f);
      const float t = std::clamp((db + 80.0f) / 80.0f, 0.0f, 1.0f);  // -80 dB black to 0 dB white
      // Red rises first, then green, then blue: -40 dB gives t = 0.5 and the colour 191, 63, 0.
      // Bin 0 is the bottom row, and bin 255 sits just under the waveform.
      put(x, height - 1 - bin, static_cast<std::uint8_t>(255 * std::min(1.0f, t * 1.5f)),
          static_cast<std::uint8_t>(255 * t * t), static_cast<std::uint8_t>(255 * std::max(0.0f, t * 2.0f - 1.0f)));
    }
  }
  return stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FOLDER [--pictures]\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const bool pictures = argc > 2 && std::string(argv[2]) == "--pictures";
  std::filesystem::create_directories(folder);
  std::printf("| sound | length s | peak | RMS | loops |\n|---|---|---|---|---|\n");
  for (const game::SoundRecipe& recipe : game::kSounds) {
    const eng::SoundClip clip = recipe.Make();
    float peak = 0;
    double power = 0;
    for (float s : clip.samples) peak = std::max(peak, std::abs(s)), power += static_cast<double>(s) * s;
    // The floor of 1 makes an empty clip's RMS 0 instead of 0 / 0.
    const double rms = std::sqrt(power / std::max<std::size_t>(1, clip.samples.size()));
    std::printf("| %s | %.3f | %.3f | %.3f | %s |\n", recipe.name, static_cast<double>(clip.samples.size()) / kRate,
                static_cast<double>(peak), rms, clip.loops ? "yes" : "no");
    const std::string name = recipe.name;
    if (!WriteWav(folder / (name + ".wav"), clip.samples) ||
        (pictures && !WritePicture(folder / (name + ".png"), clip.samples))) {
      std::fprintf(stderr, "could not write %s into %s\n", recipe.name, folder.c_str());
      return 1;
    }
  }
  return 0;
}
