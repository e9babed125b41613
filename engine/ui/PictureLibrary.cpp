/*
 * Gives each picture path a numeric key and loads the pixels when they are first asked for. A key
 * is the entry's index plus kFirstPicture, so lookups by key need no search. Pixels come from a
 * file under the assets root or from memory through Add, and both raise the entry's revision,
 * which lets a caller notice that its copy is out of date.
 */
#include "engine/ui/PictureLibrary.h"

#include <stb/stb_image.h>

#include <filesystem>

#include "engine/core/Logger.h"
#include "engine/data/Fields.h"

namespace eng {

std::uint32_t PictureLibrary::KeyOf(const std::string& path) {
  auto it = keys_.find(path);
  if (it != keys_.end()) return it->second;
  const auto key = static_cast<std::uint32_t>(entries_.size() + kFirstPicture);
  entries_.push_back(Entry{path});
  keys_.emplace(path, key);
  return key;
}

std::uint32_t PictureLibrary::Key(const Picture& picture) {
  if (picture.empty()) return kWhite;
  return KeyOf(picture.path);
}

PictureLibrary::Entry* PictureLibrary::Find(std::uint32_t key) {
  if (key < kFirstPicture || key - kFirstPicture >= entries_.size()) return nullptr;
  return &entries_[key - kFirstPicture];
}

bool PictureLibrary::Add(const std::string& path, int width, int height, std::vector<std::uint8_t> rgba) {
  // Four bytes per pixel: a 2x2 picture must bring exactly 16.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
    log_.Error("picture '" + path + "': " + std::to_string(rgba.size()) + " bytes do not make " +
               std::to_string(width) + "x" + std::to_string(height) + " RGBA pixels");
    return false;
  }
  Entry& e = entries_[KeyOf(path) - kFirstPicture];
  e.data = PictureData{width, height, std::move(rgba)};
  e.loaded = true;
  // Lets a path that failed to load earlier be served from these pixels.
  e.failed = false;
  ++e.revision;
  return true;
}

const PictureData* PictureLibrary::Pixels(std::uint32_t key) {
  Entry* e = Find(key);
  // A failure is remembered, so the error is logged once and the file is not tried again on every
  // call.
  if (!e || e->failed) return nullptr;
  if (e->loaded) return &e->data;
  // Normalising first exposes paths that climb out: "a/../../b.png" becomes "../b.png" and is
  // refused, while "a/../b.png" becomes "b.png" and passes.
  const std::filesystem::path rel = std::filesystem::path(e->path).lexically_normal();
  if (rel.is_absolute() || rel.empty() || *rel.begin() == "..") {
    log_.Error("picture '" + e->path + "' must be a path inside the assets folder");
    e->failed = true;
    return nullptr;
  }
  const std::filesystem::path file = assetsRoot_ / rel;
  int w = 0, h = 0, channels = 0;
  // The last argument asks for four channels whatever the file holds, which the w * h * 4 copy
  // below relies on.
  stbi_uc* pixels = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
  if (!pixels) {
    log_.Error("picture '" + e->path + "' cannot be read from " + file.string() + ": " + stbi_failure_reason());
    e->failed = true;
    return nullptr;
  }
  e->data.width = w;
  e->data.height = h;
  e->data.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(pixels);
  e->loaded = true;
  ++e->revision;
  return &e->data;
}

std::uint32_t PictureLibrary::Revision(std::uint32_t key) const {
  return key >= kFirstPicture && key - kFirstPicture < entries_.size() ? entries_[key - kFirstPicture].revision : 0;
}

const std::string& PictureLibrary::PathOf(std::uint32_t key) const {
  return key >= kFirstPicture && key - kFirstPicture < entries_.size() ? entries_[key - kFirstPicture].path : noPath_;
}

}  // namespace eng
