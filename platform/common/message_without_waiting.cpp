#include "platform/common/message_without_waiting.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>

namespace glix {

bool sayWithoutWaiting(std::string_view line, int fd) {
  // A pipe that polls writable has room for PIPE_BUF bytes, and a write of no more than
  // that goes whole or not at all; a terminal or a file takes it at once.
  if (line.size() > PIPE_BUF) line = line.substr(0, PIPE_BUF);
  pollfd ready{fd, POLLOUT, 0};
  int polled = 0;
  do {
    polled = poll(&ready, 1, 0);
  } while (polled < 0 && errno == EINTR);
  if (polled != 1 || (ready.revents & POLLOUT) == 0) return false;
  // Whatever stdio holds for the same file goes first, so that lines keep their order.
  std::fflush(stderr);
  ssize_t written = 0;
  do {
    written = ::write(fd, line.data(), line.size());
  } while (written < 0 && errno == EINTR);
  return written == static_cast<ssize_t>(line.size());
}

}  // namespace glix
