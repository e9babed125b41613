#pragma once
#include <cstdio>
#include <filesystem>
#include <string>

namespace eng {

// A file written on the player's say (a recording, a sound log). Only a regular file or a
// new one is taken: a folder, a pipe, a device or a socket is refused at once, and the
// opening never waits on a reader. Opening claims the name without emptying an existing
// file; Take() empties it, once the rest of the run has been checked, so a run refused
// for another reason leaves the old file as it was (and removes one it made).
class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // False with `error` as "<path>: <why>".
  bool Open(const std::filesystem::path& path, std::string& error);
  bool open() const { return fd_ >= 0; }
  const std::filesystem::path& path() const { return path_; }
  // The file, emptied, as a C stream the caller now owns; null with `error` when it cannot.
  std::FILE* Take(std::string& error);

 private:
  void Abandon();

  int fd_ = -1;
  bool made_ = false;  // created by Open: removed again if never taken
  std::filesystem::path path_;
  std::filesystem::path madePath_;
};

}  // namespace eng
