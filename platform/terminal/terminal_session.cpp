#include "platform/terminal/terminal_session.h"

#include <poll.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>

namespace glix {

namespace {

// Alternate screen, cursor hidden, no line wrap, keypad and cursor keys in application mode.
constexpr std::string_view kEnter = "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b=\x1b[?1h";
// Colours reset, cursor keys and keypad in normal mode, line wrap, cursor shown, main screen.
constexpr std::string_view kLeave = "\x1b[0m\x1b[?1l\x1b>\x1b[?7h\x1b[?25h\x1b[?1049l";

// What a signal handler needs to give the terminal back; set while a session has it.
struct Restore {
  volatile std::sig_atomic_t active = 0;
  int inputFd = -1;
  int outputFd = -1;
  termios saved{};
};
Restore restore;

// Writes every byte, with async-signal-safe calls only. A terminal that is gone (EIO, or
// EPIPE with SIGPIPE held back) takes nothing, and one that takes no byte for a second
// while it would block is given up too, so that no way out can hang here.
void writeAll(int fd, std::string_view bytes) {
  constexpr int kPatienceMs = 1000;
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && errno == EAGAIN) {
      pollfd output{fd, POLLOUT, 0};
      const int ready = ::poll(&output, 1, kPatienceMs);
      if (ready == 0 || (ready < 0 && errno != EINTR)) return;
    } else if (written == 0 || errno != EINTR) {
      return;
    }
  }
}

// Sets the terminal's modes, going on after interruptions; false when the terminal refuses.
bool setModes(int fd, int when, const termios& modes) {
  while (tcsetattr(fd, when, &modes) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// Holds SIGTTOU back while it lives. A process in the background that sets the terminal's
// modes (or writes with TOSTOP) is sent SIGTTOU, which would stop it halfway through giving
// the terminal back, and leave it stopped again after the continue; with the signal held
// back the system lets the call through instead.
class HoldBackTerminalStops {
 public:
  HoldBackTerminalStops() {
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTTOU);
    held_ = pthread_sigmask(SIG_BLOCK, &stop, &saved_) == 0;
  }
  ~HoldBackTerminalStops() {
    if (held_) (void)pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
  }
  HoldBackTerminalStops(const HoldBackTerminalStops&) = delete;
  HoldBackTerminalStops& operator=(const HoldBackTerminalStops&) = delete;

 private:
  sigset_t saved_{};
  bool held_ = false;
};

}  // namespace

TerminalSession::TerminalSession(int inputFd, int outputFd)
    : inputFd_(inputFd), outputFd_(outputFd) {
  if (tcgetattr(inputFd_, &saved_) != 0) {
    throw std::runtime_error(std::string("cannot read the terminal's settings: ") +
                             std::strerror(errno));
  }
  restore.inputFd = inputFd_;
  restore.outputFd = outputFd_;
  restore.saved = saved_;
  if (!enter()) {
    const int error = errno;
    leave();
    throw std::runtime_error(std::string("cannot put the terminal in raw mode: ") +
                             std::strerror(error));
  }
}

TerminalSession::~TerminalSession() { leave(); }

void TerminalSession::suspend() { leave(); }

// A terminal that refuses raw mode now is set again at the next continue or resume; until
// then the game goes on as it can.
bool TerminalSession::resume() {
  (void)enter();
  return entered_;
}

bool TerminalSession::inForeground() const {
  const pid_t foreground = tcgetpgrp(inputFd_);
  // A terminal that is not this process's controlling one has no say in it.
  return foreground < 0 || foreground == getpgrp();
}

bool TerminalSession::enter() {
  // Raw mode set from the background would be the shell's; the host stops until fg instead.
  if (!inForeground()) return true;
  termios raw = saved_;
  cfmakeraw(&raw);
  // The terminal's own Ctrl+C, Ctrl+\ and Ctrl+Z stay the terminal's: its driver turns them
  // into SIGINT, SIGQUIT and SIGTSTP, with whichever characters the player has set, unless
  // the player has turned them off.
  raw.c_lflag |= saved_.c_lflag & ISIG;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  const bool set = setModes(inputFd_, entered_ ? TCSANOW : TCSAFLUSH, raw);
  writeAll(outputFd_, kEnter);
  entered_ = true;
  restore.active = 1;
  return set;
}

void TerminalSession::leave() {
  if (!entered_) return;
  restore.active = 0;
  const HoldBackTerminalStops held;
  writeAll(outputFd_, kLeave);
  // A terminal that is gone or taken by another process group cannot be given back; the
  // screen modes have been reset above all the same.
  (void)setModes(inputFd_, TCSADRAIN, saved_);
  entered_ = false;
}

TerminalSize TerminalSession::size() const {
  winsize window{};
  if (ioctl(outputFd_, TIOCGWINSZ, &window) != 0 || window.ws_row == 0 || window.ws_col == 0) {
    return {25, 80};  // a terminal that keeps its size to itself gets the classic one
  }
  return {window.ws_row, window.ws_col};
}

void TerminalSession::write(std::string_view bytes) const { writeAll(outputFd_, bytes); }

void TerminalSession::restoreFromSignalHandler() {
  if (restore.active == 0) return;
  restore.active = 0;
  writeAll(restore.outputFd, kLeave);
  // Nothing more can be done from here when this fails: the process is ending anyway.
  (void)tcsetattr(restore.inputFd, TCSANOW, &restore.saved);
}

}  // namespace glix
