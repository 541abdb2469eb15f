#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>

namespace glix::testing {

// A pipe filled to the brim, which nobody reads: a blocking write to it waits for good, as
// one to a standard error piped into a program that has stopped reading does.
class FullPipe {
 public:
  FullPipe() {
    if (pipe(ends_) != 0) return;
    fcntl(ends_[1], F_SETFL, O_NONBLOCK);
    const char block[4096] = {};
    while (write(ends_[1], block, sizeof block) > 0) {
    }
    while (write(ends_[1], block, 1) > 0) {
    }
    // Blocking again, as a standard error is.
    fcntl(ends_[1], F_SETFL, 0);
  }
  ~FullPipe() {
    close(ends_[0]);
    close(ends_[1]);
  }
  FullPipe(const FullPipe&) = delete;
  FullPipe& operator=(const FullPipe&) = delete;

  int writeEnd() const { return ends_[1]; }
  // Reads what is there, so that a write waiting on the pipe goes on.
  std::size_t drain() {
    fcntl(ends_[0], F_SETFL, O_NONBLOCK);
    char block[4096];
    std::size_t total = 0;
    for (ssize_t got = 0; (got = read(ends_[0], block, sizeof block)) > 0;) {
      total += static_cast<std::size_t>(got);
    }
    fcntl(ends_[0], F_SETFL, 0);
    return total;
  }

 private:
  int ends_[2] = {-1, -1};
};

}  // namespace glix::testing
