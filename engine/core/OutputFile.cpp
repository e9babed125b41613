#include "engine/core/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {
namespace {
// Why a thing that is there cannot take the output, or null for a regular file.
const char* NotAFile(mode_t mode) {
  if (S_ISREG(mode)) return nullptr;
  if (S_ISDIR(mode)) return "a folder, not a file";
  if (S_ISFIFO(mode)) return "a named pipe, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a file";
  if (S_ISSOCK(mode)) return "a socket, not a file";
  return "not a regular file";
}
}  // namespace

OutputFile::~OutputFile() { Abandon(); }

void OutputFile::Abandon() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  if (made_) ::unlink(madePath_.c_str());
}

bool OutputFile::Open(const std::filesystem::path& path, std::string& error) {
  Abandon();
  path_ = path;
  const std::string shown = path.string() + ": ";
  const std::string only = " (only a regular file or a new one is written)";
  // Looked at before opening: opening a device can act on it (a tape rewinds, a terminal
  // becomes the controlling one), and a pipe without a reader would wait for ever.
  struct stat st {};
  const bool existed = ::stat(path.c_str(), &st) == 0;
  if (existed) {
    if (const char* why = NotAFile(st.st_mode)) {
      error = shown + why + only;
      return false;
    }
  }
  // Without O_TRUNC: the file is emptied only once the whole run has been checked. Non-
  // blocking in case the name was swapped for a pipe since the look above.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) {
    const int e = errno;
    error = shown + (e == ENXIO ? std::string("a named pipe or socket, not a file") + only
                                : std::string("cannot be written: ") + std::strerror(e));
    return false;
  }
  if (const char* why = ::fstat(fd, &st) != 0 ? "cannot be looked at" : NotAFile(st.st_mode)) {
    error = shown + why + only;
    ::close(fd);
    return false;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  fd_ = fd;
  made_ = !existed;
  // Through a link to nowhere the file made is the link's target: that is what goes again
  // if the run is refused, and the link stays.
  std::error_code ec;
  if (made_) madePath_ = std::filesystem::canonical(path, ec);
  if (ec) made_ = false;
  return true;
}

std::FILE* OutputFile::Take(std::string& error) {
  if (fd_ < 0) {
    error = path_.string() + ": not open";
    return nullptr;
  }
  if (::ftruncate(fd_, 0) != 0) {
    error = path_.string() + ": cannot be emptied: " + std::strerror(errno);
    return nullptr;
  }
  std::FILE* file = ::fdopen(fd_, "w");
  if (!file) {
    error = path_.string() + ": cannot be written: " + std::strerror(errno);
    return nullptr;
  }
  fd_ = -1;
  made_ = false;
  return file;
}

}  // namespace eng
