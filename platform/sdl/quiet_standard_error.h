#pragma once

#include <fcntl.h>
#include <unistd.h>

namespace glix {

// Libraries below SDL (ALSA's and Wayland's among them) write their complaints straight to
// the standard error, which is the game's terminal. While one of SDL's parts is being
// started it points nowhere; what went wrong reaches the player in the program's own words.
class QuietStandardError {
 public:
  QuietStandardError() : saved_(dup(STDERR_FILENO)) {
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && nowhere >= 0) dup2(nowhere, STDERR_FILENO);
    if (nowhere >= 0) ::close(nowhere);
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_;
};

}  // namespace glix
