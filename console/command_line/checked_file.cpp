#include "console/command_line/checked_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace glix {

namespace {

// What makes the file unfit to read, or nothing.
std::string unfit(const struct stat& status, const FileRules& rules) {
  if (S_ISDIR(status.st_mode)) return "it is a directory";
  if (!S_ISREG(status.st_mode)) return "it is not a regular file";
  return sizeRefusal(static_cast<std::uint64_t>(status.st_size), rules);
}

}  // namespace

std::string sizeRefusal(std::uint64_t bytes, const FileRules& rules) {
  if (bytes <= rules.largestBytes) return {};
  std::string why = "it is larger than " + std::to_string(rules.largestBytes) + " bytes";
  if (!rules.whyTooLarge.empty()) why += ", " + std::string(rules.whyTooLarge);
  return why;
}

CheckedFile CheckedFile::open(const std::string& path, const FileRules& rules) {
  CheckedFile file;
  // Not blocking: a FIFO would wait in open for a writer that may never come.
  int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  if (!rules.followLinks) flags |= O_NOFOLLOW;
  const int fd = ::open(path.c_str(), flags);
  if (fd < 0) {
    file.error_ =
        errno == ELOOP && !rules.followLinks ? "it is a symbolic link" : std::strerror(errno);
    return file;
  }
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    file.error_ = std::strerror(errno);
  } else {
    file.error_ = unfit(status, rules);
  }
  if (!file.error_.empty()) {
    ::close(fd);
    return file;
  }
  // A regular file's reads never wait; the flag goes so that no reader meets EAGAIN.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  file.fd_ = fd;
  return file;
}

CheckedFile::~CheckedFile() {
  if (fd_ >= 0) ::close(fd_);
}

CheckedFile::CheckedFile(CheckedFile&& other) noexcept
    : fd_(other.release()), error_(std::move(other.error_)) {}

int CheckedFile::release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

FileText readCheckedFile(const std::string& path, const FileRules& rules) {
  FileText result;
  const CheckedFile file = CheckedFile::open(path, rules);
  if (!file.ok()) {
    result.error = file.error();
    return result;
  }
  char chunk[64 * 1024];
  for (;;) {
    const ssize_t count = ::read(file.fd(), chunk, sizeof chunk);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      result.error = std::strerror(errno);
      break;
    }
    if (count == 0) break;
    result.text.append(chunk, static_cast<std::size_t>(count));
    // A file that grows while it is read is held to the same size.
    if (result.text.size() > rules.largestBytes) {
      result.error = sizeRefusal(result.text.size(), rules);
      break;
    }
  }
  if (!result.error.empty()) result.text.clear();
  return result;
}

}  // namespace glix
