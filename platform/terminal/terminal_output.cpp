#include "platform/terminal/terminal_output.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace glix {

namespace {

constexpr int kPatienceMs = 1000;

// The terminal behind `fd` opened for writing once more, not blocking; none when it cannot be.
FileDescriptor openAgainWithoutBlocking(int fd) {
  std::array<char, 256> path{};
  if (::ttyname_r(fd, path.data(), path.size()) != 0) return {};
  FileDescriptor own(::open(path.data(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (!own) return {};
  // The name may have come to mean another terminal meanwhile.
  struct stat given {};
  struct stat opened {};
  if (::fstat(fd, &given) != 0 || ::fstat(own.get(), &opened) != 0 ||
      given.st_rdev != opened.st_rdev || !S_ISCHR(opened.st_mode)) {
    return {};
  }
  return own;
}

}  // namespace

TerminalOutput::TerminalOutput(int outputFd)
    : fd_(outputFd), ownFd_(openAgainWithoutBlocking(outputFd)) {}

void TerminalOutput::send(std::string_view bytes) {
  queue_ += bytes;
  sentInAll_ += bytes.size();
  flush();
}

void TerminalOutput::flush() {
  const int fd = ownFd_ ? ownFd_.get() : fd_;
  while (waiting()) {
    const ssize_t written = ::write(fd, queue_.data() + sent_, queue_.size() - sent_);
    if (written > 0) {
      sent_ += static_cast<std::size_t>(written);
      taken_ += static_cast<std::size_t>(written);
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else if (written < 0 && errno == EAGAIN && ownFd_) {
      break;  // the terminal is full: the rest waits for room
    } else if (written < 0 && errno == EAGAIN) {
      // The shared descriptor was left not blocking by someone: wait a while, as a blocking
      // write would, but not for ever.
      pollfd output{fd_, POLLOUT, 0};
      if (::poll(&output, 1, kPatienceMs) <= 0) drop();
    } else {
      drop();  // a terminal that is gone takes nothing
    }
  }
  if (!waiting()) {
    queue_.clear();
    sent_ = 0;
  } else if (sent_ > queue_.size() / 2) {
    queue_.erase(0, sent_);
    sent_ = 0;
  }
}

void TerminalOutput::drop() {
  queue_.clear();
  sent_ = 0;
}

}  // namespace glix
