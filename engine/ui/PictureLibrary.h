#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace eng {

class Logger;

struct Picture;

// RGBA8 pixels, top row first.
struct PictureData {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// Pictures by path, relative to the game's assets folder (DataPaths.h, wherever the game was
// started), read with stb_image when first drawn.
// Pixels made at run time (generated portraits, tests) can be added under a path of
// their own. A picture that cannot be read is reported once and drawn as plain colour.
class PictureLibrary {
 public:
  // Key 0 is no picture: plain colour.
  static constexpr std::uint32_t kWhite = 0;

  // Pictures are read from under `assetsRoot`; what cannot be read is told on `log`.
  explicit PictureLibrary(Logger& log, std::filesystem::path assetsRoot = "assets")
      : log_(log), assetsRoot_(std::move(assetsRoot)) {}

  // A stable key for the picture (kWhite for an empty one). Cheap: no file is read here.
  std::uint32_t Key(const Picture& picture);
  // Adds or replaces the pixels under `path`; false (and an error) when they do not fit the size.
  bool Add(const std::string& path, int width, int height, std::vector<std::uint8_t> rgba);
  // The pixels of a key, read on first use; nullptr when they cannot be had.
  const PictureData* Pixels(std::uint32_t key);
  // Bumped when a key's pixels are replaced, so textures get uploaded again.
  std::uint32_t Revision(std::uint32_t key) const;
  const std::string& PathOf(std::uint32_t key) const;

 private:
  Logger& log_;
  struct Entry {
    std::string path;
    PictureData data;
    bool loaded = false;
    bool failed = false;
    std::uint32_t revision = 0;
  };
  Entry* Find(std::uint32_t key);
  std::uint32_t KeyOf(const std::string& path);

  std::filesystem::path assetsRoot_;
  std::unordered_map<std::string, std::uint32_t> keys_;
  static constexpr std::uint32_t kFirstPicture = 1;
  std::vector<Entry> entries_;  // index = key - kFirstPicture
  std::string noPath_;          // what PathOf gives for a key that names no picture
};

}  // namespace eng
