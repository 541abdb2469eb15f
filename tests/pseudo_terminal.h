#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace glix::testing {

// A pseudo-terminal: the session takes the terminal side, the test reads what it was sent.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
      throw std::runtime_error("no pseudo-terminal");
    }
    terminal_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    if (terminal_ < 0) throw std::runtime_error("no pseudo-terminal");
  }
  ~PseudoTerminal() {
    close(terminal_);
    close(master_);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  int fd() const { return terminal_; }

  // Gives the terminal a size, as a terminal emulator does for its window.
  void setSize(int rows, int columns) const {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ASSERT_EQ(ioctl(terminal_, TIOCSWINSZ, &size), 0);
  }

  termios modes() const {
    termios modes{};
    EXPECT_EQ(tcgetattr(terminal_, &modes), 0);
    return modes;
  }
  void setModes(const termios& modes) const { ASSERT_EQ(tcsetattr(terminal_, TCSANOW, &modes), 0); }

  // Types `bytes` into the terminal, as its keyboard (or its own answers) would.
  void type(const std::string& bytes) const {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // Everything written to the terminal so far, waiting up to `patienceMs` for each chunk.
  std::string sent(int patienceMs = 50) const {
    std::string bytes;
    pollfd ready{master_, POLLIN, 0};
    while (poll(&ready, 1, patienceMs) > 0 && (ready.revents & POLLIN) != 0) {
      char chunk[512];
      const ssize_t count = read(master_, chunk, sizeof chunk);
      if (count <= 0) break;
      bytes.append(chunk, static_cast<std::size_t>(count));
    }
    return bytes;
  }

 private:
  int master_ = -1;
  int terminal_ = -1;
};

}  // namespace glix::testing
