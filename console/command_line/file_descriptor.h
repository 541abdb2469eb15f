#pragma once

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace glix {

// Owns an open file descriptor and closes it when it goes, so that no way out of a function
// (an early return, an exception) leaves one open. Empty (-1) when it holds none.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
  ~FileDescriptor() { reset(); }
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const noexcept { return fd_; }
  explicit operator bool() const noexcept { return fd_ >= 0; }
  // Gives the descriptor away to what closes it itself (a FILE, zlib).
  int release() noexcept { return std::exchange(fd_, -1); }
  // Closes what it holds, if anything, and holds `fd` instead.
  void reset(int fd = -1) noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
  // Closes it now, for a writer whose last data may fail only here: 0, or the errno of the
  // failure. It holds none afterwards either way.
  int close() noexcept {
    if (fd_ < 0) return 0;
    const int status = ::close(std::exchange(fd_, -1));
    return status == 0 ? 0 : errno;
  }

 private:
  int fd_ = -1;
};

}  // namespace glix
