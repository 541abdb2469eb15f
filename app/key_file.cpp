#include "app/key_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace glix::app {

namespace {

// A key file holds a few dozen short lines; anything far bigger is not one.
constexpr off_t kMaxKeyFileBytes = 64 * 1024;

bool absolute(const char* path) { return path != nullptr && path[0] == '/'; }

}  // namespace

std::string keyFilePath(const char* configHome, const char* home) {
  if (absolute(configHome)) return std::string(configHome) + "/glix/keys";
  if (absolute(home)) return std::string(home) + "/.config/glix/keys";
  return {};
}

KeyFile readKeyFile(const std::string& path) {
  KeyFile file;
  if (path.empty()) return file;
  // Without blocking: a FIFO put there must not hold the game before it starts.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno != ENOENT) file.error = path + ": " + std::strerror(errno);
    return file;
  }
  struct stat status {};
  std::string text;
  if (::fstat(fd, &status) != 0) {
    file.error = path + ": " + std::strerror(errno);
  } else if (!S_ISREG(status.st_mode)) {
    file.error = path + ": not a regular file";
  } else if (status.st_size > kMaxKeyFileBytes) {
    file.error = path + ": too big for a key file (" + std::to_string(status.st_size) +
                 " bytes, at most " + std::to_string(kMaxKeyFileBytes) + ")";
  } else {
    char chunk[4096];
    for (;;) {
      const ssize_t count = ::read(fd, chunk, sizeof chunk);
      if (count < 0 && errno == EINTR) continue;
      if (count < 0) file.error = path + ": " + std::strerror(errno);
      if (count <= 0) break;
      text.append(chunk, static_cast<std::size_t>(count));
      if (text.size() > static_cast<std::size_t>(kMaxKeyFileBytes)) {
        file.error = path + ": too big for a key file";  // it grew while being read
        break;
      }
    }
  }
  ::close(fd);
  if (!file.error.empty()) return file;
  KeyBindings::Read read = KeyBindings::read(text);
  if (!read.error.empty()) {
    file.error = path + ": " + read.error;
    return file;
  }
  file.bindings = std::move(read.bindings);
  return file;
}

}  // namespace glix::app
